/*
 * Checks when settings reach the effects that shape Morse code, and how long a character then
 * lasts. A SignalControls with mixed values is handed to a SynthesisSwitches per character or at
 * session begin, or the weighting box is passed on directly, and the tests read back effects to
 * see which fields moved and which kept their defaults. The last test builds a MorseCode with the
 * spacing chosen for a character and measures it in units.
 */
#include <gtest/gtest.h>

#include "signal/KeyingEffects.h"
#include "signal/MorseCode.h"
#include "signal/SignalConditions.h"
#include "signal/SynthesisSwitches.h"
#include "util/RandomGenerator.h"

namespace {

TEST(SynthesisSwitchesTest, StraightKeyAndChirpAreHandedOverForEveryCharacterOnly)
{
    SynthesisSwitches s;
    SignalControls c;
    c.straightKey = true;
    c.chirp = true;
    c.variableWeight = true;
    // Set although this route must leave fist and weight alone: a wrong hand-over would show as 30
    // percent instead of the default 20.
    c.fistQuality = 1;
    s.handOverForCharacter(c);
    EXPECT_TRUE(s.effects.straightKey);
    EXPECT_TRUE(s.effects.chirp);
    EXPECT_FALSE(s.effects.variableWeight);
    EXPECT_EQ(s.effects.fistPercent, 20);
    c.straightKey = false; // unticked between two characters
    s.handOverForCharacter(c);
    EXPECT_FALSE(s.effects.straightKey);
    EXPECT_TRUE(s.effects.chirp);
    c.chirp = false;
    s.handOverForCharacter(c);
    EXPECT_FALSE(s.effects.chirp);
}

TEST(SynthesisSwitchesTest, WeightAndFistAreHandedOverAtSessionBegin)
{
    SynthesisSwitches s;
    SignalControls c;
    c.variableWeight = true;
    c.fistQuality = 1;
    c.straightKey = true;
    c.chirp = true;
    s.handOverAtSessionBegin(c);
    EXPECT_TRUE(s.effects.variableWeight);
    EXPECT_EQ(s.effects.fistPercent, 30);
    EXPECT_FALSE(s.effects.straightKey);
    EXPECT_FALSE(s.effects.chirp);
    // Any quality but 1 is the good fist, and the next session takes the new one.
    for (const int quality : {0, 2, -1, 7}) {
        c.fistQuality = quality;
        s.handOverAtSessionBegin(c);
        EXPECT_EQ(s.effects.fistPercent, 20) << quality;
    }
}

TEST(SynthesisSwitchesTest, WeightingBoxActsOnlyOnceALessonSetExists)
{
    SynthesisSwitches s;
    s.setWeighting(true, false);
    EXPECT_FALSE(s.effects.variableWeight);
    s.setWeighting(true, true);
    EXPECT_TRUE(s.effects.variableWeight);
    s.setWeighting(false, false); // waits for session begin
    EXPECT_TRUE(s.effects.variableWeight);
    s.setWeighting(false, true);
    EXPECT_FALSE(s.effects.variableWeight);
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
    // At full spacing "a" takes 1 + 1 + 3 + 1 units and 2 more to fill the character gap, 8 in
    // all; stretched at factor 500 it doubles to 16, as the 7 units of a word gap become 14.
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
            = characterSpacing(k.character.code == " " ? 0 : 5, c, k.randomGroups, k.effectiveMode);
        RandomGenerator random;
        const MorseCode code(k.character, c.speed.charSpeed, 650, spacing, KeyingEffects{}, random);
        // Twice the 2646 frames a unit lasts at 20 wpm (44100 * 1.2 / 20), so the length below is
        // compared in units, not in frames.
        ASSERT_EQ(code.unit(), 5292);
        EXPECT_EQ(code.length(), k.units * code.unit())
            << "'" << k.character.code << "' groups " << k.randomGroups << " mode "
            << k.effectiveMode;
    }
}

} // namespace
