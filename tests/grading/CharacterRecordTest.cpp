#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "grading/CharacterHistory.h"
#include "grading/GradedSession.h"
#include "grading/LessonWeights.h"
#include "grading/RecognitionTimes.h"
#include "morse/CharacterList.h"
#include "session/ActiveLessonSet.h"
#include "session/LessonSelection.h"
#include "session/TypedCopy.h"
#include "settings/SettingsStore.h"
#include "signal/SignalControls.h"
#include "util/RandomGenerator.h"

namespace {

GradedSession graded(const char *sent, const char *copy)
{
    return makeGradedSession(gradeCopy(QByteArray(sent), QByteArray(copy)), QDateTime(),
                             SessionKind::RandomGroups, 3, 20, 20, 5);
}

TEST(TypedCopyTest, EditsKeepEveryCharactersTime)
{
    TypedCopy copy;
    copy.setText("k", 100);
    copy.setText("km", 250);
    copy.setText("kmx", 400);
    copy.setText("km", 500); // backspace
    copy.setText("km r", 900);
    copy.setText("kXm r", 1000); // typed in the middle
    EXPECT_EQ(copy.text(), QString("kXm r"));
    EXPECT_EQ(copy.keyTimes(), (std::vector<std::int64_t>{100, 1000, 250, 900, 900}));
    copy.setText("kXm rr", 1200); // the same letter again at the end
    EXPECT_EQ(copy.keyTimes().back(), 1200);
    copy.setText("", 1300);
    EXPECT_TRUE(copy.keyTimes().empty());
}

TEST(RecognitionTimesTest, TimeFromTheEndOfTheSoundToTheKeystrokeOfEveryRightCharacter)
{
    // k m r, gap, m k s as the buffers came back, each with the end of its sound.
    const std::vector<SoundEnd> sent{{"K", 1000}, {"M", 1600}, {"R", 2200}, {" ", 2500},
                                     {"M", 3100}, {"K", 3700}, {"S", 4300}};
    TypedCopy typed;
    QString text;
    // k late by 300 ms, m by 500, r copied wrong as "x", then "m" typed before its sound had
    // ended (counts 0), k missed, and s by 1000 ms.
    for (const auto &[c, at] : std::vector<std::pair<QString, std::int64_t>>{
             {"k", 1300}, {"m", 2100}, {"x", 2600}, {" ", 2700}, {"m", 3000}, {"s", 5300}}) {
        text += c;
        typed.setText(text, at);
    }
    EXPECT_EQ(measureRecognition(sent, typed),
              (std::vector<RecognitionTally>{{'k', 1, 300}, {'m', 2, 500}, {'s', 1, 1000}}));

    EXPECT_TRUE(measureRecognition(sent, TypedCopy{}).empty());
}

TEST(ConfusionTest, PairsPerSessionAndSummedMostFrequentFirst)
{
    const GradedSession a = graded("kmr kmr", "kmk kms");
    EXPECT_EQ(a.confusions, (std::vector<Confusion>{{'r', 'k', 1}, {'r', 's', 1}}));
    const GradedSession b = graded("mmm rrr", "nnm rrk");
    EXPECT_EQ(b.confusions, (std::vector<Confusion>{{'m', 'n', 2}, {'r', 'k', 1}}));
    EXPECT_EQ(confusionTotals({a, b}),
              (std::vector<Confusion>{{'m', 'n', 2}, {'r', 'k', 2}, {'r', 's', 1}}));
}

class WeakCharacterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_list.buildCharacterList(false, m_store);
    }

    /// The display text of entry i of a three-character lesson, as a copy would type it.
    QByteArray character(const ActiveLessonSet &set, int i) const
    {
        return QByteArray::fromStdString(set.at(i).display);
    }

    QTemporaryDir m_dir;
    SettingsStore m_store{m_dir.filePath("weights.ini")};
    CharacterList m_list;
};

