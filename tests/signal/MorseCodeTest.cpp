/*
 * Checks the lengths, waveform and random draws of MorseCode against figures worked out by hand
 * and against a second synthesis kept here. That reference has two stages: referenceWave lays
 * marks into a zero-filled buffer through referenceTone, then referenceRender applies level, noise
 * and the limit. Where randomness is involved, both sides start from the same seed and must draw
 * in the same order: weight, fist, then noise. Noise is drawn while rendering, so construction and
 * rendering have to follow one seeding together. Lengths count 16-bit values, two equal ones per
 * frame, unless a name or comment says frames or bytes.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "signal/KeyingEffects.h"
#include "signal/MorseCode.h"
#include "util/RandomGenerator.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Nonzero, so that a run of silence written past the end is noticed as well as sound.
constexpr std::int16_t kCanary = 0x5a5a;

// Both divisions truncate, first to whole milliseconds and then to whole frames. At 35 wpm, 1200 /
// 35 gives 34 ms, 34 * 44100 / 1000 gives 1499 frames, and doubling gives 2998 values. The result
// is therefore even, and it is 0 above 1200 wpm. wpm must not be 0, which is why referenceWave
// returns before calling this for such speeds.
std::int32_t unitFor(int wpm)
{
    return ((1200 / wpm) * 44100 / 1000) * 2;
}

// One mark written the plain way: a sine per frame, the envelope and the chirp division
// exactly as the rules read.
void referenceTone(std::vector<std::int16_t> &samples, std::int32_t position, std::int32_t q,
                   std::int32_t frequency, bool chirp)
{
    // q counts values, so an odd q loses its last one here and that place in the buffer keeps the
    // zero it was filled with.
    const std::int32_t frames = q / 2;
    std::int32_t amplitude = 0;
    double phase = 0.0;
    for (std::int32_t i = 0; i < frames; ++i) {
        // The value is taken before the envelope moves, so frame 0 is silent and a change in
        // amplitude is first heard one frame later.
        std::int32_t v = static_cast<std::int32_t>(std::sin(phase) * amplitude);
        // The rise takes 80 steps of 200 to reach 16000, and the fall starts 80 frames before the
        // end wherever the rise has got to. With 80 frames or fewer the first condition is never
        // true and the mark stays silent; with 2646 frames the fall starts at frame 2566 and the
        // last frame still has amplitude 200.
        if (i < frames - 80 && amplitude < 16000)
            amplitude += 200;
        if (i >= frames - 80 && amplitude > 0)
            amplitude -= 200;
        v = std::clamp(v, -32000, 32000);
        samples[position + 2 * i] = static_cast<std::int16_t>(v);
        samples[position + 2 * i + 1] = static_cast<std::int16_t>(v);
        std::int32_t f = frequency;
        // Marks shorter than 50 values make q / 50 zero; the test avoids dividing by it and leaves
        // the pitch steady.
        if (chirp && q / 50 != 0)
            f = frequency + i / (q / 50);
        // Keep this order of multiplication and division: the results are compared value by value,
        // and another grouping can round differently and build up over a long mark.
        phase = phase + f * kTwoPi / 44100;
        if (phase > kTwoPi)
            phase = phase - kTwoPi;
    }
}

// What the reference predicts for one character. The defaults are what an object without a speed
// must report: no lengths, and a weight of 50.
struct ReferenceWave
{
    std::vector<std::int16_t> samples;
    std::int32_t unit = 0;
    // Played length when the character stands alone: the unit count times the period, so this is
    // the length that spacing changes.
    std::int32_t length = 0;
    // Played length without the two closing gaps, measured in plain units and so independent of
    // spacing.
    std::int32_t joined = 0;
    std::int32_t weight = 50;
};

// The whole character built straight from the timing rules, drawing from random in the same
// order as the synthesis does.
ReferenceWave referenceWave(RandomGenerator &random, const std::string &code, int wpm, int pitch,
                            int spacing, const KeyingEffects &s,
                            std::optional<int> fixedWeight = std::nullopt)
{
    ReferenceWave r;
    if (wpm <= 0)
        return r;
    const std::int32_t u = unitFor(wpm);
    // A spacing of 0 stands for 100, which also keeps the division below from failing.
    const std::int32_t effectiveSpacing = spacing == 0 ? 100 : spacing;
    std::int32_t period = u * 1000 / effectiveSpacing;
    if (period > 19000)
        period = 19000;
    // Counts nominal units, starting with the two closing gaps. A dot takes 1 + 1, a dash 3 + 1
    // and a space 5, so "-.-" comes to 2 + 4 + 2 + 4 = 12.
    std::int32_t n = 2;
    for (const char c : code)
        n += c == '.' ? 2 : c == '-' ? 4 : c == ' ' ? 5 : 0;
    r.unit = u;
    // Only the played length uses the period; the marks below are placed with u. A spacing under
    // 1000 therefore adds silence behind the character, and one above 1000 cuts its end off. The
    // length is nominal as well, so elements lengthened by the fist do not extend it.
    r.length = n * period;
    r.joined = n * u - 2 * u;

    bool weighted = false;
    // A fixed weight wins over the switch and takes no draw. A drawn weight, from 30 to 69, has to
    // come before the fist draws in the loop, or every later draw would shift.
    if (fixedWeight) {
        weighted = true;
        r.weight = *fixedWeight;
    } else if (s.variableWeight) {
        weighted = true;
        r.weight = random.below(40) + 30;
    }
    // The zero fill is the silence between and after marks. Sizing by the period alone would not
    // do: with a huge spacing the period is 0, yet the marks still need room, which 2 * n * u
    // provides even when the fist stretches them.
    r.samples.assign(std::max({8 * r.length, r.joined, 2 * n * u}), 0);

    const std::int32_t pct = s.fistPercent;
    // Takes exactly one draw per call, whatever the outcome. Of the nine results, 0 to 3 shorten,
    // 4 to 6 leave x alone, and 7 and 8 lengthen. With x = 5292 and p = 20 this gives 4233, 5292
    // or 6350.
    auto vary = [&random](std::int32_t x, std::int32_t p) {
        const std::int32_t d = random.below(9);
        if (d == 7 || d == 8)
            return (100 + p) * x / 100;
        if (d >= 0 && d <= 3)
            return (100 - p) * x / 100;
        return x;
    };
    std::int32_t position = 0;
    auto gap = [&] {
        // Gaps vary by a set 20 percent, not by fistPercent, and draw only with the straight key
        // on.
        position += s.straightKey ? vary(u, 20) : u;
    };
    for (const char c : code) {
        if (c == '.' || c == '-') {
            std::int32_t m = c == '.' ? u : 3 * u;
            std::int32_t sp = u;
            if (s.straightKey) {
                // The mark is drawn before its space. They are separate statements so that the
                // order of the two draws is fixed.
                m = vary(c == '.' ? u : 3 * u, pct);
                sp = vary(u, pct);
            }
            if (weighted) {
                // Weighting moves the border between mark and space but keeps their sum t, so
                // later elements stay where they were. A dot takes the given share of t, while a
                // dash shifts by the difference from half a unit, which is why a low weight
                // shortens dots and lengthens dashes. At weight 50 and an even u, an unvaried pair
                // comes out unchanged.
                const std::int32_t t = m + sp;
                m = c == '.' ? t * r.weight / 100 : m + (u / 2 - u * r.weight / 100);
                sp = t - m;
            }
            referenceTone(r.samples, position, m, pitch, s.chirp);
            position += m + sp;
        } else if (c == ' ') {
            for (int i = 0; i < 5; ++i)
                gap();
        }
    }
    // Nothing is written after these two gaps, but with the straight key each still takes a draw.
    // Leaving them out would misalign the noise draws that follow from the same generator.
    gap();
    gap();
    return r;
}

// Stage two: scales the stored values, adds noise of amplitude a and limits the sum. With a equal
// to 0 it takes nothing from the generator.
std::vector<std::int16_t> referenceRender(RandomGenerator &random, const ReferenceWave &r, int a,
                                          bool joined, int level)
{
    const std::int32_t count = joined ? r.joined : r.length;
    std::vector<std::int16_t> out(static_cast<std::size_t>(std::max(count, 0)));
    // Starting at a / 2 makes the added noise zero until the first draw.
    std::int32_t held = a / 2;
    for (std::int32_t k = 0; k < count; ++k) {
        std::int32_t v = r.samples[k] * level / 100;
        if (a != 0) {
            // Blocks of 16 are counted back from the end, so the last value gets a draw of its own
            // and the first draw falls at index (count - 1) % 16. For 37044 values that is index
            // 3.
            if ((count - 1 - k) % 16 == 0)
                held = random.below(a);
            // held lies between 0 and a - 1, so the noise is slightly off centre: for a = 3200 it
            // runs from -1599 to 1600.
            v = v + (a / 2 - held);
        }
        out[k] = static_cast<std::int16_t>(std::clamp(v, -32000, 32000));
    }
    return out;
}

// Renders into a buffer one value longer than asked for and checks that the extra value
// was left alone.
std::vector<std::int16_t> render(const MorseCode &code, int noise, bool joined, int level)
{
    // playedBytes counts bytes, and each value takes two.
    const int count = code.playedBytes(joined) / 2;
    std::vector<std::int16_t> out(static_cast<std::size_t>(count) + 1, kCanary);
    code.Render(out.data(), noise, joined, level);
    EXPECT_EQ(out.back(), kCanary) << "Render wrote past the played length";
    out.pop_back();
    return out;
}

// The first index where two waveforms differ, for a readable failure.
std::string firstDifference(const std::vector<std::int16_t> &got,
                            const std::vector<std::int16_t> &want)
{
    // Sizes are settled first because the search below walks the length of got and would run past
    // the end of a shorter want. An empty result means the two are equal, which is what callers
    // compare with.
    if (got.size() != want.size())
        return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
    const auto at = std::mismatch(got.begin(), got.end(), want.begin());
    if (at.first == got.end())
        return {};
    const auto k = at.first - got.begin();
    return "value " + std::to_string(k) + ": " + std::to_string(*at.first) + " instead of "
        + std::to_string(*at.second);
}

// GoogleTest builds a new fixture for each test, so switches turned on in one test do not carry
// over to the next.
class MorseCodeTest : public ::testing::Test
{
protected:
    KeyingEffects m_switches;
    RandomGenerator m_random;
};

TEST_F(MorseCodeTest, UnitDropsTheFractionOfMillisecondsAndFrames)
{
    struct Case
    {
        int wpm;
        std::int32_t unit;
    };
    const Case cases[]
        = {{15, 7056}, {20, 5292}, {25, 4232}, {30, 3528}, {35, 2998}, {40, 2646}, {45, 2292},
           {50, 2116}, {55, 1852}, {60, 1764}, {65, 1586}, {70, 1498}, {75, 1410}, {80, 1322}};
    const MorseCharacter e{"e", "."};
    for (const Case &c : cases) {
        const MorseCode code(e, c.wpm, 700, 1000, m_switches, m_random);
        EXPECT_EQ(code.unit(), c.unit) << c.wpm << " wpm";
        EXPECT_EQ(code.dashLength(), 3 * c.unit) << c.wpm << " wpm";
    }
}

// Checks the unit count of each code at 20 wpm, where a unit is 5292 values, and that spacing 1000
// makes the period equal to the unit. The joined figures are 2 units lower because the closing
// gaps drop out.
TEST_F(MorseCodeTest, PlayedLengthsCountUnitsOfTheCode)
{
    struct Case
    {
        const char *code;
        bool joined;
        std::int32_t units;
    };
    const Case cases[] = {
        {".", false, 4}, {"-.-", false, 12},    {"-.-", true, 10}, {" ", false, 7}, {" ", true, 5},
        {"", false, 2},  {"..--..", false, 18}, {"x.y", false, 4}, // characters other than dot,
                                                                   // dash and space take no time
    };
    for (const Case &c : cases) {
        // A named record, since character() must return this very object by address; it has to
        // outlive the MorseCode that refers to it.
        const MorseCharacter record{"c", c.code};
        const MorseCode code(record, 20, 700, 1000, m_switches, m_random);
        const std::int32_t expected = c.units * 5292;
        EXPECT_EQ(c.joined ? code.joinedLength() : code.length(), expected) << '"' << c.code << '"';
        EXPECT_EQ(code.playedBytes(c.joined), 2 * expected) << '"' << c.code << '"';
        EXPECT_EQ(render(code, 0, c.joined, 100).size(), static_cast<std::size_t>(expected));
        EXPECT_EQ(&code.character(), &record);
    }
}

TEST_F(MorseCodeTest, WordGapAndUnknownCharactersAreSilent)
{
    const MorseCharacter gap{" ", " "};
    const MorseCharacter unknown{"?", "xyz"};
    for (const MorseCharacter *record : {&gap, &unknown}) {
        const MorseCode code(*record, 20, 700, 1000, m_switches, m_random);
        const auto out = render(code, 0, false, 100);
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; }))
            << '"' << record->code << '"';
    }
    // Other characters in a code neither sound nor shift the elements around them.
    const MorseCharacter plain{"a", ".-"};
    const MorseCharacter mixed{"a", "x.#-!"};
    EXPECT_EQ(render(MorseCode(mixed, 20, 700, 1000, m_switches, m_random), 0, false, 100),
              render(MorseCode(plain, 20, 700, 1000, m_switches, m_random), 0, false, 100));
}

TEST_F(MorseCodeTest, SpacingStretchesTheUnitPeriodUpToTheCap)
{
    struct Case
    {
        int wpm;
        int spacing;
        std::int32_t period;
    };
    const Case cases[] = {
        {15, 1000, 7056}, {15, 500, 14112}, {15, 250, 19000}, // 28224 uncapped
        {20, 875, 6048},  {80, 100, 13220}, {80, 0, 13220}, // 0 plays as 100
        {15, 0, 19000},
    };
    const MorseCharacter e{"e", "."};
    for (const Case &c : cases) {
        const MorseCode code(e, c.wpm, 700, c.spacing, m_switches, m_random);
        EXPECT_EQ(code.length(), 4 * c.period) << c.wpm << " wpm, spacing " << c.spacing;
        // The elements keep the character speed; only the silence after them grows.
        EXPECT_EQ(code.joinedLength(), 2 * unitFor(c.wpm));
        const auto out = render(code, 0, false, 100);
        // The base of the reverse iterator is one past the last nonzero value, so toneEnd is the
        // length up to the end of the sound.
        const auto toneEnd
            = std::find_if(out.rbegin(), out.rend(), [](std::int16_t v) { return v != 0; }).base()
            - out.begin();
        EXPECT_LE(toneEnd, unitFor(c.wpm)) << c.wpm << " wpm, spacing " << c.spacing;
        // The tone may seem to end a little early: at the tail the amplitude is down to a few
        // hundred, and near a zero crossing the sine truncates to 0. Hence the margin of 200
        // values, or 100 frames.
        EXPECT_GT(toneEnd, unitFor(c.wpm) - 200) << c.wpm << " wpm, spacing " << c.spacing;
    }
    const MorseCharacter k{"k", "-.-"};
    EXPECT_EQ(render(MorseCode(k, 80, 700, 0, m_switches, m_random), 0, false, 100),
              render(MorseCode(k, 80, 700, 100, m_switches, m_random), 0, false, 100));
}

TEST_F(MorseCodeTest, WeightMovesDotsAndDashesOppositeWays)
{
    // At 20 wpm with weight 30: the dot is 3175 of tone and 7409 of silence, the dash 16935
    // of tone and 4233 of silence; the two closing gaps follow.
    const MorseCharacter a{"a", ".-"};
    const MorseCode code(a, 20, 700, 1000, MorseCode::FixedWeight{30}, m_switches, m_random);
    EXPECT_EQ(code.weight(), 30);
    std::vector<std::int16_t> expected(static_cast<std::size_t>(code.length()), 0);
    referenceTone(expected, 0, 3175, 700, false);
    referenceTone(expected, 3175 + 7409, 16935, 700, false);
    // Confirms the hand-worked figures before they are used: together they make 42336, the 8 units
    // of 5292 that ".-" takes.
    ASSERT_EQ(3175 + 7409 + 16935 + 4233 + 2 * 5292, code.length());
    const auto out = render(code, 0, false, 100);
    EXPECT_EQ(firstDifference(out, expected), "");
    // An odd mark leaves its last value silent.
    EXPECT_EQ(out[3174], 0);
    // A mark of 3175 values has 1587 frames, which fill indexes 0 to 3173, so 3172 is the start of
    // the last frame.
    EXPECT_NE(out[3172], 0);

    // A weight of 50 is the unweighted character.
    EXPECT_EQ(render(MorseCode(a, 20, 700, 1000, MorseCode::FixedWeight{50}, m_switches, m_random),
                     0, false, 100),
              render(MorseCode(a, 20, 700, 1000, m_switches, m_random), 0, false, 100));
}

TEST_F(MorseCodeTest, WeightIsDrawnOnlyWhenWeightingIsOn)
{
    const MorseCharacter e{"e", "."};
    m_random.seed(42);
    // The first draw after seeding serves as a probe: if construction took one itself, the same
    // call afterwards would return the second number of the sequence instead.
    const std::int32_t nextDraw = m_random.below(1000);

    // Off: weight 50 and no draw taken from the generator.
    m_random.seed(42);
    EXPECT_EQ(MorseCode(e, 20, 700, 1000, m_switches, m_random).weight(), 50);
    EXPECT_EQ(m_random.below(1000), nextDraw);

    m_switches.variableWeight = true;
    m_random.seed(42);
    const std::int32_t firstWeight = m_random.below(40) + 30;
    m_random.seed(42);
    EXPECT_EQ(MorseCode(e, 20, 700, 1000, m_switches, m_random).weight(), firstWeight);

    // With 2000 draws over 40 possible weights, missing one is practically impossible, so both
    // ends of the range and the full count can be demanded.
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(MorseCode(e, 20, 700, 1000, m_switches, m_random).weight());
    EXPECT_EQ(*seen.begin(), 30);
    EXPECT_EQ(*seen.rbegin(), 69);
    EXPECT_EQ(seen.size(), 40u);
}

// A pitch of 11025 is a quarter of 44100, so the phase advances a quarter turn per frame and the
// sine runs 0, 1, 0, -1.
TEST_F(MorseCodeTest, EnvelopeRisesOverEightyFramesAndFallsToTwoHundred)
{
    // At 11025 Hz every odd frame sits on a crest or trough of the sine, so those values show
    // the amplitude itself.
    const MorseCharacter t{"t", "-"};
    const MorseCode code(t, 20, 11025, 1000, m_switches, m_random);
    const auto out = render(code, 0, false, 100);
    const std::int32_t frames = 3 * 5292 / 2;
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    for (std::int32_t i = 1; i < frames; i += 2) {
        std::int32_t amplitude = std::min(200 * i, 16000);
        // The fall shows one frame after it starts, because the amplitude changes after the value
        // is taken. That is why this uses > and not >=.
        if (i > frames - 80)
            amplitude = std::max(16000 - 200 * (i - (frames - 80)), 0);
        ASSERT_EQ(std::abs(out[2 * i]), amplitude) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], out[2 * i]) << "frame " << i;
    }
    EXPECT_EQ(std::abs(out[2 * 79]), 15800);
    EXPECT_EQ(std::abs(out[2 * 81]), 16000);
    EXPECT_EQ(std::abs(out[2 * (frames - 1)]), 200); // the last frame
    // Nothing of the mark reaches into its element space.
    EXPECT_TRUE(std::all_of(out.begin() + 2 * frames, out.end(), [](auto v) { return v == 0; }));
}

// Pins the edge between silent and audible marks, at 80 and 81 frames. Fixed weights are used to
// reach exact mark lengths: at 400 wpm the unit is 264, and 528 * 31 / 100 gives 163 values, or 81
// frames.
TEST_F(MorseCodeTest, ShortMarksStaySilentOrPeakLow)
{
    struct Case
    {
        int wpm;
        int weight; // the dot's mark is 2 x unit x weight / 100 values
        std::int32_t q;
        int audibleFrames;
    };
    const Case cases[] = {
        {400, 30, 158, 0}, // 79 frames
        {600, 46, 161, 0}, // 80 frames, the longest silent mark
        {400, 31, 163, 1}, // 81 frames: rises once, falls at once
        {1200, 20, 35, 0}, // shorter than 50 values: no chirp step either
    };
    const MorseCharacter e{"e", "."};
    for (const bool chirp : {false, true}) {
        m_switches.chirp = chirp;
        for (const Case &c : cases) {
            const MorseCode code(e, c.wpm, 700, 1000, MorseCode::FixedWeight{c.weight}, m_switches,
                                 m_random);
            // Guards the table itself, so that a change in the unit rule is reported here and not
            // as a puzzling count of sounding values.
            ASSERT_EQ(2 * unitFor(c.wpm) * c.weight / 100, c.q);
            const auto out = render(code, 0, false, 100);
            const auto sounding = std::count_if(out.begin(), out.end(), [](auto v) { return v; });
            EXPECT_EQ(sounding, 2 * c.audibleFrames) << c.wpm << " wpm, weight " << c.weight;
            if (c.audibleFrames == 1) {
                // Frame 1 carries the single envelope step of 200 at the phase reached after one
                // frame. The chirp has not yet stepped in frame 0, so the same value is right with
                // chirp on and off.
                EXPECT_EQ(out[2], static_cast<std::int16_t>(std::sin(700 * kTwoPi / 44100) * 200));
            }
        }
    }
    // Marks under 160 frames never reach full amplitude.
    m_switches.chirp = false;
    // At 1200 wpm a dash has 264 values, or 132 frames. The rise lasts 132 - 80 = 52 frames, so
    // the amplitude gets no higher than 10400.
    const MorseCharacter t{"t", "-"};
    const auto out = render(MorseCode(t, 1200, 11025, 1000, m_switches, m_random), 0, false, 100);
    const auto peak = *std::max_element(out.begin(), out.end());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 16000);
}

TEST_F(MorseCodeTest, EveryMarkStartsAfresh)
{
    // Each mark starts at phase 0 with a silent envelope, so equal marks are equal values,
    // within one character and from one character to the next.
    const MorseCharacter i{"i", ".."};
    const auto out = render(MorseCode(i, 20, 700, 1000, m_switches, m_random), 0, false, 100);
    const std::int32_t u = 5292;
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + u, out.begin() + 2 * u));
    m_switches.chirp = true;
    // This chirped character is built and thrown away between two identical ones; any phase,
    // envelope or pitch kept outside the object would alter the second rendering.
    const MorseCharacter five{"5", "....."};
    (void)MorseCode(five, 35, 900, 1000, m_switches, m_random);
    m_switches.chirp = false;
    EXPECT_EQ(render(MorseCode(i, 20, 700, 1000, m_switches, m_random), 0, false, 100), out);
}

TEST_F(MorseCodeTest, ChirpRisesOneHertzEveryFiftiethOfTheMark)
{
    const MorseCharacter e{"e", "."};
    m_switches.chirp = true;
    const auto chirped = render(MorseCode(e, 20, 700, 1000, m_switches, m_random), 0, false, 100);

    // A 20 wpm dot steps every 5292 / 50 = 105 frames and ends 25 Hz above its pitch: the
    // phase increments below are the ones the tone must have used, frame by frame.
    const std::int32_t frames = 5292 / 2;
    // Worked out here without referenceTone, so that the chirp rule is checked by a second
    // formulation.
    std::vector<std::int16_t> expected(chirped.size(), 0);
    double phase = 0.0;
    std::int32_t amplitude = 0;
    int lastFrequency = 0;
    for (std::int32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(std::sin(phase) * amplitude);
        expected[2 * i] = expected[2 * i + 1] = v;
        // No lower bound is needed: the mark is long enough to reach 16000, and the 80 falling
        // steps bring that exactly to 0.
        amplitude = i < frames - 80 ? std::min(amplitude + 200, 16000) : amplitude - 200;
        lastFrequency = 700 + i / 105;
        phase += lastFrequency * kTwoPi / 44100;
        if (phase > kTwoPi)
            phase -= kTwoPi;
    }
    EXPECT_EQ(lastFrequency, 725);
    EXPECT_EQ(firstDifference(chirped, expected), "");

    m_switches.chirp = false;
    // Frames 0 to 105 are compared, 106 in all. The raised pitch of frame 105 moves the phase only
    // after that frame's value is taken, so frame 106 is the first that can differ.
    const auto steady = render(MorseCode(e, 20, 700, 1000, m_switches, m_random), 0, false, 100);
    // The first step comes at frame 105: up to there the two tones agree.
    EXPECT_TRUE(std::equal(steady.begin(), steady.begin() + 2 * 106, chirped.begin()));
    EXPECT_NE(steady, chirped);
}

// Level is an integer percentage cut toward zero, so crest and trough shrink alike: 16000 * 12 /
// 100 is 1920, and the negative side gives -1920.
TEST_F(MorseCodeTest, LevelScalesByTruncatedPercent)
{
    const MorseCharacter t{"t", "-"};
    const MorseCode code(t, 20, 11025, 1000, m_switches, m_random);
    const auto full = render(code, 0, false, 100);
    const auto low = render(code, 0, false, 12);
    // Crest and trough of the plateau.
    EXPECT_EQ(full[2 * 201], 16000);
    EXPECT_EQ(low[2 * 201], 1920);
    EXPECT_EQ(full[2 * 203], -16000);
    EXPECT_EQ(low[2 * 203], -1920);

    // Every level, on the four values of that tone and on the many of a 997 Hz one; above 100
    // the louder values are held to the synthesis range.
    const MorseCode many(t, 20, 997, 1000, m_switches, m_random);
    const auto fullMany = render(many, 0, false, 100);
    const auto scaledBy = [](int value, int level) {
        return std::clamp(value * level / 100, -32000, 32000);
    };
    // One object is rendered again for each level, so this also shows that rendering leaves the
    // stored waveform unscaled.
    for (int level = 0; level <= 300; ++level) {
        const auto scaled = render(code, 0, false, level);
        for (std::size_t k = 0; k < full.size(); ++k)
            ASSERT_EQ(scaled[k], scaledBy(full[k], level)) << "level " << level << ", value " << k;
        const auto scaledMany = render(many, 0, false, level);
        for (std::size_t k = 0; k < fullMany.size(); ++k)
            ASSERT_EQ(scaledMany[k], scaledBy(fullMany[k], level))
                << "level " << level << ", value " << k;
    }
}

// Isolates the noise by subtracting a rendering without it. That works only while nothing
// saturates: the tone peaks at 16000 and the largest noise here adds 6400, well below the limit of
// 32000.
TEST_F(MorseCodeTest, NoiseIsHeldForSixteenValuesCountedFromTheEnd)
{
    struct Case
    {
        int wpm;
        const char *code;
        int spacing;
        int amplitude;
    };
    const Case cases[] = {
        {20, " ", 1000, 3200}, // 37044 values: 3 quiet values before the first draw
        {15, "", 1000, 3200}, // 14112 values: (N - 1) % 16 == 15
        {20, " ", 279, 3200}, // 132769 values: the first value already draws
        {25, ".", 1000, 12800}, {30, "-", 1000, 1}, // a / 2 - m_random.below(1) is always 0
    };
    for (const Case &c : cases) {
        const MorseCharacter record{"c", c.code};
        const MorseCode code(record, c.wpm, 700, c.spacing, m_switches, m_random);
        const auto clean = render(code, 0, false, 100);
        // Seeded after the clean rendering and just before the noisy one, so the noise is the same
        // from run to run.
        m_random.seed(7);
        const auto noisy = render(code, c.amplitude, false, 100);
        const auto count = static_cast<std::int32_t>(noisy.size());
        const std::int32_t first = (count - 1) % 16;
        const int half = c.amplitude / 2;
        std::set<int> values;
        for (std::int32_t k = 0; k < count; ++k) {
            const int added = noisy[k] - clean[k];
            if (k < first) {
                ASSERT_EQ(added, 0) << "value " << k;
                continue;
            }
            // The two bounds come from the smallest and largest draw. For amplitude 12800 the
            // noise must lie between -6399 and 6400.
            ASSERT_GE(added, half - (c.amplitude - 1)) << "value " << k;
            ASSERT_LE(added, half) << "value " << k;
            // Inside a block of 16 the noise must equal that of the value before; it may change
            // only at the block's first value.
            if ((k - first) % 16 != 0) {
                ASSERT_EQ(added, noisy[k - 1] - clean[k - 1]) << "value " << k;
            }
            values.insert(added);
        }
        if (c.amplitude > 1)
            EXPECT_GT(values.size(), 100u) << c.code;
        else
            EXPECT_EQ(noisy, clean);
    }
}

// Noise of amplitude 64000 adds from -31999 to 32000, which on a plateau of 16000 can reach 48000.
// That does not fit 16 bits, so without the limit the sum would change sign.
TEST_F(MorseCodeTest, LoudNoiseSaturatesInsteadOfWrapping)
{
    const MorseCharacter t{"t", "-"};
    const MorseCode code(t, 20, 11025, 1000, m_switches, m_random);
    m_random.seed(3);
    const auto out = render(code, 64000, false, 100);
    const auto [low, high] = std::minmax_element(out.begin(), out.end());
    EXPECT_EQ(*low, -32000);
    EXPECT_EQ(*high, 32000);
}

// With a speed of zero or below, construction must take no draw even when weighting is on, lengths
// are 0, and Render must leave its destination alone.
TEST_F(MorseCodeTest, NoSpeedGivesAnEmptyObject)
{
    const MorseCharacter k{"k", "-.-"};
    for (const int wpm : {0, -1, -20}) {
        for (const bool weighting : {false, true}) {
            m_switches.variableWeight = weighting;
            m_random.seed(9);
            const std::int32_t nextDraw = m_random.below(1000);
            m_random.seed(9);
            const MorseCode code(k, wpm, 700, 1000, m_switches, m_random);
            EXPECT_EQ(m_random.below(1000), nextDraw) << "an empty object draws nothing";
            EXPECT_EQ(code.length(), 0);
            EXPECT_EQ(code.joinedLength(), 0);
            EXPECT_EQ(code.playedBytes(false), 0);
            EXPECT_EQ(code.playedBytes(true), 0);
            EXPECT_EQ(&code.character(), &k);
            // Filled with the canary, not zeros, so that writing silence would count as a write
            // too.
            std::int16_t destination[4] = {kCanary, kCanary, kCanary, kCanary};
            code.Render(destination, 3200, false, 100);
            code.Render(destination, 0, true, 100);
            EXPECT_TRUE(std::all_of(std::begin(destination), std::end(destination),
                                    [](std::int16_t v) { return v == kCanary; }));
        }
    }
}

// Whole characters under every combination of effects, value by value against a build
// straight from the rules, with the generator seeded alike for both.
struct WaveCase
{
    // Becomes the last part of the test's name, so it must be unique within the suite and use only
    // letters, digits and underscores, as GoogleTest requires.
    const char *name;
    const char *code;
    int wpm;
    int pitch;
    int spacing;
    KeyingEffects switches;
    int noise;
    int level;
    bool joined;
};

class MorseCodeWaveTest : public ::testing::TestWithParam<WaveCase>
{
protected:
    KeyingEffects m_switches;
    RandomGenerator m_random;
};

TEST_P(MorseCodeWaveTest, MatchesTheRulesValueByValue)
{
    const WaveCase &c = GetParam();
    const MorseCharacter record{"c", c.code};
    m_switches = c.switches;
    for (const std::uint32_t seedValue : {1u, 2u, 3u, 1234u, 99999u}) {
        m_random.seed(seedValue);
        const MorseCode code(record, c.wpm, c.pitch, c.spacing, m_switches, m_random);
        const auto out = render(code, c.noise, c.joined, c.level);
        // One more draw after construction and rendering shows how far the generator has advanced.
        // The wide range makes it very unlikely that two different positions in the sequence
        // return the same number.
        const std::int32_t afterSynthesis = m_random.below(1 << 30);

        m_random.seed(seedValue);
        // The reference has to follow the same path from the same seed: first the draws of the
        // wave, then those of the noise.
        const ReferenceWave reference
            = referenceWave(m_random, c.code, c.wpm, c.pitch, c.spacing, c.switches);
        const auto expected = referenceRender(m_random, reference, c.noise, c.joined, c.level);
        EXPECT_EQ(m_random.below(1 << 30), afterSynthesis) << "the draws differ in number";

        EXPECT_EQ(code.unit(), reference.unit);
        EXPECT_EQ(code.length(), reference.length);
        EXPECT_EQ(code.joinedLength(), reference.joined);
        EXPECT_EQ(code.weight(), reference.weight);
        ASSERT_EQ(firstDifference(out, expected), "") << "seed " << seedValue;
    }
}

// These initialisers go by position, so reordering the fields of KeyingEffects would silently
// change what the cases test. The percentage matters to the reference only where the straight key
// is on.
const KeyingEffects kFistGood{true, 20, false, false};
const KeyingEffects kFistBad{true, 30, false, false};
const KeyingEffects kWeighting{false, 20, true, false};
const KeyingEffects kChirp{false, 20, false, true};
const KeyingEffects kEverything{true, 30, true, true};
const KeyingEffects kGoodFistChirpWeight{true, 20, true, true};

// The cases go from single effects to all of them at once. The odd_length case relies on
// truncation: 5292 * 1000 / 333 gives a period of 15891, and 7 of those make 111237 values, a
// played length that ends in the middle of a frame.
INSTANTIATE_TEST_SUITE_P(
    Characters, MorseCodeWaveTest,
    ::testing::Values(
        WaveCase{"plain_k", "-.-", 20, 700, 1000, {}, 0, 100, false},
        WaveCase{"joined_k", "-.-", 20, 700, 1000, {}, 0, 100, true},
        WaveCase{"slow_spacing", ".-.-.-", 15, 440, 375, {}, 0, 100, false},
        WaveCase{"chirp_5", ".....", 35, 900, 1000, kChirp, 0, 100, false},
        WaveCase{"chirp_fast", "-..-", 80, 1500, 1000, kChirp, 0, 100, false},
        WaveCase{"good_fist", "-.--", 25, 600, 1000, kFistGood, 0, 100, false},
        WaveCase{"bad_fist", "--..--", 15, 350, 1000, kFistBad, 0, 100, false},
        WaveCase{"weighted", "..--..", 30, 750, 1000, kWeighting, 0, 100, false},
        WaveCase{"noise_level", "-...-", 25, 800, 625, {}, 3200, 62, false},
        WaveCase{"everything", "..--..", 25, 650, 1000, kEverything, 12800, 87, false},
        WaveCase{"everything_joined", "-.-.", 40, 1000, 500, kEverything, 9600, 50, true},
        WaveCase{"user_with_spaces", ".- -. .", 20, 700, 1000, kGoodFistChirpWeight, 6400, 100,
                 false},
        WaveCase{"bad_fist_spaces", "-- . -", 20, 700, 1000, kFistBad, 0, 100, false},
        WaveCase{"word_gap_noise", " ", 45, 700, 125, kEverything, 3200, 25, false},
        WaveCase{"odd_length", " ", 20, 700, 333, {}, 3200, 100, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MorseCodeTest, LongElementsStayInsideTheWaveform)
{
    // A lengthened fist, a speed so slow that one unit passes the period cap, or a spacing
    // above 1000 all write more than four played lengths; the waveform still holds it and
    // the played part follows the rules.
    struct Case
    {
        const char *code;
        int wpm;
        int spacing;
        KeyingEffects switches;
        bool joined;
    };
    // At 1 wpm the unit is 105840 values while the period is held at 19000, so a waveform sized by
    // the period alone is tight. In the last case 5292 * 1000 / 6000000 truncates to 0, yet the
    // joined length is still 4 * 5292 = 21168 values and must be played in full.
    const Case cases[] = {
        {"----------", 15, 1000, kFistBad, false},
        {"----------", 1, 1000, kEverything, false},
        {"----------", 1, 1000, kEverything, true},
        {"-.-.-", 2, 1000, {}, true},
        {"--.--", 20, 9000, kFistBad, false},
        {"--.--", 20, 9000, kFistBad, true},
        {"-", 20, 6000000, {}, true}, // the unit period is 0, nothing of L is left
    };
    for (const Case &c : cases) {
        const MorseCharacter record{"c", c.code};
        m_switches = c.switches;
        m_random.seed(5);
        const MorseCode code(record, c.wpm, 700, c.spacing, m_switches, m_random);
        const auto out = render(code, 0, c.joined, 100);
        // Only the wave needs the seed again; the noise is 0 here, so referenceRender takes no
        // draws.
        m_random.seed(5);
        const auto reference = referenceWave(m_random, c.code, c.wpm, 700, c.spacing, c.switches);
        EXPECT_EQ(firstDifference(out, referenceRender(m_random, reference, 0, c.joined, 100)), "")
            << c.code << " at " << c.wpm << " wpm, spacing " << c.spacing;
    }
}

} // namespace
