#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SignalSpectrum.h"
#include "audio/WaveHeader.h"
#include "morse/MorseCharacter.h"
#include "signal/CWMorseCode.h"
#include "signal/KeyingEffects.h"
#include "signal/MorseCode.h"
#include "signal/ReceiverNoise.h"
#include "signal/ShapedMorseCode.h"
#include "signal/StandardTiming.h"
#include "signal/StationPhases.h"
#include "util/RandomGenerator.h"

// Standard timing and shaped keying, measured on the samples the synthesis writes: every
// length below is found in the audio, not read back from the objects.

namespace {

const MorseCharacter kP{"p", ".--."};
const MorseCharacter kA{"a", ".-"};
const MorseCharacter kR{"r", ".-."};
const MorseCharacter kI{"i", ".."};
const MorseCharacter kS{"s", "..."};
const MorseCharacter kWordGap{" ", " "};
const std::vector<const MorseCharacter *> kParis{&kP, &kA, &kR, &kI, &kS, &kWordGap};

struct Mark
{
    std::int64_t start = 0; // first frame that is not silent
    std::int64_t end = 0; // one past the last such frame
};

/// Plays characters one after another as a session does, each starting where the last one
/// ended, and hands every rendered frame (left channel) with its position to the listener.
class Stream
{
public:
    Stream(RandomGenerator &random, ShapedCharacter settings, int edgeMs = 5)
        : m_random(random)
        , m_settings(settings)
        , m_edge(edgeMs)
    { }

    void play(const MorseCharacter &c, const std::function<void(std::int64_t, int)> &listen,
              ReceiverNoise *noise = nullptr, int noiseAmplitude = 0, int level = 100)
    {
        m_settings.startFraction = m_timeline.fraction();
        const ShapedMorseCode code(c, m_settings, m_edge, m_random);
        const int frames = code.playedBytes(false) / 4;
        m_buffer.assign(static_cast<std::size_t>(2 * frames), 0);
        code.Render(m_buffer.data(), noise, noiseAmplitude, false, level);
        for (int i = 0; i < frames; ++i)
            listen(m_frame + i, m_buffer[static_cast<std::size_t>(2 * i)]);
        m_frame += frames;
        m_timeline.advance(code.exactFrames(false));
        // The frames played always follow the exact position: never a frame of drift.
        EXPECT_EQ(m_frame,
                  StandardTiming::frameAt(m_timeline.wholeFrames() + m_timeline.fraction()));
    }

    std::int64_t frame() const { return m_frame; }

private:
    RandomGenerator &m_random;
    ShapedCharacter m_settings;
    KeyingEdge m_edge;
    KeyingTimeline m_timeline;
    std::vector<std::int16_t> m_buffer;
    std::int64_t m_frame = 0;
};

/// Finds the marks in a noise-free stream: runs of frames that are not silent, joined across
/// the few zero values of the tone's own zero crossings.
class MarkFinder
{
public:
    void operator()(std::int64_t frame, int value)
    {
        if (value == 0)
            return;
        if (m_marks.empty() || frame - m_marks.back().end > kHold)
            m_marks.push_back({frame, frame + 1});
        else
            m_marks.back().end = frame + 1;
    }
    const std::vector<Mark> &marks() const { return m_marks; }

private:
    static constexpr std::int64_t kHold = 40;
    std::vector<Mark> m_marks;
};

ShapedCharacter plain(double wpm, double effectiveWpm = 0)
{
    ShapedCharacter s;
    s.wpm = wpm;
    s.effectiveWpm = effectiveWpm > 0 ? effectiveWpm : wpm;
    s.pitch = 700;
    return s;
}

} // namespace

TEST(ShapedMorseCode, ParisTakesExactlyOneMinuteOverTheSpeedAtEverySpeed)
{
    RandomGenerator random;
    // Every integer speed, so the in-between speeds of speed dither as well.
    for (int wpm = 15; wpm <= 80; ++wpm) {
        Stream stream(random, plain(wpm));
        MarkFinder finder;
        const auto listen = std::ref(finder);
        constexpr int kWords = 6;
        for (int w = 0; w < kWords; ++w)
            for (const MorseCharacter *c : kParis)
                stream.play(*c, listen);
        // "paris" has 14 marks: the first mark of each word starts a PARIS period.
        const std::vector<Mark> &marks = finder.marks();
        ASSERT_EQ(marks.size(), 14u * kWords) << wpm;
        const double measured
            = static_cast<double>(marks[14 * (kWords - 1)].start - marks[0].start) / (kWords - 1);
        const double expected = 60.0 / wpm * 44100;
        EXPECT_NEAR(measured / expected, 1.0, 0.0005) << wpm << " wpm";
        // A dot and a dash keep their one-to-three proportion of the exact unit.
        const double unit = StandardTiming::unitFrames(wpm);
        EXPECT_NEAR(static_cast<double>(marks[1].end - marks[1].start + 6), 3 * unit, 8) << wpm;
        EXPECT_NEAR(static_cast<double>(marks[0].end - marks[0].start + 6), unit, 8) << wpm;
    }
}

