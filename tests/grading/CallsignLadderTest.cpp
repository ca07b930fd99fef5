/*
 * Checks the scoring, answer matching and run state of the callsign ladder, and the ranking of
 * stored runs. The first two tests call the free functions directly with tables of cases. The next
 * two drive a CallsignLadder through its calls in order, where each answer is scored at the
 * current speed and then sets the speed of the next call, so the order of statements matters. The
 * last one builds bare results by hand and ranks them.
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "grading/CallsignLadder.h"

namespace {

TEST(CallsignLadder, PointsGrowWithTheSquareOfTheSpeedAndTheLength)
{
    // Points are speed squared times length over 100: 20 wpm and 5 characters give 400 × 5 / 100 =
    // 20. A replay halves them, and a wrong copy earns nothing whether replayed or not.
    const struct
    {
        int wpm, length;
        bool replayed, right;
        double points;
    } cases[] = {
        {20, 5, false, true, 20.0}, {40, 5, false, true, 80.0}, {20, 7, false, true, 28.0},
        {20, 5, true, true, 10.0},  {25, 3, false, false, 0.0}, {30, 6, true, false, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ladderPoints(c.wpm, c.length, c.replayed, c.right), c.points)
            << c.wpm << " wpm, " << c.length << " characters";
}

TEST(CallsignLadder, ACopyIsRightInEitherCaseWithBlanksAroundIt)
{
    // Case and outer blanks are forgiven, but a blank inside does not stand for the slash, and a
    // missing or extra character makes the copy wrong.
    const struct
    {
        const char *typed;
        bool right;
    } cases[] = {{"G4AB/P", true},  {"g4ab/p", true},   {"  G4AB/P ", true}, {"G4AB", false},
                 {"G4AB P", false}, {"G4AB/PP", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(ladderCopyRight(QStringLiteral("G4AB/P"), QString::fromLatin1(c.typed)), c.right)
            << c.typed;
}

TEST(CallsignLadder, RightAndWrongAnswersMoveTheSpeedAndAReplayHalvesTheCall)
{
    CallsignLadder ladder({"K1ABC", "DL2XY", "G4AB/P", "F/K1AB"}, 20);
    EXPECT_EQ(ladder.currentCall(), "K1ABC");
    EXPECT_TRUE(ladder.answer(" k1abc").right);
    EXPECT_EQ(ladder.currentWpm(), 22);
    // The answer carries the speed its call was sent at, 22, while the ladder has already stepped
    // down to 20 for the next call.
    const LadderAnswer wrong = ladder.answer("DL2XV");
    EXPECT_FALSE(wrong.right);
    EXPECT_EQ(wrong.wpm, 22);
    EXPECT_EQ(ladder.currentWpm(), 20);
    EXPECT_TRUE(ladder.replay());
    EXPECT_FALSE(ladder.replay()) << "one replay a call";
    const LadderAnswer replayed = ladder.answer("G4AB/P");
    EXPECT_TRUE(replayed.replayed);
    EXPECT_DOUBLE_EQ(replayed.points, 12.0); // 20² × 6 / 100, halved
    EXPECT_FALSE(ladder.replayed()) << "the next call has its own replay";
    const LadderAnswer last = ladder.answer("F/K1AB");
    EXPECT_DOUBLE_EQ(last.points, 22.0 * 22.0 * 6.0 / 100.0);
    EXPECT_TRUE(ladder.finished());
    EXPECT_FALSE(ladder.replay());
    // An answer after the end gives a default value and leaves the totals checked below unchanged.
    EXPECT_EQ(ladder.answer("X"), LadderAnswer{});

    EXPECT_DOUBLE_EQ(ladder.score(), 20.0 + 0.0 + 12.0 + 29.04);
    // The last right answer does not raise the top speed to 24, as no call was sent at it. The
    // average is (20 + 22 + 20 + 22) / 4 = 21.
    EXPECT_EQ(ladder.topWpm(), 22);
    EXPECT_DOUBLE_EQ(ladder.averageWpm(), 21.0);
    ASSERT_EQ(ladder.missed().size(), 1U);
    EXPECT_EQ(ladder.missed()[0].typed, "DL2XV");

    const QDateTime at(QDate(2027, 1, 3), QTime(7, 0), Qt::UTC);
    const PracticeResult result = ladder.result(at);
    EXPECT_EQ(result.kind, "callsign ladder");
    EXPECT_EQ(result.recordedAt, at);
    EXPECT_EQ(result.wpm, 22);
    EXPECT_DOUBLE_EQ(result.score, ladder.score());
    EXPECT_EQ(
        result.details,
        (QJsonObject{{"average wpm", 21.0}, {"start wpm", 20}, {"calls", 4}, {"completed", true}}));
    ASSERT_EQ(result.items.size(), 4U);
    EXPECT_EQ(result.items[1], (PracticeItem{"DL2XY", "DL2XV", std::nullopt, false, 0.0}));
    EXPECT_DOUBLE_EQ(result.items[2].value, 12.0);
}

TEST(CallsignLadder, TheSpeedStaysWithinItsLimits)
{
    // The range is 5 to 80 wpm. A start of 1 is first raised to 5, so a right answer gives 7;
    // limiting only after the step would give 5.
    const struct
    {
        int start;
        bool right;
        int first, second;
    } cases[] = {
        {79, true, 80, 80},
        {6, false, 5, 5},
        {100, true, 80, 80},
        {1, true, 7, 9},
    };
    for (const auto &c : cases) {
        // Three calls keep the run unfinished after two answers.
        CallsignLadder ladder({"K1A", "K2B", "K3C"}, c.start);
        const QString typed = c.right ? QStringLiteral("K1A") : QStringLiteral("?");
        ladder.answer(typed);
        EXPECT_EQ(ladder.currentWpm(), c.first) << c.start;
        ladder.answer(c.right ? QStringLiteral("K2B") : typed);
        EXPECT_EQ(ladder.currentWpm(), c.second) << c.start;
    }
}

TEST(CallsignLadder, TheTopListHoldsTheBestCompleteRunsOnly)
{
    const auto run = [](double score, bool completed, const char *kind = "callsign ladder") {
        PracticeResult r;
        r.kind = QString::fromLatin1(kind);
        r.score = score;
        r.details = QJsonObject{{"completed", completed}};
        return r;
    };
    // Four runs qualify: 900 is incomplete and 500 is of another kind. Equal scores each keep
    // their place.
    const std::vector<PracticeResult> results{
        run(50, true), run(900, false), run(70, true), run(500, true, "proficiency test"),
        run(70, true), run(60, true),
    };
    const std::vector<PracticeResult> top = ladderTopList(results, 3);
    ASSERT_EQ(top.size(), 3U);
    EXPECT_EQ(top[0].score, 70);
    EXPECT_EQ(top[1].score, 70);
    EXPECT_EQ(top[2].score, 60);
    EXPECT_EQ(ladderTopList(results, 10).size(), 4U);
    EXPECT_TRUE(ladderTopList(results, 0).empty());
}

} // namespace
