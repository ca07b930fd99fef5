#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morse/MorseCharacter.h"
#include "signal/ReceiverNoise.h"
#include "signal/ShapedMorseCode.h"
#include "signal/SineRuns.h"
#include "signal/StandardTiming.h"
#include "signal/TruncatedSine.h"
#include "util/RandomGenerator.h"

// The shared sine runs and the marks made of them, against the laws written out plainly frame
// by frame: every sound that takes its sines from the table must come out to the bit as it did
// when each worked its own sines out.

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The phase law of a mark: from 0, a step of frequency(i) hertz after frame i, kept within
// one turn.
template <typename Frequency> std::vector<double> plainSines(int frames, Frequency frequency)
{
    std::vector<double> sines;
    double phase = 0.0;
    for (int i = 0; i < frames; ++i) {
        sines.push_back(std::sin(phase));
        phase += kTwoPi * frequency(i) / 44100;
        if (phase > kTwoPi)
            phase -= kTwoPi;
    }
    return sines;
}

// A mark of standard timing as the shaped synthesis wrote it: one hertz more after every
// frame i with (i + 1) a multiple of stepEvery, 16000 times the sine, rounded, under the
// raised-cosine edge of edgeFrames.
std::vector<std::int16_t> plainShapedMark(int frames, int pitch, int stepEvery, int edgeMs)
{
    const auto sines = plainSines(frames, [&, f = pitch](int i) mutable {
        if (stepEvery > 0 && (i + 1) % stepEvery == 0)
            ++f;
        return f;
    });
    const KeyingEdge edge(edgeMs);
    const int edgeFrames = edge.frames();
    const int ramp = std::min(edgeFrames, (frames - 1) / 2);
    std::vector<std::int16_t> out;
    for (int i = 0; i < frames; ++i) {
        const int k = i < ramp ? i : i >= frames - ramp ? frames - 1 - i : -1;
        double shape = 1.0;
        if (k >= 0)
            shape = ramp == edgeFrames ? edge.rise()[static_cast<std::size_t>(k)]
                                       : 0.5 - 0.5 * std::cos(std::numbers::pi * k / ramp);
        const double x = k >= 0 ? 16000.0 * shape * sines[static_cast<std::size_t>(i)]
                                : 16000.0 * sines[static_cast<std::size_t>(i)];
        const auto v = static_cast<int>(x + (x >= 0 ? 0.5 : -0.5));
        out.push_back(static_cast<std::int16_t>(std::clamp(v, -32000, 32000)));
    }
    return out;
}

// A character of standard timing, its marks at their exact place rounded to frames, left
// channel only, as the level and noise made it; the lengths of its marks and gaps drawn from
// draws as the keying effects of settings draw them (none without a fist or weighting).
std::vector<std::int16_t> plainShapedCharacter(const std::string &code,
                                               const ShapedCharacter &settings, int edgeMs,
                                               int level, ReceiverNoise *noise, int amplitude,
                                               RandomGenerator &draws)
{
    const double u = StandardTiming::unitFrames(settings.wpm);
    const StandardTiming::Gaps gaps = StandardTiming::gaps(settings.wpm, settings.effectiveWpm);
    const double f0 = settings.startFraction;
    const auto frameOf = [&](double t) {
        return static_cast<int>(StandardTiming::frameAt(f0 + t) - StandardTiming::frameAt(f0));
    };
    const std::optional<int> weight = settings.drawWeight(draws);
    std::vector<int> tone;
    double t = 0.0;
    for (const char c : code) {
        if (c == ' ') {
            t += settings.gap(gaps.word - gaps.character, draws);
            continue;
        }
        const auto [m, space] = settings.element(c == '-', u, weight, draws);
        const int from = frameOf(t);
        const int frames = frameOf(t + m) - from;
        tone.resize(static_cast<std::size_t>(from), 0);
        if (frames >= 3) {
            const int stepEvery = settings.chirp ? 2 * frames / 50 : 0;
            for (const std::int16_t v : plainShapedMark(frames, settings.pitch, stepEvery, edgeMs))
                tone.push_back(v);
        }
        t += m + space;
    }
    t += settings.gap(gaps.character - u, draws);
    tone.resize(static_cast<std::size_t>(frameOf(t)), 0);
    std::vector<std::int16_t> out;
    for (const int v : tone) {
        float n = 0.0f;
        if (noise && amplitude != 0)
            noise->generate(&n, 1, amplitude); // one frame at a time
        const double x = n;
        const int scaled = v * level / 100 + static_cast<int>(x + (x >= 0 ? 0.5 : -0.5));
        out.push_back(static_cast<std::int16_t>(std::clamp(scaled, -32000, 32000)));
    }
    return out;
}

