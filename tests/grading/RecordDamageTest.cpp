#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "OldRecordFixture.h"
#include "grading/GradedSession.h"
#include "grading/ProgressRecord.h"

namespace {

class RecordDamageTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString dbPath() const { return m_dir.filePath("progress.sqlite"); }
    static GradedSession graded()
    {
        return makeGradedSession(gradeCopy("kmr kms", "kmk kms"), QDateTime::currentDateTime(),
                                 SessionKind::RandomGroups, 3, 20, 20, 5);
    }

    QTemporaryDir m_dir;
};

TEST_F(RecordDamageTest, ADamagedRecordIsLeftAsItIsAndWhatCanBeReadIsShown)
{
    writeLayoutOneRecord(dbPath(), 2000);
    damageMiddlePage(dbPath());
    const QByteArray before = fileBytes(dbPath());

    ProgressRecord record(dbPath());
    ASSERT_TRUE(record.open()) << record.lastError().toStdString();
    const std::optional<std::vector<GradedSession>> read = record.sessions();
    ASSERT_TRUE(read) << record.lastError().toStdString();
    // The page holds per-character details: every session is there, the first with them.
    ASSERT_EQ(read->size(), 2000u);
    EXPECT_EQ(read->front().counts, (GradeCounts{7, 7, 6, 1, 0, 0}));
    EXPECT_EQ(read->front().tallies,
              (std::vector<CharacterTally>{{'k', 4, 0, 1, 0}, {'m', 3, 0, 0, 0}}));
    // Which file, what is wrong with it and what to do, in sentences of the program's own.
    const QString notice = record.readingNotice();
    for (const QString &part :
         {QDir::toNativeSeparators(dbPath()), QStringLiteral("is damaged"),
          QStringLiteral("malformed"), QStringLiteral("left as it is"),
          QStringLiteral("move the file away"), QStringLiteral("Some entries could not be read")})
        EXPECT_TRUE(notice.contains(part)) << part.toStdString() << "\n" << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("Unable to"))) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("***"))) << notice.toStdString();

    // Nothing is written: neither the upgrade nor a new grade.
    EXPECT_FALSE(record.addSession(graded()));
    EXPECT_TRUE(record.lastError().contains(QStringLiteral("is damaged")));
    EXPECT_EQ(fileBytes(dbPath()), before);
    EXPECT_EQ(userVersion(dbPath()), 1);
}

TEST_F(RecordDamageTest, ARecordOfTodaysLayoutIsCheckedBeforeItsFirstWrite)
{
    writeLayoutOneRecord(dbPath(), 2000);
    ASSERT_TRUE(ProgressRecord(dbPath()).open());
    ASSERT_EQ(userVersion(dbPath()), 3);
    damageMiddlePage(dbPath());
    const QByteArray before = fileBytes(dbPath());

    ProgressRecord record(dbPath());
    // The weights of the next session need only the latest entries, which are sound.
    const std::optional<std::vector<GradedSession>> latest = record.latestSessions(10);
    ASSERT_TRUE(latest) << record.lastError().toStdString();
    EXPECT_EQ(latest->size(), 10u);
    EXPECT_FALSE(record.addSession(graded()));
    EXPECT_TRUE(record.lastError().contains(QStringLiteral("is damaged")))
        << record.lastError().toStdString();
    EXPECT_EQ(fileBytes(dbPath()), before);
}

