/*
 * Checks the character builder CWMorseCode from two sides: its size arithmetic is read straight
 * from the object, and its samples are compared with the law in CWReference. build() renders a
 * code into a fresh block and returns interleaved 16-bit values, left at index 2k and right at 2k
 * + 1 for frame k. character() yields the marks without noise or steady tone, so the tests of
 * those two layers work out the extra values themselves. StationPhases carries the buzz and
 * carrier phases from one build to the next, and a test that replays noise must seed the generator
 * again first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "CWReference.h"
#include "audio/WaveHeader.h"
#include "signal/CWMorseCode.h"
#include "signal/CWSenderTable.h"
#include "signal/StationPhases.h"
#include "util/RandomGenerator.h"

namespace {

using CWReference::build;

// Sets only speed and peak. Tests that compare with a default CWReference::Mark count on the
// remaining defaults agreeing with it: pitch 550 and no staccato, chirp or buzz.
CWBuildSettings s6(int speed)
{
    CWBuildSettings s;
    s.speed = speed;
    s.peak = 3750;
    return s;
}

class CWMorseCodeTest : public testing::Test
{
protected:
    RandomGenerator m_random;
    StationPhases m_phases; // one station's tone and buzz, from 0 in every test
};

TEST_F(CWMorseCodeTest, UnitLengthFollowsTheSpeed)
{
    // The unit is 52920 / speed in whole frames, cut and not rounded: 25 wpm gives 2116.8, so
    // 2116.
    const struct
    {
        int speed;
        int unitFrames;
    } cases[] = {{15, 3528}, {20, 2646}, {25, 2116}, {30, 1764}, {1, 52920}, {7, 7560}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.speed);
        const CWMorseCode code("-", s6(c.speed));
        EXPECT_EQ(code.UnitFrames(), c.unitFrames);
        EXPECT_EQ(code.DashFrames(), 3 * c.unitFrames);
        // A lone dash takes 3 units of tone, 1 of silence and 2 of closing gap, hence 6; a stereo
        // frame of 16-bit values is 4 bytes.
        EXPECT_EQ(code.ByteLength(), 6 * c.unitFrames * 4);
    }
}

TEST_F(CWMorseCodeTest, UnitCountsOfCodes)
{
    // A dash counts 4 units, a space 5 and any other character 2, gaps included, and a code that
    // isn't empty gains 2 more at the end. So "-..-." is 4 + 2 + 2 + 4 + 2 + 2 = 16, an unknown
    // "x" is 2 + 2 = 4, and "" stays 0 with no closing gap.
    const struct
    {
        const char *code;
        int units;
    } cases[] = {
        {".-", 8}, {"-----", 22}, {" ", 7},       {"@", 4}, {"", 0},
        {"x", 4},  {"-..-.", 16}, {"..--..", 18}, {".", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(CWMorseCode::unitCount(c.code), c.units);
        const CWMorseCode code(c.code, s6(15));
        EXPECT_EQ(code.ByteLength(), c.units * 3528 * 4);
    }
}

TEST_F(CWMorseCodeTest, EveryTableCharacterFitsOneBlockAtFifteenWpm)
{
    for (const CWSenderCharacter &c : CWSenderTable::characters()) {
        const CWMorseCode code(c.code, s6(15));
        EXPECT_LE(code.ByteLength(), 22 * 3528 * 4) << c.display;
        EXPECT_EQ(build(c.code, s6(15), m_random, m_phases).size() * 2,
                  static_cast<std::size_t>(code.ByteLength()));
    }
}

TEST_F(CWMorseCodeTest, NoSpeedBuildsNothing)
{
    // The unit length divides by the speed, so zero has to be caught before that. The result of
    // build() is empty only if Build also sets bufferLength to 0.
    for (const int speed : {0, -5}) {
        CWBuildSettings s = s6(speed);
        const CWMorseCode code("-", s);
        EXPECT_EQ(code.ByteLength(), 0);
        EXPECT_TRUE(build("-", s, m_random, m_phases).empty());
    }
}

TEST_F(CWMorseCodeTest, CharacterTooLongForTheBlockIsCutToIt)
{
    // "0" at 1 wpm would take 22 × 52920 frames, far more than one block holds.
    std::vector<std::int16_t> block(1764000 / 2 + 64, 0x1234);
    WaveHeader header;
    header.data = reinterpret_cast<char *>(block.data());
    CWMorseCode code("-----", s6(1));
    // The full character would need 1164240 frames, or 4656960 bytes, against the 1764000 allowed
    // here. The vector is 64 values longer than that limit, and this tail must keep its 0x1234
    // fill.
    code.Build(header, 1764000, m_random, m_phases);
    EXPECT_EQ(header.bufferLength, 1764000u);
    for (std::size_t i = 1764000 / 2; i < block.size(); ++i)
        ASSERT_EQ(block[i], 0x1234) << i;
}

// Marks, silences and the closing gap in place, with the envelope, echo, chirp, staccato and
// buzz laws, against the law written out plainly, built twice.
TEST_F(CWMorseCodeTest, CharactersMatchTheReferenceLaw)
{
    // The peaks pick out cases of the envelope: 117 / 400 is 0, so the step is raised to 1, and
    // peak 0 must give plain silence. With 20000 at 15 wpm the left channel can hold the mark and
    // two echoes at once, a sum that may pass 16 bits and is then wrapped.
    const struct
    {
        const char *code;
        int speed;
        int peak;
        bool staccato, chirp, buzz;
    } cases[] = {
        {".-", 20, 3750, false, false, false},     {"-...", 25, 3750, false, false, false},
        {"-", 15, 3750, false, false, false}, // 10584-frame mark with echoes
        {"-----", 15, 20000, false, false, false}, {"-", 25, 7500, true, false, false},
        {".", 25, 3750, false, true, false},       {"--.-", 15, 10000, false, true, false},
        {".-", 20, 3750, false, false, true},      {"-", 15, 117, true, true, true},
        {"-", 20, 16000, false, false, false},     {"-", 20, 0, false, false, false},
        {" ", 20, 3750, false, false, false},      {"@", 20, 3750, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(c.speed) + " peak "
                     + std::to_string(c.peak));
        // New phases for each case, because character() starts its buzz at 0 unless told
        // otherwise.
        StationPhases fresh;
        CWBuildSettings s = s6(c.speed);
        s.peak = c.peak;
        s.pitch = 600;
        s.staccato = c.staccato;
        s.chirp = c.chirp;
        s.buzz = c.buzz;
        const CWReference::Mark m{c.peak, 600, c.staccato, c.chirp, c.buzz, true};
        // The second time the marks come from the table, and the buzz runs on.
        EXPECT_EQ(build(c.code, s, m_random, fresh), CWReference::character(c.code, c.speed, m));
        // Copied before the second build moves it on. Reading fresh.buzz inside the comparison
        // would depend on which argument is evaluated first.
        const double buzz = fresh.buzz;
        EXPECT_EQ(build(c.code, s, m_random, fresh),
                  CWReference::character(c.code, c.speed, m, buzz));
    }
}

TEST_F(CWMorseCodeTest, EnvelopeAtS6RisesIn417FramesAndFallsToZero)
{
    // A 25 wpm dash: 6348 frames.
    const std::vector<std::int16_t> v = build("-", s6(25), m_random, m_phases);
    int highest = 0;
    for (int i = 0; i < 6348; ++i)
        highest = std::max(highest, std::abs(static_cast<int>(v[2 * i])));
    // The step is 3750 / 400 = 9 and is added while the amplitude is below the peak: after 416
    // steps it is 3744, and one more takes it to 3753, slightly past the peak.
    EXPECT_LE(highest, 3753);
    EXPECT_GT(highest, 3700);
    // The first frames are still quiet; the release takes the last 416 frames, so the last
    // frame plays at two steps.
    for (int i = 0; i < 20; ++i)
        EXPECT_LE(std::abs(v[2 * i]), 9 * i) << i;
    // The release starts at 6348 - 416 with 3753 and loses 9 a frame, so the last frame has 3753 -
    // 415 × 9 = 18. The bound gives the same 9 × 2 there.
    for (int i = 6348 - 40; i < 6348; ++i)
        EXPECT_LE(std::abs(v[2 * i]), 9 * (6348 - i + 1)) << i;
    // One unit of silence after the dash and the closing gap.
    for (std::size_t i = 2 * 6348; i < v.size(); ++i)
        ASSERT_EQ(v[i], 0) << i;
}

TEST_F(CWMorseCodeTest, MarksOfTenThousandFramesOrFewerHaveNoEchoes)
{
    // 25 wpm dash 6348 frames, 15 wpm dot 3528 frames: both channels equal the bare mark.
    const struct
    {
        const char *code;
        int speed;
    } cases[] = {{"-", 25}, {".", 15}, {"-", 20}};
    // Echoes need i < n - 10000, which no frame meets in these marks; the longest is the 20 wpm
    // dash with 7938 frames. Switching echoes off in the reference must therefore change nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        CWReference::Mark bare;
        bare.echoes = false;
        EXPECT_EQ(build(c.code, s6(c.speed), m_random, m_phases),
                  CWReference::character(c.code, c.speed, bare));
    }
}

TEST_F(CWMorseCodeTest, LongMarksEchoOnlyTheirFirstFrames)
{
    // A 15 wpm dash is 10584 frames: its first 584 frames echo.
    const std::vector<std::int16_t> withEchoes = build("-", s6(15), m_random, m_phases);
    CWReference::Mark bare;
    bare.echoes = false;
    const std::vector<std::int16_t> plain = CWReference::character("-", 15, bare);
    ASSERT_EQ(withEchoes.size(), plain.size());
    bool leftDiffers = false;
    // The left channel gets its first echo after 501 frames, the right one only after 1101. Until
    // then each must equal the bare mark.
    for (int k = 0; k < 1101; ++k) {
        ASSERT_EQ(withEchoes[2 * k + 1], plain[2 * k + 1]) << "right channel, frame " << k;
        if (k < 501) {
            ASSERT_EQ(withEchoes[2 * k], plain[2 * k]) << k;
        }
        // One differing frame is enough. An echo starts with amplitude 0, so frame 501 itself
        // still equals the bare mark.
        leftDiffers = leftDiffers || withEchoes[2 * k] != plain[2 * k];
    }
    EXPECT_TRUE(leftDiffers);
    // The last echo starts 3401 frames in and covers 584 frames.
    for (std::size_t k = 584 + 3401; k < plain.size() / 2; ++k) {
        ASSERT_EQ(withEchoes[2 * k], plain[2 * k]) << k;
        ASSERT_EQ(withEchoes[2 * k + 1], plain[2 * k + 1]) << k;
    }
}

TEST_F(CWMorseCodeTest, ChirpRisesSeventyFiveHertzOverADot)
{
    // A 25 wpm dot is 2116 frames: the pitch steps up by 1 Hz every 28 frames.
    EXPECT_EQ(2116 / 75, 28);
    // The last frame has index 2115, and 2115 / 28 is 75 in whole numbers, so the pitch ends at
    // 550 + 75 = 625 Hz.
    EXPECT_EQ(2115 / (2116 / 75), 75);
    CWBuildSettings s = s6(25);
    s.chirp = true;
    const std::vector<std::int16_t> chirped = build(".", s, m_random, m_phases);
    CWReference::Mark m;
    m.chirp = true;
    EXPECT_EQ(chirped, CWReference::character(".", 25, m));
    EXPECT_NE(chirped, build(".", s6(25), m_random, m_phases));

    // The phase advance of the last frames is that of pitch + 75.
    const double twoPi = 2 * std::numbers::pi;
    double phase = 0.0;
    for (int i = 0; i < 2116; ++i) {
        phase += twoPi * (550 + i / 28) / 44100;
        if (phase > twoPi)
            phase -= twoPi;
    }
    double flat = 0.0;
    for (int i = 0; i < 2116; ++i) {
        flat += twoPi * 550 / 44100;
        if (flat > twoPi)
            flat -= twoPi;
    }
    // The steps add up to 28 × (0 + ... + 74) + 16 × 75 = 78900, which divided by 44100 puts the
    // chirped phase about 1.79 turns ahead. Wrapping leaves either 0.79 or 0.21 of a turn between
    // the two, both well above 0.1 radians.
    EXPECT_GT(std::abs(phase - flat), 0.1);
}

TEST_F(CWMorseCodeTest, StaccatoEndsTheToneAfterSevenTwelfths)
{
    CWBuildSettings s = s6(25);
    s.staccato = true;
    const std::vector<std::int16_t> v = build("-", s, m_random, m_phases);
    // Released from frame 7 × 6348 / 12 = 3703 in 417 steps of 9.
    bool soundsBefore = false;
    // Single values may be 0 where the sine crosses zero, so the test asks for some sound in the
    // range and not for sound in each frame.
    for (int i = 3000; i < 3703; ++i)
        soundsBefore = soundsBefore || v[2 * i] != 0;
    EXPECT_TRUE(soundsBefore);
    // The amplitude falls from 3753 by 9 a frame and is 0 from frame 3703 + 417 on; the check
    // starts one frame later.
    for (std::size_t i = 2 * (3703 + 418); i < v.size(); ++i)
        ASSERT_EQ(v[i], 0) << i / 2;
}

TEST_F(CWMorseCodeTest, BuzzPhaseRunsOnAcrossCharacters)
{
    CWBuildSettings s = s6(20);
    s.buzz = true;
    // Built only to move m_phases on; the samples are not needed.
    build(".", s, m_random, m_phases);
    double expected = 0.0;
    // The phase advances during the mark alone: 2646 steps for the dot, none for the 3 units of
    // silence after it.
    for (int i = 0; i < 2646; ++i) {
        expected += 0.0035618964326414888;
        if (expected > 2 * std::numbers::pi)
            expected -= 2 * std::numbers::pi;
    }
    EXPECT_DOUBLE_EQ(m_phases.buzz, expected);
    // The next character starts from there.
    CWReference::Mark m;
    m.buzz = true;
    EXPECT_EQ(build(".", s, m_random, m_phases), CWReference::character(".", 20, m, expected));
    // Without buzz the phase stays.
    const double kept = m_phases.buzz;
    build(".", s6(20), m_random, m_phases);
    EXPECT_EQ(m_phases.buzz, kept);
}

class CWNoiseTest : public CWMorseCodeTest, public testing::WithParamInterface<int>
{
};

// The background holds centre - 64 r for 8 frames, r drawn below 25 × level.
TEST_P(CWNoiseTest, NoiseTakesSteppedValuesEveryEightFrames)
{
    const int level = GetParam();
    CWBuildSettings s = s6(15);
    s.noise = level;
    m_random.seed(20240601);
    const std::vector<std::int16_t> v
        = build(" ", s, m_random, m_phases); // 7 units of silence over noise

    // The same seed lets the loop repeat the builder's draws. This works only while the builder
    // takes exactly one draw per 8 frames and no other.
    m_random.seed(20240601);
    std::set<int> seen;
    const int frames = static_cast<int>(v.size() / 2);
    ASSERT_EQ(frames, 7 * 3528);
    int held = 0;
    for (int k = 0; k < frames; ++k) {
        if (k % 8 == 0)
            held = level * 800 - 64 * m_random.below(25 * level);
        ASSERT_EQ(v[2 * k], held) << k;
        ASSERT_EQ(v[2 * k + 1], held) << k;
        seen.insert(held);
    }
    // 24696 frames give 3087 draws, from at most 225 values at level 9, so both ends of the range
    // are expected to turn up. At level 5 they are 4000 and 4000 - 64 × 124 = -3936.
    EXPECT_EQ(*seen.rbegin(), level * 800);
    EXPECT_EQ(*seen.begin(), level * 800 - 64 * (25 * level - 1));
    if (level == 1) {
        // 800, 736, ..., -736: all 25 values.
        EXPECT_EQ(seen.size(), 25u);
        EXPECT_EQ(*seen.begin(), -736);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, CWNoiseTest, testing::Values(1, 5, 9));

TEST_F(CWMorseCodeTest, NoiseLiesUnderTheMarks)
{
    CWBuildSettings s = s6(20);
    s.noise = 3;
    m_random.seed(7);
    const std::vector<std::int16_t> v = build(".", s, m_random, m_phases);
    // character() takes no generator, so the draws in the loop still start at the first one.
    m_random.seed(7);
    const std::vector<std::int16_t> mark = CWReference::character(".", 20, CWReference::Mark{});
    int held = 0;
    for (std::size_t k = 0; k < v.size() / 2; ++k) {
        if (k % 8 == 0)
            held = 2400 - 64 * m_random.below(75);
        ASSERT_EQ(v[2 * k], static_cast<std::int16_t>(held + mark[2 * k])) << k;
    }
}

TEST_F(CWMorseCodeTest, SteadyToneRunsOnAcrossCharacters)
{
    // "@" has no marks, only 4 units of silence, so the tone is heard alone. The peak from s6 has
    // to stay above 0 or the tone would be left out.
    CWBuildSettings s = s6(20);
    s.qrmToneAmplitude = 1000;
    s.qrmTonePitch = 575;
    std::vector<std::int16_t> both = build("@", s, m_random, m_phases);
    const std::vector<std::int16_t> second = build("@", s, m_random, m_phases);
    both.insert(both.end(), second.begin(), second.end());

    const double twoPi = 2 * std::numbers::pi;
    double phase = 0.0;
    for (std::size_t k = 0; k < both.size() / 2; ++k) {
        // The sine is taken before the phase moves, so the first value is 0, and the product is
        // cut towards zero. Rounding it or advancing first would break the exact match.
        const auto v = static_cast<std::int16_t>(static_cast<int>(std::sin(phase) * 1000));
        ASSERT_EQ(both[2 * k], v) << k;
        ASSERT_EQ(both[2 * k + 1], v) << k;
        phase += twoPi * 575 / 44100;
        if (phase > twoPi)
            phase -= twoPi;
    }
    EXPECT_DOUBLE_EQ(m_phases.carrier, phase);
}

TEST_F(CWMorseCodeTest, SteadyToneNeedsPeakAndAmplitude)
{
    CWBuildSettings silent = s6(20);
    silent.peak = 0;
    silent.qrmToneAmplitude = 1000;
    CWBuildSettings noTone = s6(20);
    for (const CWBuildSettings &s : {silent, noTone}) {
        for (const std::int16_t value : build("@", s, m_random, m_phases))
            ASSERT_EQ(value, 0);
        // A tone that isn't played must not move its phase either.
        EXPECT_EQ(m_phases.carrier, 0.0);
    }
}

} // namespace