TEST(ShapedMorseCode, AnHourOfCodeKeepsEveryElementInPlace)
{
    RandomGenerator random;
    // 53 wpm: a speed dither can reach, whose unit (998.49 frames) is far from whole.
    constexpr double kWpm = 53;
    const double period = 50 * StandardTiming::unitFrames(kWpm);
    Stream stream(random, plain(kWpm));
    std::int64_t firstOnset = -1;
    double worst = 0;
    int words = 0;
    std::int64_t lastLoud = -1000;
    bool atWordStart = true;
    const auto listen = [&](std::int64_t frame, int value) {
        if (value == 0)
            return;
        if (atWordStart && frame - lastLoud > 40) {
            if (firstOnset < 0)
                firstOnset = frame;
            const double exact = static_cast<double>(firstOnset) + words * period;
            worst = std::max(worst, std::abs(static_cast<double>(frame) - exact));
            ++words;
            atWordStart = false;
        }
        lastLoud = frame;
    };
    while (stream.frame() < 3600LL * 44100) {
        for (const MorseCharacter *c : kParis) {
            stream.play(*c, listen);
            if (c == &kWordGap)
                atWordStart = true;
        }
    }
    EXPECT_GT(words, 3000);
    // Each word starts on the frame nearest its exact place, an hour later as at the start.
    EXPECT_LE(worst, 1.0);
}

TEST(ShapedMorseCode, FarnsworthSpacingStretchesOnlyTheGaps)
{
    RandomGenerator random;
    const struct
    {
        double c, s;
    } cases[] = {{25, 15}, {25, 10}, {20, 5}};
    for (const auto &k : cases) {
        Stream stream(random, plain(k.c, k.s));
        MarkFinder finder;
        const auto listen = std::ref(finder);
        for (int w = 0; w < 3; ++w)
            for (const MorseCharacter *c : kParis)
                stream.play(*c, listen);
        const double ta = (60 * k.c - 37.2 * k.s) / (k.s * k.c);
        const double characterGap = 3 * ta / 19 * 44100;
        const double wordGap = 7 * ta / 19 * 44100;
        const double unit = StandardTiming::unitFrames(k.c);
        const std::vector<Mark> &marks = finder.marks();
        ASSERT_EQ(marks.size(), 42u);
        int characterGaps = 0, wordGaps = 0;
        for (std::size_t i = 1; i < marks.size(); ++i) {
            // The silence from the end of one mark to the start of the next, with the few
            // frames each quiet edge loses to silence given back.
            const double gap = static_cast<double>(marks[i].start - marks[i - 1].end) - 6;
            if (gap < 2 * unit) {
                EXPECT_NEAR(gap, unit, 8) << "element space at " << k.c << "/" << k.s;
            } else if (i % 14 == 0) {
                ++wordGaps;
                EXPECT_NEAR(gap / wordGap, 1.0, 0.01) << "word gap at " << k.c << "/" << k.s;
            } else {
                ++characterGaps;
                EXPECT_NEAR(gap / characterGap, 1.0, 0.01)
                    << "character gap at " << k.c << "/" << k.s;
            }
        }
        EXPECT_EQ(characterGaps, 12);
        EXPECT_EQ(wordGaps, 2);
        // The whole word takes what the effective speed says.
        const double word = static_cast<double>(marks[28].start - marks[14].start);
        EXPECT_NEAR(word / (60 / k.s * 44100), 1.0, 0.005) << k.c << "/" << k.s;
    }
}

