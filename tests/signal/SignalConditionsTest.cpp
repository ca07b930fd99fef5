/*
 * Pins down how a SignalControls, with the phases and random draws passed in beside it, becomes
 * the speed, pitch, spacing, level and noise of one character. Phases and draws are plain
 * arguments, so each expected value is exact. The single calculations come first, with tables of
 * edge cases, and the last test expects the same rules from the bundle that characterSignal
 * returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "signal/SignalConditions.h"

namespace {

constexpr double kPi = std::numbers::pi;

SignalControls controlsAtSignal(int signalIndex)
{
    SignalControls c;
    c.signalIndex = signalIndex;
    return c;
}

TEST(CharacterLevelTest, EverySignalItemWithoutFadingIsTruncated)
{
    // Each step is worth 12.5 and the fraction is cut off, not rounded: index 4 is 62.5 and gives
    // 62.
    const int expected[8] = {12, 25, 37, 50, 62, 75, 87, 100};
    for (int index = 0; index < 8; ++index) {
        FadingPhases phases;
        phases.fast = 3 * kPi / 2; // ignored while QSB is off
        EXPECT_EQ(characterLevel(controlsAtSignal(index), phases), expected[index])
            << "signal index " << index;
    }
}

struct FadingCase
{
    int signalIndex;
    int qsbType; // 0 shallow, 1 deep
    double phase;
    int level;
};

class CharacterLevelFadingTest : public ::testing::TestWithParam<FadingCase>
{
};

TEST_P(CharacterLevelFadingTest, FollowsTheChosenPhaseAndDepth)
{
    const FadingCase &f = GetParam();
    for (const int mode : {0, 1}) {
        SignalControls c = controlsAtSignal(f.signalIndex);
        c.qsb = true;
        c.qsbMode = mode;
        c.qsbType = f.qsbType;
        // The phase not chosen sits at the deepest point, so reading the wrong one shows.
        FadingPhases phases;
        phases.fast = mode == 0 ? f.phase : 3 * kPi / 2;
        phases.slow = mode == 1 ? f.phase : 3 * kPi / 2;
        EXPECT_EQ(characterLevel(c, phases), f.level) << "mode " << mode;
    }
}

// The levels fit a factor of 0.85 + 0.15 sin(phase) for shallow and 0.65 + 0.35 sin(phase) for
// deep fading. It applies before truncation: index 4 at phase 0 is 62.5 * 0.85 = 53.125, so 53,
// while starting from 62 would give 52.
INSTANTIATE_TEST_SUITE_P(
    Phases, CharacterLevelFadingTest,
    ::testing::Values(FadingCase{7, 0, 0.0, 85}, FadingCase{7, 1, 0.0, 65},
                      FadingCase{7, 0, kPi / 2, 100}, FadingCase{7, 1, kPi / 2, 100},
                      FadingCase{7, 0, kPi, 85}, FadingCase{7, 1, kPi, 65},
                      FadingCase{7, 0, 3 * kPi / 2, 70}, FadingCase{7, 1, 3 * kPi / 2, 30},
                      // 62.5 faded: 53.125, 40.625, 43.75 and 18.75 truncate.
                      FadingCase{4, 0, 0.0, 53}, FadingCase{4, 1, 0.0, 40},
                      FadingCase{4, 0, 3 * kPi / 2, 43}, FadingCase{4, 1, 3 * kPi / 2, 18},
                      FadingCase{0, 1, 3 * kPi / 2, 3}));

TEST(FadingPhasesTest, AdvanceByTheirStepsAndWrapPastTwoPi)
{
    FadingPhases phases;
    for (int i = 0; i < 125; ++i)
        phases.advanceOneTick();
    EXPECT_NEAR(phases.fast, 6.25, 1e-9); // not yet past 2 pi
    EXPECT_NEAR(phases.slow, 1.0, 1e-9);
    // Tick 126 takes the fast phase to 6.30. The wrap subtracts 2 pi instead of resetting to zero,
    // so about 0.017 is left over.
    phases.advanceOneTick();
    EXPECT_NEAR(phases.fast, 6.30 - 2 * kPi, 1e-9);
    for (int i = 0; i < 660; ++i)
        phases.advanceOneTick();
    // 786 slow steps are 6.288, just past 2 pi.
    EXPECT_NEAR(phases.slow, 786 * 0.008 - 2 * kPi, 1e-9);
    EXPECT_GE(phases.fast, 0.0);
    EXPECT_LE(phases.fast, 2 * kPi);
}

TEST(NoiseAmplitudeTest, StepsOf3200FromOffToS9)
{
    const int expected[5] = {0, 3200, 6400, 9600, 12800};
    for (int index = 0; index < 5; ++index) {
        SignalControls c;
        c.noiseIndex = index;
        EXPECT_EQ(noiseAmplitude(c), expected[index]);
    }
}

TEST(CharacterSpeedAndPitchTest, ApplyTheDitherValues)
{
    struct Case
    {
        int charSpeed, reduction, pitch, pitchDraw, wpm, hz;
    };
    // Speed is charSpeed less the reduction. Pitch moves by 25 less the draw, so draws 0 to 49
    // shift it by +25 to -24 Hz. The last row shows that dither may go below the lowest pitch
    // setting: 350 + 25 - 49 = 326.
    const Case cases[] = {
        {20, 0, 650, 25, 20, 650}, // no dither: exactly the chosen values
        {20, 5, 650, 0, 15, 675},    {25, 10, 650, 49, 15, 626},
        {80, 3, 1500, 25, 77, 1500}, {15, 0, 350, 49, 15, 326},
    };
    for (const Case &k : cases) {
        SignalControls c;
        c.speed.charSpeed = k.charSpeed;
        c.pitch = k.pitch;
        const DitherValues dither{k.reduction, k.pitchDraw};
        EXPECT_EQ(characterSpeed(c, dither), k.wpm);
        EXPECT_EQ(characterPitch(c, dither), k.hz);
    }
}

TEST(CharacterSpacingTest, RandomGroupsAndTextSessionsInBothModes)
{
    struct Case
    {
        int position;
        bool randomGroups;
        int effectiveMode;
        int spacing;
    };
    // The 1000 appears in one row alone: text, past position 0, in mode 0. The other rows keep the
    // 500 set below.
    const Case cases[] = {
        {0, true, 0, 500},
        {7, true, 0, 500},
        {0, true, 1, 500},
        {7, true, 1, 500},
        {0, false, 0, 500},
        {7, false, 0, 1000},
        {0, false, 1, 500},
        {7, false, 1, 500},
        // Any stored mode other than 0 counts as "Characters".
        {7, false, 5, 500},
    };
    SignalControls c;
    c.speed.spacing = 500;
    for (const Case &k : cases)
        EXPECT_EQ(characterSpacing(k.position, c, k.randomGroups, k.effectiveMode), k.spacing)
            << "position " << k.position << " groups " << k.randomGroups << " mode "
            << k.effectiveMode;
}

TEST(CharacterSignalTest, BundlesEveryValueOfOneCharacter)
{
    SignalControls c;
    c.speed.charSpeed = 30;
    c.speed.spacing = 750;
    c.pitch = 800;
    c.signalIndex = 2;
    c.noiseIndex = 4;
    c.straightKey = true;
    // The draw of 10 raises the pitch by 15, and the reduction of 4 leaves 26 wpm. Fading is off,
    // so the phases don't matter and index 2 gives 37.5, cut to 37.
    const CharacterSignal s = characterSignal(3, c, FadingPhases{}, DitherValues{4, 10}, false,
                                              static_cast<int>(EffectiveMode::Characters));
    EXPECT_EQ(s.wpm, 26);
    EXPECT_EQ(s.pitch, 815);
    EXPECT_EQ(s.spacing, 750);
    EXPECT_EQ(s.level, 37);
    EXPECT_EQ(s.noiseAmplitude, 12800);
    EXPECT_TRUE(s.straightKey);
}

} // namespace
