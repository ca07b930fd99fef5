/*
 * Checks that practice results written to a progress database come back equal, can be picked by
 * kind and cut to the latest, and that a layout 2 database is upgraded when it can be written and
 * left alone when it cannot. Raw SQL builds the older database; results then go in through a
 * ProgressRecord and are read through it or a second one on the same path. The id from
 * addPracticeResult has to be copied into the expected value before results are compared.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include "OldRecordFixture.h"
#include "grading/ProgressRecord.h"

namespace {

class PracticeResultRecordTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString dbPath() const { return m_dir.filePath("progress.sqlite"); }

    // Varies the fields with the day so that results cannot be mistaken for one another: day 2
    // gives wpm 22 and passed true, day 3 gives 23 and false. The 250 ms in the time make a store
    // that rounds to seconds fail the comparison.
    static PracticeResult result(const QString &kind, int day, double score)
    {
        PracticeResult r;
        r.recordedAt = QDateTime(QDate(2027, 1, day), QTime(9, 30, 15, 250), Qt::UTC);
        r.kind = kind;
        r.wpm = 20 + day;
        r.score = score;
        r.details = QJsonObject{{"passed", day % 2 == 0}, {"speeds", QJsonArray{18, 20, 22}}};
        // A time less the learner's own key-press time may be below zero; a callsign has no
        // time at all.
        r.items = {{"K", "K", 312, true, 0.0},
                   {"DL1ABC/P", "DL1ABD/P", std::nullopt, false, 0.0},
                   {"é", "e", -40, false, 12.5},
                   // Nothing typed at all.
                   {"M", QString(), 2500, false, 0.0}};
        return r;
    }

    // A record as the version before these results left it: layout 2 with one session.
    void writeLayoutTwoRecord() const
    {
        // Entry 2 of the array is skipped because it would set user_version to 1; the last
        // statement here sets 2. Entry 3 adds played_seconds and has to run before the inserts,
        // which give 15 values by position.
        runSql(
            dbPath(),
            {kLayoutOneWithTimePlayed[0], kLayoutOneWithTimePlayed[1], kLayoutOneWithTimePlayed[3],
             kLayoutOneWithTimePlayed[4], kLayoutOneWithTimePlayed[5], kLayoutOneWithTimePlayed[6],
             kLayoutOneWithTimePlayed[7], kLayoutOneWithTimePlayed[8], kLayoutOneWithTimePlayed[9],
             "CREATE TABLE confusions (session_id INTEGER NOT NULL, sent_character INTEGER"
             " NOT NULL, copied_character INTEGER NOT NULL, count INTEGER NOT NULL,"
             " PRIMARY KEY (session_id, sent_character, copied_character))",
             "CREATE TABLE recognition_times (session_id INTEGER NOT NULL, character"
             " INTEGER NOT NULL, count INTEGER NOT NULL, total_ms INTEGER NOT NULL,"
             " PRIMARY KEY (session_id, character))",
             "PRAGMA user_version = 2"});
    }

    QTemporaryDir m_dir;
};

TEST_F(PracticeResultRecordTest, ResultsComeBackAsStoredByKindAndLatestFirstCut)
{
    ProgressRecord record(dbPath());
    std::vector<PracticeResult> stored;
    for (int day = 1; day <= 4; ++day) {
        // Odd days are "send free" and even days "callsign ladder", so stored[1] and stored[3] are
        // the ladder results.
        PracticeResult r = result(day % 2 ? "send free" : "callsign ladder", day, day * 10.5);
        const std::optional<qint64> id = record.addPracticeResult(r);
        ASSERT_TRUE(id) << record.lastError().toStdString();
        r.id = *id;
        stored.push_back(r);
    }

    ProgressRecord reopened(dbPath());
    const auto all = reopened.practiceResults(QString());
    ASSERT_TRUE(all) << reopened.lastError().toStdString();
    EXPECT_EQ(*all, stored);

    const auto ladder = reopened.practiceResults("callsign ladder");
    ASSERT_TRUE(ladder);
    EXPECT_EQ(*ladder, (std::vector<PracticeResult>{stored[1], stored[3]}));

    // A limit of 1 keeps the later of days 1 and 3, which is stored[2]; counting from the oldest
    // would give stored[0].
    const auto latest = reopened.practiceResults("send free", 1);
    ASSERT_TRUE(latest);
    EXPECT_EQ(*latest, std::vector<PracticeResult>{stored[2]});
    EXPECT_TRUE(reopened.practiceResults("recognition drill")->empty());
}

TEST_F(PracticeResultRecordTest, AnOlderRecordIsUpgradedInPlaceKeepingItsSessions)
{
    writeLayoutTwoRecord();
    ProgressRecord record(dbPath());
    const auto before = record.sessions();
    ASSERT_TRUE(before) << record.lastError().toStdString();
    ASSERT_EQ(before->size(), 2u);
    EXPECT_EQ(userVersion(dbPath()), 3);

    ASSERT_TRUE(record.addPracticeResult(result("proficiency test", 2, 75.0)))
        << record.lastError().toStdString();
    EXPECT_EQ(*record.sessions(), *before);
    EXPECT_EQ(record.practiceResults(QString())->size(), 1u);
}

TEST_F(PracticeResultRecordTest, AReadOnlyOlderRecordHasNoResultsAndTakesNone)
{
    writeLayoutTwoRecord();
    ASSERT_TRUE(QFile::setPermissions(dbPath(), QFileDevice::ReadOwner));
    const QByteArray before = fileBytes(dbPath());

    ProgressRecord record(dbPath());
    const auto results = record.practiceResults(QString());
    ASSERT_TRUE(results) << record.lastError().toStdString();
    EXPECT_TRUE(results->empty());
    // The write has to be refused with a reason. The byte comparison below covers both calls:
    // neither the reading nor the refused write may touch the file.
    EXPECT_FALSE(record.addPracticeResult(result("send free", 1, 50.0)));
    EXPECT_FALSE(record.lastError().isEmpty());
    EXPECT_EQ(fileBytes(dbPath()), before);
    EXPECT_EQ(userVersion(dbPath()), 2);
}

} // namespace