TEST(ShapedMorseCode, TheGapAfterACharacterDoesNotDependOnItsLength)
{
    RandomGenerator random;
    const MorseCharacter e{"e", "."};
    const MorseCharacter zero{"0", "-----"};
    Stream stream(random, plain(25, 15));
    MarkFinder finder;
    const auto listen = std::ref(finder);
    for (const MorseCharacter *c : {&e, &zero, &e})
        stream.play(*c, listen);
    const std::vector<Mark> &m = finder.marks();
    ASSERT_EQ(m.size(), 7u);
    EXPECT_NEAR(static_cast<double>(m[1].start - m[0].end),
                static_cast<double>(m[6].start - m[5].end), 2);
}

namespace {

// A 25 wpm dot train: a long code of dots, with its middle taken for the spectrum.
std::vector<double>
dotTrain(const std::function<std::vector<std::int16_t>(const MorseCharacter &)> &render,
         std::size_t size)
{
    const MorseCharacter dots{"dots", std::string(48, '.')};
    const std::vector<std::int16_t> stereo = render(dots);
    std::vector<double> mono;
    for (std::size_t i = 2 * 4 * 2116; i + 1 < stereo.size() && mono.size() < size; i += 2)
        mono.push_back(stereo[i]);
    return mono;
}

std::vector<std::int16_t> shaped(const MorseCharacter &c, int edgeMs, const ShapedCharacter &s,
                                 RandomGenerator &random)
{
    const ShapedMorseCode code(c, s, KeyingEdge(edgeMs), random);
    std::vector<std::int16_t> out(static_cast<std::size_t>(code.playedBytes(false) / 2));
    code.Render(out.data(), nullptr, 0, false, 100);
    return out;
}

} // namespace

TEST(ShapedMorseCode, ShapedKeyingKeepsTheSpectrumNarrow)
{
    RandomGenerator random;
    constexpr std::size_t kSize = 1 << 17;
    const auto widthFor = [&](int edgeMs) {
        const auto train = dotTrain(
            [&](const MorseCharacter &c) { return shaped(c, edgeMs, plain(25), random); }, kSize);
        return SignalSpectrum::widthAt(SignalSpectrum::powerSpectrum(train, kSize), kSize, 60);
    };
    const double standard = widthFor(5);
    EXPECT_LE(standard, 1100.0);
    // Longer edges are softer still, shorter ones wider; the classic keying is wider than all.
    EXPECT_LT(widthFor(10), standard);
    EXPECT_GT(widthFor(2), standard);
    const auto classic = dotTrain(
        [&random](const MorseCharacter &c) {
            const MorseCode code(c, 25, 700, 1000, KeyingEffects{}, random);
            std::vector<std::int16_t> out(static_cast<std::size_t>(code.playedBytes(false) / 2));
            code.Render(out.data(), 0, false, 100);
            return out;
        },
        kSize);
    EXPECT_GT(SignalSpectrum::widthAt(SignalSpectrum::powerSpectrum(classic, kSize), kSize, 60),
              1300.0);
}

TEST(ShapedMorseCode, EveryMarkRisesFromZeroAndFallsToZeroWithTheFistWeightAndChirp)
{
    RandomGenerator random;
    random.seed(4242);
    const struct
    {
        bool straightKey, weight, chirp;
        int edgeMs;
        double wpm;
    } cases[] = {{false, false, false, 5, 20},
                 {true, true, true, 5, 25},
                 {true, true, true, 10, 80},
                 {false, true, false, 2, 60}};
    const MorseCharacter c{"c", "-.-.--..-"};
    for (const auto &k : cases) {
        ShapedCharacter s = plain(k.wpm);
        s.straightKey = k.straightKey;
        s.fistPercent = 30;
        s.variableWeight = k.weight;
        s.chirp = k.chirp;
        for (int round = 0; round < 20; ++round) {
            s.startFraction = round / 20.0;
            const std::vector<std::int16_t> out = shaped(c, k.edgeMs, s, random);
            // The steepest a sine of the highest pitch reached can be; a step would be more.
            const double slope = 16000 * 2 * std::numbers::pi * (s.pitch + 30) / 44100 + 40;
            int previous = 0;
            for (std::size_t i = 0; i < out.size(); i += 2) {
                EXPECT_EQ(out[i], out[i + 1]);
                ASSERT_LE(std::abs(out[i] - previous), slope) << "frame " << i / 2;
                previous = out[i];
            }
            EXPECT_EQ(out.back(), 0);
            MarkFinder finder;
            for (std::size_t i = 0; i < out.size(); i += 2)
                finder(static_cast<std::int64_t>(i / 2), out[i]);
            EXPECT_EQ(finder.marks().size(), 9u);
        }
    }
}