TEST_F(RecordDamageTest, AReadOnlyOldRecordIsShownWithoutItsUpgrade)
{
    writeLayoutOneRecord(dbPath(), 3);
    ASSERT_TRUE(QFile::setPermissions(dbPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const QByteArray before = fileBytes(dbPath());
    {
        ProgressRecord record(dbPath());
        const std::optional<std::vector<GradedSession>> read = record.sessions();
        ASSERT_TRUE(read) << record.lastError().toStdString();
        ASSERT_EQ(read->size(), 3u);
        EXPECT_EQ(read->back().playedSeconds, 300);
        EXPECT_TRUE(read->back().confusions.empty());
        EXPECT_TRUE(record.readingNotice().contains(QStringLiteral("read-only")))
            << record.readingNotice().toStdString();
        EXPECT_FALSE(record.takeOpenFailureNotice());
        EXPECT_FALSE(record.addSession(graded()));
        EXPECT_EQ(record.latestSessions(2)->size(), 2u);
    }
    EXPECT_EQ(fileBytes(dbPath()), before);
    EXPECT_FALSE(QFileInfo::exists(dbPath() + "-journal"));

    // Writable again, it is upgraded at the next open and takes new grades.
    ASSERT_TRUE(QFile::setPermissions(dbPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ProgressRecord record(dbPath());
    ASSERT_TRUE(record.addSession(graded())) << record.lastError().toStdString();
    EXPECT_EQ(userVersion(dbPath()), 3);
    EXPECT_EQ(record.sessions()->size(), 4u);
    EXPECT_TRUE(record.readingNotice().isEmpty()) << record.readingNotice().toStdString();
}

// As a version that added a new entry at every grade of the same session left its record:
// the same session three times, a few seconds apart, beside one other.
TEST_F(RecordDamageTest, AnOldRecordWithRegradedDuplicatesStaysReadable)
{
    runSql(dbPath(),
           {kLayoutOneWithTimePlayed[0], kLayoutOneWithTimePlayed[1], kLayoutOneWithTimePlayed[2],
            kLayoutOneWithTimePlayed[3],
            "INSERT INTO graded_session VALUES (1, '2024-03-01T18:30:15.250Z', 'random groups',"
            " 2, 20, 15, 5, 7, 7, 6, 1, 0, 0, 857, 300)",
            "INSERT INTO graded_session VALUES (2, '2024-03-01T18:30:41.003Z', 'random groups',"
            " 2, 20, 15, 5, 7, 7, 6, 1, 0, 0, 857, 300)",
            "INSERT INTO graded_session VALUES (3, '2024-03-01T18:31:02.500Z', 'random groups',"
            " 2, 20, 15, 5, 7, 7, 6, 1, 0, 0, 857, 300)",
            "INSERT INTO graded_session VALUES (4, '2024-03-02T09:00:00.000Z', 'random groups',"
            " 2, 20, 15, 5, 7, 7, 7, 0, 0, 0, 1000, 300)",
            "INSERT INTO character_errors VALUES (1, 107, 4, 0, 1, 0)",
            "INSERT INTO character_errors VALUES (2, 107, 4, 0, 1, 0)",
            "INSERT INTO character_errors VALUES (3, 107, 4, 0, 1, 0)",
            "INSERT INTO character_errors VALUES (4, 107, 4, 0, 0, 0)"});
    ProgressRecord record(dbPath());
    const std::optional<std::vector<GradedSession>> read = record.sessions();
    ASSERT_TRUE(read) << record.lastError().toStdString();
    // Nothing tells a regraded copy from a second session with the same result, so every
    // entry is kept and shown as it was stored.
    ASSERT_EQ(read->size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read->at(i).id, static_cast<qint64>(i + 1));
        EXPECT_EQ(read->at(i).tallies, (std::vector<CharacterTally>{{'k', 4, 0, 1, 0}}));
    }
    EXPECT_EQ(read->back().counts.scorePermille(), 1000);
    EXPECT_EQ(userVersion(dbPath()), 3);
    const std::optional<qint64> added = record.addSession(graded());
    ASSERT_TRUE(added);
    const std::optional<qint64> replaced = record.replaceSession(*added, graded());
    ASSERT_TRUE(replaced);
    EXPECT_EQ(record.sessions()->size(), 5u);
}

TEST_F(RecordDamageTest, TheLatestSessionsAreReadWithoutTheRest)
{
    writeLayoutOneRecord(dbPath(), 20000);
    ProgressRecord record(dbPath());
    ASSERT_TRUE(record.open());
    QElapsedTimer clock;
    clock.start();
    const std::optional<std::vector<GradedSession>> all = record.sessions();
    const qint64 wholeNs = clock.nsecsElapsed();
    ASSERT_TRUE(all);
    clock.restart();
    const std::optional<std::vector<GradedSession>> latest = record.latestSessions(10);
    const qint64 latestNs = clock.nsecsElapsed();
    ASSERT_TRUE(latest);
    ASSERT_EQ(latest->size(), 10u);
    EXPECT_TRUE(std::equal(latest->begin(), latest->end(), all->end() - 10));
    // Measured against the whole read in the same run: a small part of it.
    EXPECT_LT(latestNs * 4, wholeNs) << latestNs << " ns against " << wholeNs << " ns";
    EXPECT_EQ(record.latestSessions(0)->size(), 0u);
    EXPECT_EQ(record.latestSessions(30000)->size(), 20000u);
}

} // namespace
