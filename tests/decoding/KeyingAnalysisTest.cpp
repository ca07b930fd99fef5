#include <gtest/gtest.h>

#include <algorithm>

#include "KeyedText.h"
#include "decoding/KeyingAnalysis.h"

// The figures of how a practice was keyed, from timelines of known timing.

namespace {

using KeyedText::Keying;

std::vector<DecodedCharacter> decodedCharacters(const KeyTimeline &timeline)
{
    TimelineDecoder decoder;
    for (const KeyTransition &t : timeline)
        decoder.feed(t);
    decoder.finish();
    return decoder.characters();
}

} // namespace

TEST(KeyingAnalysisTest, MachineTimingScoresFullMarksWithIdealProportions)
{
    for (const double wpm : {12.0, 30.0}) {
        SCOPED_TRACE(wpm);
        const KeyingAnalysis a = KeyingAnalysis::of(
            decodedCharacters(KeyedText::timeline("paris paris paris", Keying{.wpm = wpm})));
        EXPECT_NEAR(a.wpm, wpm, 1e-6);
        EXPECT_NEAR(a.characterWpm, wpm, 1e-6);
        EXPECT_NEAR(a.dahDitRatio, 3.0, 1e-6);
        EXPECT_NEAR(a.elementGapDits, 1.0, 1e-6);
        EXPECT_NEAR(a.characterGapDits, 3.0, 1e-6);
        EXPECT_NEAR(a.wordGapDits, 7.0, 1e-6);
        for (const double spread :
             {a.ditSpreadPercent, a.dahSpreadPercent, a.elementGapSpreadPercent,
              a.characterGapSpreadPercent, a.wordGapSpreadPercent})
            EXPECT_NEAR(spread, 0.0, 1e-3);
        EXPECT_EQ(a.timingScore, 100);
        EXPECT_TRUE(a.worstCharacters.empty());
        EXPECT_EQ(a.characterCount, 15);
        EXPECT_EQ(a.markDits.size(), 3u * 14);
        EXPECT_EQ(a.gapDits.size(), 3u * (9 + 4) + 2);
        EXPECT_NEAR(a.markDits[1], 3.0, 1e-6);
    }
}

TEST(KeyingAnalysisTest, TheScoreFollowsItsFormula)
{
    // Dahs of 2 dits are a third short. "paris team" has 20 marks (8 dahs), 11 element
    // gaps, 7 character gaps and a word gap, all ideal but the dahs: D = 8 / 3 / 39, and
    // the score 100 (1 - 2 D) = 86.
    const KeyingAnalysis light = KeyingAnalysis::of(
        decodedCharacters(KeyedText::timeline("paris team", Keying{.wpm = 20, .dahRatio = 2})));
    EXPECT_NEAR(light.dahDitRatio, 2.0, 1e-6);
    EXPECT_EQ(light.timingScore, 86);
    // By the share of dahs among a character's marks and gaps: t 1/3, m 2/9, a 1/9; p
    // (2/21) and r (1/15) stay below the line of a tenth, e and the rest are ideal.
    EXPECT_EQ(light.worstCharacters, (std::vector<QString>{"t", "m", "a"}));

    // Slow spacing is long gaps: at three times the character and word gaps.
    const KeyingAnalysis slow = KeyingAnalysis::of(
        decodedCharacters(KeyedText::timeline("paris paris", Keying{.wpm = 20, .gapStretch = 3})));
    EXPECT_NEAR(slow.characterGapDits, 9.0, 1e-6);
    EXPECT_NEAR(slow.wordGapDits, 21.0, 1e-6);
    // 93 ideal units sent in the time of 155.
    EXPECT_NEAR(slow.wpm, 20.0 * 93 / 155, 1e-6);
    EXPECT_NEAR(slow.characterWpm, 20.0, 1e-6);
    // Nine gaps of 55 are off by 100 % or more, the rest ideal.
    EXPECT_EQ(slow.timingScore, 67);
}

TEST(KeyingAnalysisTest, AHandsSpreadShowsInTheSpreadsAndTheScore)
{
    const KeyingAnalysis hand = KeyingAnalysis::of(decodedCharacters(KeyedText::timeline(
        KeyedText::randomGroups(40, 9), Keying{.wpm = 20, .spread = 0.2, .seed = 9})));
    // Even spread over +-20 % has a coefficient of variation of 0.2 / sqrt(3), 11.5 %.
    for (const double spread : {hand.ditSpreadPercent, hand.dahSpreadPercent,
                                hand.elementGapSpreadPercent, hand.characterGapSpreadPercent})
        EXPECT_NEAR(spread, 11.5, 2.5);
    EXPECT_NEAR(hand.dahDitRatio, 3.0, 0.1);
    // The mean deviation is near 0.1: a score near 80.
    EXPECT_NEAR(hand.timingScore, 80, 5);
    EXPECT_EQ(hand.worstCharacters.size(), 5u);
}

TEST(KeyingAnalysisTest, NothingDecodedGivesNoFigures)
{
    const KeyingAnalysis none = KeyingAnalysis::of({});
    EXPECT_EQ(none.characterCount, 0);
    EXPECT_EQ(none.wpm, 0.0);
    EXPECT_EQ(none.timingScore, 0);
}
