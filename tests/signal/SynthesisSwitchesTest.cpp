#include <gtest/gtest.h>

#include "signal/MorseCode.h"
#include "signal/SignalConditions.h"
#include "signal/SynthesisSwitches.h"

namespace {

class SynthesisSwitchesTest : public ::testing::Test
{
protected:
    void SetUp() override { resetSwitches(); }
    void TearDown() override { resetSwitches(); }

    static void resetSwitches()
    {
        MorseCode::SetStraightKey(false);
        MorseCode::SetFistQuality(0);
        MorseCode::SetVariableWeight(false);
        MorseCode::SetChirp(false);
    }
};

TEST_F(SynthesisSwitchesTest, StraightKeyAndChirpAreHandedOverForEveryCharacterOnly)
{
    SignalControls c;
    c.straightKey = true;
    c.chirp = true;
    c.variableWeight = true;
    c.fistQuality = 1;
    SynthesisSwitches::handOverForCharacter(c);
    EXPECT_TRUE(MorseCode::straightKey());
    EXPECT_TRUE(MorseCode::chirp());
    EXPECT_FALSE(MorseCode::variableWeight());
    EXPECT_EQ(MorseCode::fistQuality(), 0);
    c.straightKey = false; // unticked between two characters
    SynthesisSwitches::handOverForCharacter(c);
    EXPECT_FALSE(MorseCode::straightKey());
    EXPECT_TRUE(MorseCode::chirp());
    c.chirp = false;
    SynthesisSwitches::handOverForCharacter(c);
    EXPECT_FALSE(MorseCode::chirp());
}

TEST_F(SynthesisSwitchesTest, WeightAndFistAreHandedOverAtSessionBegin)
{
    SignalControls c;
    c.variableWeight = true;
    c.fistQuality = 1;
    c.straightKey = true;
    c.chirp = true;
    SynthesisSwitches::handOverAtSessionBegin(c);
    EXPECT_TRUE(MorseCode::variableWeight());
    EXPECT_EQ(MorseCode::fistQuality(), 1);
    EXPECT_FALSE(MorseCode::straightKey());
    EXPECT_FALSE(MorseCode::chirp());
}

TEST_F(SynthesisSwitchesTest, WeightingBoxActsOnlyOnceALessonSetExists)
{
    SynthesisSwitches::WeightingCheckBoxClick(true, false);
    EXPECT_FALSE(MorseCode::variableWeight());
    SynthesisSwitches::WeightingCheckBoxClick(true, true);
    EXPECT_TRUE(MorseCode::variableWeight());
    SynthesisSwitches::WeightingCheckBoxClick(false, false); // waits for session begin
    EXPECT_TRUE(MorseCode::variableWeight());
    SynthesisSwitches::WeightingCheckBoxClick(false, true);
    EXPECT_FALSE(MorseCode::variableWeight());
}

// The spacing handed to the synthesis decides how long a character lasts.
TEST(CharacterSpacingLengthTest, WordsModeStretchesOnlyTheWordGap)
{
    struct Case
    {
        MorseCharacter character;
        bool randomGroups;
        int effectiveMode;
        int units;
    };
    const Case cases[] = {
        {{" ", " "}, false, 0, 14}, // word gap: seven units, twice over
        {{"e", "."}, false, 0, 4}, // letters at full spacing
        {{" ", " "}, false, 1, 14},
        {{"e", "."}, false, 1, 8}, // "Characters": every character stretched
        {{"e", "."}, true, 0, 8}, // random groups: every character stretched
        {{"a", ".-"}, false, 0, 8},
        {{"a", ".-"}, true, 0, 16},
    };
    SignalControls c = {};
    c.speed = loadSpeedState(1, 4); // 20 wpm at factor 500
    ASSERT_EQ(c.speed.spacing, 500);
    for (const Case &k : cases) {
        const int spacing
            = CharacterSpacing(k.character.code == " " ? 0 : 5, c, k.randomGroups, k.effectiveMode);
        const MorseCode code(k.character, c.speed.charSpeed, 650, spacing);
        ASSERT_EQ(code.unit(), 5292);
        EXPECT_EQ(code.length(), k.units * code.unit())
            << "'" << k.character.code << "' groups " << k.randomGroups << " mode "
            << k.effectiveMode;
    }
}

} // namespace