// Renders code with settings (its draws from a generator seeded with seed) and expects the
// samples of the shaped law, both channels alike.
void expectShapedLaw(const std::string &code, const ShapedCharacter &settings, int edgeMs,
                     int level, int amplitude, std::uint32_t seed = 1)
{
    const MorseCharacter character{"x", code};
    const KeyingEdge edge(edgeMs);
    RandomGenerator random;
    random.seed(seed);
    RandomGenerator draws;
    draws.seed(seed);
    ReceiverNoise noise(11);
    ReceiverNoise reference(11);
    const ShapedMorseCode shaped(character, settings, edge, random);
    std::vector<std::int16_t> out(static_cast<std::size_t>(shaped.playedBytes(false) / 2));
    shaped.Render(out.data(), &noise, amplitude, false, level);
    std::vector<std::int16_t> left;
    for (std::size_t k = 0; k < out.size(); k += 2) {
        ASSERT_EQ(out[k], out[k + 1]) << k;
        left.push_back(out[k]);
    }
    EXPECT_EQ(left,
              plainShapedCharacter(code, settings, edgeMs, level, &reference, amplitude, draws));
}

} // namespace

TEST(SineRuns, RunsFollowThePhaseLawOfTheirMarksForEveryFirstRise)
{
    const struct
    {
        int frames, frequency, stepEvery, firstRise;
    } cases[] = {
        {5000, 700, 0, 0},    {30000, 575, 0, 0},    {3000, 550, 40, 40}, {7000, 1234, 93, 93},
        {3000, 650, 40, 39},  {9000, 350, 120, 119}, {200, 800, 1, 1},    {200, 800, 1, 0},
        {2049, 1500, 27, 26}, {4097, 1500, 27, 27},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.frequency) + " Hz every " + std::to_string(c.stepEvery)
                     + " from " + std::to_string(c.firstRise));
        const int lead = c.stepEvery - c.firstRise;
        const auto expected = plainSines(c.frames, [&](int i) {
            return c.stepEvery > 0 ? c.frequency + (i + lead) / c.stepEvery : c.frequency;
        });
        // Asked short first and then long: the longer run replaces the shorter one.
        for (const int asked : {c.frames / 3, c.frames}) {
            const SineRuns::Run run = SineRuns::get(asked, c.frequency, c.stepEvery, c.firstRise);
            ASSERT_GE(run->size(), static_cast<std::size_t>(asked));
            for (int i = 0; i < asked; ++i)
                ASSERT_EQ((*run)[static_cast<std::size_t>(i)],
                          expected[static_cast<std::size_t>(i)])
                    << "frame " << i;
        }
    }
}

