/*
 * Tests the rules that tie character speed, effective speed and the offer of speed dither
 * together. The change functions take a SpeedState and return the new one inside a result, which
 * also reports side effects such as a run mode change. A caller therefore has to carry the
 * returned state into its next call, as the sequence test does. The later tests cover loading
 * stored indexes and the speeds of standard timing.
 */
#include <gtest/gtest.h>

#include "signal/SignalConditions.h"
#include "signal/SpeedSelection.h"

namespace {

using Labels = std::array<QString, SpeedSelection::kEffectiveSpeedCount>;

TEST(EffectiveSpeedLabelsTest, ShowTheTruncatedSpeedOfEveryFactor)
{
    struct Case
    {
        int wpm;
        Labels labels;
    };
    // Item i stands for (1000 - 125 * i) / 1000 of the character speed, with the fraction cut off.
    // At 20 wpm item 1 is 17.5 and shows 17; at 15 wpm the last item is 1.875 and shows 1.
    const Case cases[] = {
        {20, {"20", "17", "15", "12", "10", "7", "5", "2"}},
        {15, {"15", "13", "11", "9", "7", "5", "3", "1"}},
        {25, {"25", "21", "18", "15", "12", "9", "6", "3"}},
        {80, {"80", "70", "60", "50", "40", "30", "20", "10"}},
    };
    for (const Case &k : cases)
        EXPECT_EQ(effectiveSpeedLabels(k.wpm), k.labels) << k.wpm << " wpm";
}

struct CharacterSpeedCase
{
    int effectiveBefore;
    int newIndex;
    bool windowShown;
    int charSpeed;
    bool speedStepEnabled;
    bool effectiveClickRan;
    bool runModeChange;
};

class RadioGroup1ClickTest : public ::testing::TestWithParam<CharacterSpeedCase>
{
};

TEST_P(RadioGroup1ClickTest, SetsCharSpeedAndReturnsToFullEffectiveSpeed)
{
    const CharacterSpeedCase &k = GetParam();
    SpeedState before;
    // Starts from an index and speed that no row selects, so a change that left the old values in
    // place would fail.
    before.charSpeedIndex = 5;
    before.charSpeed = 40;
    before.effectiveIndex = k.effectiveBefore;
    before.spacing = SpeedSelection::kFactors[k.effectiveBefore];
    const CharacterSpeedChange change = changeCharacterSpeed(before, k.newIndex, k.windowShown);
    EXPECT_EQ(change.state.charSpeedIndex, k.newIndex);
    EXPECT_EQ(change.state.charSpeed, k.charSpeed);
    EXPECT_EQ(change.state.effectiveIndex, 0);
    EXPECT_EQ(change.state.spacing, 1000);
    EXPECT_EQ(change.state.speedStepEnabled, k.speedStepEnabled);
    EXPECT_EQ(change.effectiveClickRan, k.effectiveClickRan);
    EXPECT_EQ(change.runModeChange, k.runModeChange);
    EXPECT_EQ(change.effectiveLabels, effectiveSpeedLabels(k.charSpeed));
}

// Three rules produce the flags. Dither is offered when the new index is above 0. The effective
// speed click runs when the old effective index was not already 0. The run mode changes when that
// click runs while the window is shown, so the last row has the click but no run mode change.
INSTANTIATE_TEST_SUITE_P(
    Cases, RadioGroup1ClickTest,
    ::testing::Values(
        // 15 wpm never offers speed dither.
        CharacterSpeedCase{0, 0, true, 15, false, false, false},
        CharacterSpeedCase{3, 0, true, 15, false, true, true},
        // 20 wpm and up at full effective speed offer it.
        CharacterSpeedCase{0, 1, true, 20, true, false, false},
        CharacterSpeedCase{0, 13, false, 80, true, false, false},
        // From a slower effective speed the selection returns to full and its click runs.
        CharacterSpeedCase{4, 2, true, 25, true, true, true},
        CharacterSpeedCase{7, 2, false, 25, true, true, false}));

TEST(CodeSpeedRadioGroupClickTest, SetsSpacingAndOffersSpeedDitherOnlyAtFull)
{
    for (const int charIndex : {0, 1, 6}) {
        for (int item = 0; item < SpeedSelection::kEffectiveSpeedCount; ++item) {
            SpeedState before;
            before.charSpeedIndex = charIndex;
            before.charSpeed = SpeedSelection::charSpeedForIndex(charIndex);
            // Set even for index 0, where dither isn't available, so the function has to work the
            // flag out again and can't just pass it on.
            before.speedStepEnabled = true;
            for (const bool shown : {false, true}) {
                const EffectiveSpeedChange change = changeEffectiveSpeed(before, item, shown);
                EXPECT_EQ(change.state.spacing, SpeedSelection::kFactors[item]);
                EXPECT_EQ(change.state.effectiveIndex, item);
                EXPECT_EQ(change.state.speedStepEnabled, item == 0 && charIndex > 0)
                    << "speed index " << charIndex << " item " << item;
                EXPECT_EQ(change.state.charSpeed, before.charSpeed);
                // Unlike a character speed change, this reports a run mode change whenever the
                // window is shown, for item 0 as well.
                EXPECT_EQ(change.runModeChange, shown);
            }
        }
    }
}

TEST(SpeedSelectionTest, SequenceOfChoicesKeepsTheAvailabilityRule)
{
    // Each step feeds on the state returned by the one before, so a field left stale by one change
    // would show up in a later check.
    SpeedState s = loadSpeedState(0, 0);
    EXPECT_EQ(s.charSpeed, 15);
    EXPECT_FALSE(s.speedStepEnabled); // 15 wpm
    s = changeCharacterSpeed(s, 1, true).state;
    EXPECT_EQ(s.charSpeed, 20);
    EXPECT_TRUE(s.speedStepEnabled); // 20 wpm at "Full"
    s = changeEffectiveSpeed(s, 2, true).state;
    EXPECT_EQ(s.spacing, 750);
    EXPECT_FALSE(s.speedStepEnabled); // 3/4 takes it away
    s = changeCharacterSpeed(s, 3, true).state;
    EXPECT_EQ(s.effectiveIndex, 0); // a new character speed resets to full
    EXPECT_EQ(s.spacing, 1000);
    EXPECT_TRUE(s.speedStepEnabled);
}

TEST(LoadSpeedStateTest, ReachesTheStateOfWindowCreation)
{
    struct Case
    {
        int speed, delay;
        int charSpeedIndex, charSpeed, effectiveIndex, spacing;
        bool speedStepEnabled;
    };
    // Both stored numbers are clamped before use: speed to 0..13 and delay to 0..7. So 99 and 12
    // give 80 wpm with a spacing of 125, and negative values give the first items.
    const Case cases[] = {
        {2, 0, 2, 25, 0, 1000, true}, // the defaults
        {2, 4, 2, 25, 4, 500, false}, // half effective speed
        {0, 0, 0, 15, 0, 1000, false}, // 15 wpm
        {99, 12, 13, 80, 7, 125, false}, // clamped to the last items
        {-4, -1, 0, 15, 0, 1000, false},
    };
    for (const Case &k : cases) {
        const SpeedState s = loadSpeedState(k.speed, k.delay);
        EXPECT_EQ(s.charSpeedIndex, k.charSpeedIndex) << k.speed << "/" << k.delay;
        EXPECT_EQ(s.charSpeed, k.charSpeed);
        EXPECT_EQ(s.effectiveIndex, k.effectiveIndex);
        EXPECT_EQ(s.spacing, k.spacing);
        EXPECT_EQ(s.speedStepEnabled, k.speedStepEnabled);
    }
}

} // namespace