TEST_F(WeakCharacterTest, WeightsFollowTheRecentErrorRatesAndTheDrawFollowsTheWeights)
{
    ActiveLessonSet set;
    set.buildActiveLessonSet(m_list, 4, m_store);
    ASSERT_EQ(set.size(), 5);
    const QByteArray a = character(set, 1);
    const QByteArray b = character(set, 2);
    const QByteArray c = character(set, 3);
    // The fourth character was never sent: not practised yet.

    std::vector<GradedSession> sessions;
    // Older than the latest ten: its errors no longer count.
    sessions.push_back(graded(a + a + a + a, b + b + b + b));
    // Ten sessions: a always right; b wrong 1 time in 4; c wrong every time.
    for (int i = 0; i < kRecentSessionCount; ++i)
        sessions.push_back(graded(a + b + b + " " + b + b + c,
                                  a + (i % 2 ? b + b + " " + b + a : a + b + " " + b + b) + b));
    const std::vector<int> weights = LessonWeights::forLessonSet(set, sessions);
    ASSERT_EQ(weights.size(), 5u);
    EXPECT_EQ(weights[0], 0);
    EXPECT_EQ(weights[1], LessonWeights::kFloor);
    EXPECT_EQ(weights[2], LessonWeights::kFloor + 250);
    EXPECT_EQ(weights[3], LessonWeights::kFloor + 1000);
    EXPECT_EQ(weights[4], LessonWeights::kMost);

    // Drawn in a random-group session, each character comes up in proportion to its weight:
    // 200 : 450 : 1200 : 1200 of 3050. With 300000 draws the standard error of a share stays
    // below 0.001; the uniform draw (0.25 each) or the weights without the floor (a never
    // drawn) miss by far more than the tolerance.
    m_store.EraseSection("Setup");
    RandomGenerator random;
    LessonSelection selection(m_list, m_store, random);
    selection.setLessonSize(4);
    selection.setFavourWeak(true);
    selection.setWeightSource([&sessions](const ActiveLessonSet &built) {
        return LessonWeights::forLessonSet(built, sessions);
    });
    selection.buildActiveLessonSet();
    random.seed(4242u);
    selection.startRandomGroups();
    SignalControls controls;
    std::vector<int> counts(5, 0);
    int drawn = 0;
    while (drawn < 300000) {
        const int p = selection.nextGroupCharacter(controls);
        if (p == 0)
            continue;
        ++counts[static_cast<std::size_t>(p)];
        ++drawn;
    }
    const double expected[] = {0, 200.0 / 3050, 450.0 / 3050, 1200.0 / 3050, 1200.0 / 3050};
    for (std::size_t p = 1; p < 5; ++p)
        EXPECT_NEAR(static_cast<double>(counts[p]) / drawn, expected[p], 0.006) << p;

    const QString tip
        = LessonWeights::describe(selection.activeLessonSet(), selection.characterWeights());
    EXPECT_TRUE(tip.contains(QString::fromLatin1(a).toUpper() + " 7%")) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QString::fromLatin1(c).toUpper() + " 39%")) << tip.toStdString();
    EXPECT_EQ(LessonWeights::describeCharacter(selection.characterWeights(), 2),
              "Drawn 15% of the time (weight 0.45)");
    EXPECT_EQ(LessonWeights::describeCharacter({}, 2), QString());
}

TEST_F(WeakCharacterTest, RecentFiguresTakeTheLatestSessionsWithTheirRecognitionTimes)
{
    GradedSession old = graded("kkkk", "mmmm");
    GradedSession timed = graded("kkmm", "kkmx");
    timed.recognition = {{'k', 2, 1000}, {'m', 1, 700}};
    const std::vector<RecentCharacter> recent = recentCharacters({old, timed}, 1);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].token, 'k');
    EXPECT_EQ(recent[0].accuracyPermille(), 1000);
    EXPECT_EQ(recent[0].meanRecognitionMs(), 500);
    EXPECT_EQ(recent[1].token, 'm');
    EXPECT_EQ(recent[1].accuracyPermille(), 500);
    EXPECT_EQ(recent[1].meanRecognitionMs(), 700);
    EXPECT_EQ(recentCharacters({old, timed}, 2)[0].accuracyPermille(), 334);
    EXPECT_EQ(recentCharacters({old}, 5)[0].meanRecognitionMs(), std::nullopt);
}

} // namespace