TEST(SineRuns, EachMarkIsMadeOnceAndTheTableStartsOverPastItsSize)
{
    int makes = 0;
    const auto maker = [&](int frames) {
        return [&makes, frames](const double *sines) {
            ++makes;
            std::vector<std::int16_t> v(static_cast<std::size_t>(frames));
            for (int i = 0; i < frames; ++i)
                v[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(10000 * sines[i]);
            return v;
        };
    };
    // A kind of its own, so that no synthesis of this test program shares these marks.
    const SineRuns::MarkKey first{99, 4000, 700, 0, 0, 1, 2};
    const SineRuns::Mark mark = SineRuns::made(first, maker(4000));
    EXPECT_EQ(SineRuns::made(first, maker(4000)), mark);
    SineRuns::MarkKey other = first;
    other.shape2 = 3;
    EXPECT_NE(SineRuns::made(other, maker(4000)), mark);
    EXPECT_EQ(makes, 2);

    // Far more marks than the table holds (8 MB): it starts over, the mark in use stays whole
    // with its user, and asked for again it is made again, the same.
    const std::vector<std::int16_t> kept = *mark;
    for (int i = 0; i < 100; ++i) {
        SineRuns::MarkKey big = first;
        big.frames = 100000;
        big.shape = 100 + i;
        SineRuns::made(big, maker(100000));
    }
    EXPECT_EQ(*mark, kept);
    const int before = makes;
    EXPECT_EQ(*SineRuns::made(first, maker(4000)), kept);
    EXPECT_EQ(makes, before + 1);
}

// A kind whose longer marks begin with its shorter ones: one entry whatever the length, made
// again only when asked for more than it holds, and the longer one replaces it; values made
// elsewhere are offered and kept only when longer.
TEST(SineRuns, AGrowingMarkServesEveryShorterLengthAndALongerOneReplacesIt)
{
    std::vector<int> made;
    const auto maker = [&made](const SineRuns::MarkKey &key) {
        return [&made, frames = key.frames](const double *sines) {
            made.push_back(frames);
            std::vector<std::int16_t> v(2 * static_cast<std::size_t>(frames));
            for (int i = 0; i < frames; ++i)
                v[2 * static_cast<std::size_t>(i)] = v[2 * static_cast<std::size_t>(i) + 1]
                    = static_cast<std::int16_t>(10000 * sines[i]);
            return v;
        };
    };
    const auto key = [](int frames) {
        return SineRuns::MarkKey{98, frames, 700, 0, 0, 5};
    };
    const SineRuns::Mark first = SineRuns::grown(key(2048), 2048, maker(key(2048)));
    ASSERT_EQ(first->size(), 2u * 2048);
    // Whatever length a caller would make, a kept one of at least the length asked serves.
    EXPECT_EQ(SineRuns::grown(key(1024), 1024, maker(key(1024))), first);
    EXPECT_EQ(SineRuns::grown(key(4096), 2048, maker(key(4096))), first);
    const std::vector<std::int16_t> held = *first;
    const SineRuns::Mark longer = SineRuns::grown(key(6144), 2049, maker(key(6144)));
    ASSERT_EQ(longer->size(), 2u * 6144);
    EXPECT_EQ(*first, held);
    EXPECT_TRUE(std::equal(held.begin(), held.end(), longer->begin()));
    EXPECT_EQ(SineRuns::grown(key(2048), 2048, maker(key(2048))), longer);
    // Values offered: kept only when longer than the kept ones.
    EXPECT_EQ(SineRuns::keptLonger(key(2048), held), longer);
    std::vector<std::int16_t> offered = *longer;
    offered.resize(offered.size() + 2);
    const SineRuns::Mark offeredKept = SineRuns::keptLonger(key(6145), offered);
    EXPECT_EQ(*offeredKept, offered);
    EXPECT_EQ(SineRuns::grown(key(6145), 6145, maker(key(6145))), offeredKept);
    // Another pitch is another entry.
    SineRuns::MarkKey other = key(2048);
    other.frequency = 701;
    EXPECT_NE(SineRuns::grown(other, 2048, maker(other)), offeredKept);
    EXPECT_EQ(made, (std::vector<int>{2048, 6144, 2048}));
}

// Single characters at speeds, places in the frame, edges and levels, with and without chirp
// and receiver noise, against the shaped law written out plainly; each built twice, the second
// time from the table.
TEST(SineRuns, StandardMarksFromTheTableMatchTheShapedLaw)
{
    const struct
    {
        const char *code;
        double wpm, effectiveWpm;
        int pitch;
        double startFraction;
        bool chirp;
        int edgeMs, level, noise;
    } cases[] = {
        {".-", 25, 25, 700, 0.0, false, 5, 100, 0},
        {"-..", 20, 20, 650, 0.37, true, 5, 100, 0},
        {"..", 80, 80, 1500, 0.99, true, 2, 100, 0},
        {"-.-", 15, 8, 400, 0.5, true, 10, 75, 0},
        {".", 37.5, 37.5, 721, 0.25, false, 7, 60, 0},
        {". -", 25, 25, 700, 0.1, true, 5, 100, 0},
        {"-", 30, 30, 700, 0.0, false, 5, 100, 6400},
        {".-.", 22, 11, 750, 0.8, true, 3, 80, 12800},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(c.wpm));
        ShapedCharacter settings;
        settings.wpm = c.wpm;
        settings.effectiveWpm = c.effectiveWpm;
        settings.pitch = c.pitch;
        settings.startFraction = c.startFraction;
        settings.chirp = c.chirp;
        for (int round = 0; round < 2; ++round)
            expectShapedLaw(c.code, settings, c.edgeMs, c.level, c.noise);
    }
}

// Marks of many lengths, as a fist and weighting make them, come from one start shared by all
// their lengths of a pitch and chirp step: asked for short ones first, then for longer ones at
// a slower speed (the start grows), then for the short ones again, at two pitches and places
// in the frame, steady and chirped. Every character to the bit of the shaped law.
TEST(SineRuns, MarksOfEveryLengthMatchTheShapedLawWhileTheirStartGrows)
{
    const char *const codes[] = {".-", "-...", "..", "-.--", ".-.-.-", "---"};
    std::uint32_t seed = 1;
    for (const double wpm : {40.0, 25.0, 12.0, 40.0}) {
        for (const int pitch : {700, 651}) {
            for (const bool chirp : {false, true}) {
                for (const bool fist : {false, true}) {
                    for (const char *code : codes) {
                        SCOPED_TRACE(std::string(code) + " at " + std::to_string(wpm) + " wpm, "
                                     + std::to_string(pitch) + " Hz, chirp " + std::to_string(chirp)
                                     + ", fist " + std::to_string(fist));
                        ShapedCharacter settings;
                        settings.wpm = wpm;
                        settings.effectiveWpm = wpm;
                        settings.pitch = pitch;
                        settings.startFraction = 0.13 * static_cast<double>(seed % 7);
                        settings.chirp = chirp;
                        settings.straightKey = fist;
                        settings.fistPercent = 30;
                        settings.variableWeight = fist;
                        expectShapedLaw(code, settings, 5, 100, 0, ++seed);
                    }
                }
            }
        }
    }
}