TEST(StandardEffectiveSpeedTest, ItemsGiveTheSpeedTheyShow)
{
    const struct
    {
        int charSpeed;
        std::array<const char *, 8> labels;
    } cases[] = {
        // As the classic labels, but never below 2 wpm, and now the speed that is played.
        {25, {"25", "21", "18", "15", "12", "9", "6", "3"}},
        {20, {"20", "17", "15", "12", "10", "7", "5", "2"}},
        {15, {"15", "13", "11", "9", "7", "5", "3", "2"}},
        {80, {"80", "70", "60", "50", "40", "30", "20", "10"}},
    };
    for (const auto &c : cases) {
        const auto standard = effectiveSpeedLabels(c.charSpeed, Timing::Standard);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(standard[i], QLatin1String(c.labels[i])) << c.charSpeed << " item " << i;
            // Compares the number with its label, so the two functions can't drift apart in
            // rounding or in the lower limit.
            EXPECT_EQ(standardEffectiveSpeed(c.charSpeed, i), standard[i].toInt());
        }
        // Leaving out the timing argument has to mean classic timing, which the label test above
        // relies on.
        EXPECT_EQ(effectiveSpeedLabels(c.charSpeed, Timing::Classic),
                  effectiveSpeedLabels(c.charSpeed));
    }
}

TEST(StandardEffectiveSpeedTest, TheNextCharacterNeverRunsSlowerThanItsOwnSpeed)
{
    SignalControls controls;
    controls.speed = loadSpeedState(2, 0); // 25 wpm, full
    // With speed dither at full effective speed the effective speed follows the character.
    EXPECT_EQ(characterEffectiveSpeed(controls, 25), 25);
    // A character slowed to 17 wpm gets 17 here, not the selected 25.
    EXPECT_EQ(characterEffectiveSpeed(controls, 17), 17);
    // Item 3 is 25 * 0.625 = 15.625, cut to 15.
    controls.speed = loadSpeedState(2, 3); // 25 wpm, item "15"
    EXPECT_EQ(characterEffectiveSpeed(controls, 25), 15);
    controls.speed = loadSpeedState(0, 7); // 15 wpm, slowest item
    EXPECT_EQ(characterEffectiveSpeed(controls, 15), 2);
}