namespace {

struct NoiseHeard
{
    double rms = 0;
    int longestSilence = 0; // the longest run of frames without noise
    std::vector<double> samples;
};

NoiseHeard
listenToNoise(const std::function<void(const std::function<void(std::int64_t, int)> &)> &play)
{
    NoiseHeard h;
    double sum = 0;
    std::int64_t count = 0;
    int run = 0;
    play([&](std::int64_t, int v) {
        sum += static_cast<double>(v) * v;
        ++count;
        run = v == 0 ? run + 1 : 0;
        h.longestSilence = std::max(h.longestSilence, run);
        h.samples.push_back(v);
    });
    h.rms = std::sqrt(sum / static_cast<double>(count));
    return h;
}

} // namespace

TEST(ShapedMorseCode, ReceiverNoiseRunsOnWithoutDropoutsAtTheClassicLoudness)
{
    RandomGenerator random;
    const MorseCharacter e{"e", "."};
    constexpr int kAmplitude = 12800; // "S9"
    random.seed(99);
    // Level 0 leaves only the noise.
    ReceiverNoise noise(7);
    Stream stream(random, plain(30));
    const NoiseHeard standard = listenToNoise([&](const auto &listen) {
        for (int i = 0; i < 300; ++i)
            stream.play(i % 3 == 2 ? kWordGap : e, listen, &noise, kAmplitude, 0);
    });
    const NoiseHeard classic = listenToNoise([&](const auto &listen) {
        std::int64_t frame = 0;
        for (int i = 0; i < 300; ++i) {
            const MorseCode code(i % 3 == 2 ? kWordGap : e, 30, 700, 1000, KeyingEffects{}, random);
            std::vector<std::int16_t> out(static_cast<std::size_t>(code.playedBytes(false) / 2));
            code.Render(out.data(), kAmplitude, false, 0);
            for (std::size_t k = 0; k < out.size(); k += 2)
                listen(frame++, out[k]);
        }
    });
    // The classic noise falls silent at the start of every character; this one never does.
    EXPECT_GE(classic.longestSilence, 3);
    EXPECT_LE(standard.longestSilence, 2);
    EXPECT_NEAR(standard.rms / classic.rms, 1.0, 0.05);

    // Nearly all of its power lies in the passband, and nearly none far above it.
    constexpr std::size_t kSize = 1 << 16;
    const auto power = SignalSpectrum::powerSpectrum(standard.samples, kSize);
    EXPECT_GT(SignalSpectrum::shareBetween(power, kSize, 250, 3000), 0.9);
    EXPECT_LT(SignalSpectrum::shareBetween(power, kSize, 5000, 22050), 0.01);
    const auto classicPower = SignalSpectrum::powerSpectrum(classic.samples, kSize);
    EXPECT_GT(SignalSpectrum::shareBetween(classicPower, kSize, 5000, 22050), 0.05);
}

TEST(ShapedMorseCode, ReceiverNoiseIsTheSameStreamHoweverItIsAskedFor)
{
    // Frame by frame, and in pieces of every length across the jumps and the loop's end.
    ReceiverNoise single(5);
    ReceiverNoise pieces(5);
    RandomGenerator random;
    random.seed(3);
    std::vector<float> one(1);
    std::vector<float> many(20000);
    for (int round = 0; round < 60; ++round) {
        const int n = round % 7 == 0 ? 1 + random.below(20000) : 1 + random.below(3000);
        pieces.generate(many.data(), n, 9600);
        for (int k = 0; k < n; ++k) {
            single.generate(one.data(), 1, 9600);
            ASSERT_EQ(many[static_cast<std::size_t>(k)], one[0]) << round << " " << k;
        }
    }
}