// The marks either side of two whole edges (10 ms, 441 frames: marks of 882 and 883 frames),
// and a code longer than any character's, as a played text may hold.
TEST(SineRuns, MarksAtTheEdgesLengthAndLongCodesMatchTheShapedLaw)
{
    ShapedCharacter settings;
    settings.wpm = 1.2 * 44100 / 882.5;
    settings.effectiveWpm = settings.wpm;
    settings.pitch = 700;
    for (const bool chirp : {false, true}) {
        settings.chirp = chirp;
        for (const double start : {0.0, 0.3, 0.6, 0.9}) {
            settings.startFraction = start;
            expectShapedLaw(".-..-.-..", settings, 10, 100, 0);
        }
    }
    settings.chirp = false;
    settings.wpm = settings.effectiveWpm = 25;
    settings.startFraction = 0.45;
    expectShapedLaw(".-.-.-.-.- -.-.-.-.-.-.- ..--..", settings, 5, 80, 3200);
}

TEST(TruncatedSine, ThePolynomialStaysWithinItsBoundOfTheLibrarySine)
{
    double worst = 0.0;
    const auto check = [&](double x) {
        worst = std::max(worst, std::abs(TruncatedSine::approximate(x) - std::sin(x)));
    };
    constexpr int kPoints = 1 << 22;
    for (int i = 0; i <= kPoints; ++i)
        check(7.0 * i / kPoints);
    // Both sides of every quarter turn, where the polynomial's argument folds.
    for (int k = 0; k <= 4; ++k) {
        const double turn = k * std::numbers::pi / 2;
        for (double d = 1e-12; d < 1e-2; d *= 3) {
            check(std::clamp(turn + d, 0.0, 7.0));
            check(std::clamp(turn - d, 0.0, 7.0));
        }
    }
    EXPECT_LT(worst, 2e-15);
}

TEST(TruncatedSine, WholePartsAreTheLibrarySinesToTheBit)
{
    RandomGenerator random;
    random.seed(17);
    std::vector<double> xs;
    std::vector<int> amplitudes;
    for (int i = 0; i < 200000; ++i) {
        const int a = random.below(32768) * (random.below(2) == 0 ? 1 : -1);
        // Now and then a phase whose product lies on a whole number or next to it.
        double x = 2 * std::numbers::pi * random.below(1 << 30) / (1 << 30);
        if (i % 4 == 0 && a != 0) {
            const double n = std::trunc(std::sin(x) * a);
            x = std::asin(std::clamp(n / a, -1.0, 1.0));
            if (x < 0)
                x += 2 * std::numbers::pi;
            x = std::nextafter(x, i % 8 == 0 ? 0.0 : 7.0);
        }
        xs.push_back(x);
        amplitudes.push_back(a);
    }
    // Outside the range of the polynomial, std::sin itself.
    for (const double x : {-0.5, 7.5, 100.0, 1e6}) {
        xs.push_back(x);
        amplitudes.push_back(30000);
    }
    xs.push_back(1.0);
    amplitudes.push_back(40000);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double x = xs[i];
        const int a = amplitudes[i];
        ASSERT_EQ(TruncatedSine::truncated(x, a), static_cast<int>(std::sin(x) * a))
            << x << " " << a;
        const double factor = std::sin(0.001 * static_cast<double>(i));
        ASSERT_EQ(TruncatedSine::scaledTruncated(x, factor, a),
                  static_cast<int>(a * (factor * std::sin(x))))
            << x << " " << factor << " " << a;
    }
    // The whole-array form over the phases within its range, the doubtful ones among them
    // scattered through its blocks.
    const int within = 200000;
    std::vector<double> approximate(within);
    TruncatedSine::approximateAll(xs.data(), approximate.data(), within);
    std::vector<int> whole(within);
    TruncatedSine::truncatedAll(xs.data(), approximate.data(), amplitudes.data(), whole.data(),
                                within);
    for (int i = 0; i < within; ++i) {
        ASSERT_EQ(whole[i], static_cast<int>(std::sin(xs[i]) * amplitudes[i]))
            << xs[i] << " " << amplitudes[i];
    }
}