// Positions are rounded without the library's floor: the same whole numbers, halves and
// negative values among them, and a timeline moved on over a long session keeps the same
// frames and fraction as one worked out with std::floor.
TEST(StandardTiming, FramesAndTheTimelineRoundAsTheFloorDoes)
{
    std::vector<double> xs
        = {0.0,     -0.0, 0.5,  -0.5,   1.5,          -1.5,          2.4999, -2.5001, 1e-300,
           -1e-300, 3.0,  -3.0, 0x1p52, 0x1p52 + 0.5, -0x1p52 - 0.5, 0x1p62, -0x1p62};
    RandomGenerator random;
    random.seed(5);
    for (int i = 0; i < 2000; ++i)
        xs.push_back((random.below(2000001) - 1000000) / 997.0);
    for (const double x : xs) {
        EXPECT_EQ(StandardTiming::wholeBelow(x), static_cast<std::int64_t>(std::floor(x))) << x;
        EXPECT_EQ(StandardTiming::frameAt(x), static_cast<std::int64_t>(std::floor(x + 0.5))) << x;
    }
    KeyingTimeline timeline;
    std::int64_t whole = 0;
    double fraction = 0.0;
    for (int i = 0; i < 200000; ++i) {
        const double frames = StandardTiming::unitFrames(15 + random.below(66)) * (1 + i % 7);
        timeline.advance(frames);
        const double sum = fraction + frames;
        whole += static_cast<std::int64_t>(std::floor(sum));
        fraction = sum - std::floor(sum);
        ASSERT_EQ(timeline.wholeFrames(), whole) << i;
        ASSERT_EQ(timeline.fraction(), fraction) << i;
    }
}

TEST(CWMorseCodeStandard, StationsKeepExactUnitsAndSevenUnitWordSpaces)
{
    RandomGenerator random;
    StationPhases phases;
    CWBuildSettings settings;
    settings.speed = 25;
    settings.standardTiming = true;
    const double unit = StandardTiming::unitFrames(25);
    KeyingTimeline timeline;
    std::vector<std::int16_t> block(2 * 200000);
    std::int64_t frames = 0;
    std::vector<std::int64_t> onsets;
    for (const char *code : {".", " ", ".", "-", " ", "@"}) {
        settings.startFraction = timeline.fraction();
        CWMorseCode character(code, settings);
        WaveHeader header;
        header.data = reinterpret_cast<char *>(block.data());
        character.Build(header, static_cast<std::uint32_t>(block.size() * 2), random, phases);
        const auto played = static_cast<std::int64_t>(header.bufferLength / 4);
        for (std::int64_t i = 0; i < played; ++i) {
            if (block[static_cast<std::size_t>(2 * i)] != 0
                && (onsets.empty() || frames + i - onsets.back() > 3 * unit))
                onsets.push_back(frames + i);
        }
        frames += played;
        timeline.advance(character.ExactFrames());
        EXPECT_EQ(frames, StandardTiming::frameAt(timeline.wholeFrames() + timeline.fraction()));
    }
    ASSERT_EQ(onsets.size(), 3u);
    // "e", a word space, "e": the marks stand 2 + 2 + 4 units apart (dot, gap, word space).
    EXPECT_NEAR(static_cast<double>(onsets[1] - onsets[0]), 8 * unit, 2);
    // "e", "a", a word space, the filler: 4 + 6 + 4 + 4 units in all.
    EXPECT_NEAR(static_cast<double>(frames), (8 + 4 + 6 + 4 + 4) * unit, 1);
}

TEST(ShapedMorseCode, RunTogetherLeavesOutTheCharacterGapAndAWordGapCompletesSevenUnits)
{
    RandomGenerator random;
    const MorseCharacter k{"k", "-.-"};
    const ShapedCharacter s = plain(20);
    const KeyingEdge edge(5);
    const double unit = StandardTiming::unitFrames(20);
    const ShapedMorseCode code(k, s, edge, random);
    // Elements with their element spaces: 3 + 1 + 1 + 1 + 3 + 1 units; the gap adds 2.
    EXPECT_DOUBLE_EQ(code.exactFrames(true), 10 * unit);
    EXPECT_DOUBLE_EQ(code.exactFrames(false), 12 * unit);
    EXPECT_EQ(code.playedBytes(true), 4 * StandardTiming::frameAt(10 * unit));
    std::vector<std::int16_t> joined(static_cast<std::size_t>(code.playedBytes(true) / 2));
    code.Render(joined.data(), nullptr, 0, true, 100);
    EXPECT_EQ(joined.back(), 0);

    const ShapedMorseCode gap(kWordGap, s, edge, random);
    EXPECT_DOUBLE_EQ(gap.exactFrames(false), 4 * unit);
    // At a slower effective speed the word gap completes the character gap to 7·ta/19.
    const ShapedMorseCode slowGap(kWordGap, plain(20, 10), edge, random);
    const double ta = (60 * 20 - 37.2 * 10) / (10.0 * 20);
    EXPECT_NEAR(slowGap.exactFrames(false), 4 * ta / 19 * 44100, 1e-6);
}

TEST(ShapedMorseCode, FistWeightingAndChirpAreHeardOnTopOfTheShapedKeying)
{
    RandomGenerator random;
    random.seed(5);
    const MorseCharacter e{"e", "."};
    const double unit = StandardTiming::unitFrames(20);
    const auto dotLengths = [&](ShapedCharacter s) {
        Stream stream(random, s);
        MarkFinder finder;
        for (int i = 0; i < 200; ++i)
            stream.play(e, std::ref(finder));
        double shortest = 1e9, longest = 0;
        for (const Mark &m : finder.marks()) {
            shortest = std::min(shortest, static_cast<double>(m.end - m.start));
            longest = std::max(longest, static_cast<double>(m.end - m.start));
        }
        return (longest - shortest) / unit;
    };
    EXPECT_LT(dotLengths(plain(20)), 0.01);
    ShapedCharacter fist = plain(20);
    fist.straightKey = true;
    EXPECT_NEAR(dotLengths(fist), 0.4, 0.02); // a good fist: 80, 100 and 120 percent
    fist.fistPercent = 30;
    EXPECT_NEAR(dotLengths(fist), 0.6, 0.02);
    ShapedCharacter weighted = plain(20);
    weighted.variableWeight = true;
    // A dot's mark takes 30 to 69 percent of its two units.
    EXPECT_NEAR(dotLengths(weighted), 2 * 0.39, 0.03);

    // The chirp: about 25 Hz higher at the end of a mark than at its start.
    ShapedCharacter chirp = plain(20);
    chirp.chirp = true;
    const MorseCharacter t{"t", "-"};
    const std::vector<std::int16_t> out = shaped(t, 5, chirp, random);
    const auto hzIn = [&](std::size_t from, std::size_t to) {
        std::vector<std::size_t> rising;
        for (std::size_t i = from + 1; i < to; ++i) {
            if (out[2 * (i - 1)] < 0 && out[2 * i] >= 0)
                rising.push_back(i);
        }
        return 44100.0 * static_cast<double>(rising.size() - 1)
            / static_cast<double>(rising.back() - rising.front());
    };
    const auto mark = static_cast<std::size_t>(3 * unit);
    const double early = hzIn(300, 1300);
    const double late = hzIn(mark - 1300, mark - 300);
    EXPECT_NEAR(early, 702, 2);
    EXPECT_NEAR(late - early, 25.0 * (mark - 1000) / mark, 2.5);
}

// The level and the receiver noise, value by value against their law: the tone scaled by the
// truncated percent, plus the noise rounded half away from zero, held to the synthesis range
// (levels above 100 reach it).
TEST(ShapedMorseCode, LevelAndNoiseFollowTheirLawToTheBit)
{
    RandomGenerator random;
    random.seed(3);
    const MorseCharacter k{"k", "-.-"};
    const KeyingEdge edge(5);
    const ShapedMorseCode code(k, plain(30), edge, random);
    const int frames = code.playedBytes(false) / 4;
    const auto render = [&](ReceiverNoise *noise, int level) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(2 * frames));
        code.Render(out.data(), noise, 12800, false, level);
        return out;
    };
    const std::vector<std::int16_t> tone = render(nullptr, 100);
    for (const int level : {0, 1, 37, 62, 99, 100, 101, 200, 255, 256, 257, 300}) {
        SCOPED_TRACE(level);
        ReceiverNoise noise(11);
        const std::vector<std::int16_t> heard = render(&noise, level);
        ReceiverNoise reference(11);
        std::vector<float> run(static_cast<std::size_t>(frames));
        reference.generate(run.data(), frames, 12800);
        for (int i = 0; i < frames; ++i) {
            const double x = run[static_cast<std::size_t>(i)];
            const auto rounded = static_cast<int>(x + (x >= 0 ? 0.5 : -0.5));
            const int expected = std::clamp(
                tone[static_cast<std::size_t>(2 * i)] * level / 100 + rounded, -32000, 32000);
            ASSERT_EQ(heard[static_cast<std::size_t>(2 * i)], expected) << "frame " << i;
            ASSERT_EQ(heard[static_cast<std::size_t>(2 * i + 1)], expected) << "frame " << i;
        }
    }
}
