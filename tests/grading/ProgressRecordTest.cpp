#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "grading/GradedSession.h"
#include "grading/ProgressRecord.h"

namespace {

GradedSession session(const char *sent, const char *copy, const QDateTime &when, int lessonSize)
{
    return makeGradedSession(gradeCopy(QByteArray(sent), QByteArray(copy)), when,
                             SessionKind::RandomGroups, lessonSize, 20, 15, 5);
}

class ProgressRecordTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString dbPath() const { return m_dir.filePath("sub/folder/progress.sqlite"); }

    QTemporaryDir m_dir;
    const QDateTime m_start{QDate(2024, 3, 1), QTime(18, 30, 15, 250)};
};

TEST_F(ProgressRecordTest, DefaultPathLiesInTheDataFolder)
{
    const QString dataHome = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    ASSERT_FALSE(dataHome.isEmpty());
    EXPECT_TRUE(ProgressRecord::defaultPath().startsWith(dataHome));
    EXPECT_TRUE(ProgressRecord::defaultPath().endsWith("Pald Morse Trainer/progress.sqlite"));
}

TEST_F(ProgressRecordTest, SessionsSurviveARoundTripThroughTheFile)
{
    std::vector<GradedSession> written{
        session("kmr ksm", "kmr ksm", m_start, 2),
        session("kmr ksm", "km usmx", m_start.addDays(1), 3),
        makeGradedSession(
            gradeTypedCopy(QByteArray("\xe9t \xff"), QString::fromUtf8("\u00e9t \u20ac")),
            m_start.addDays(2), SessionKind::TextFile, 40, 25, 12, 60),
    };
    {
        ProgressRecord record(dbPath());
        for (GradedSession &s : written) {
            const std::optional<qint64> id = record.addSession(s);
            ASSERT_TRUE(id) << record.lastError().toStdString();
            s.id = *id;
        }
    }
    ProgressRecord reopened(dbPath());
    const std::optional<std::vector<GradedSession>> read = reopened.sessions();
    ASSERT_TRUE(read) << reopened.lastError().toStdString();
    EXPECT_EQ(*read, written);
    EXPECT_EQ(read->at(2).kind, SessionKind::TextFile);
    EXPECT_FALSE(reopened.takeOpenFailureNotice());
}

TEST_F(ProgressRecordTest, FailedWriteLeavesTheEarlierRecordIntact)
{
    ProgressRecord record(dbPath());
    GradedSession first = session("kmr ksm", "kmr kum", m_start, 2);
    const std::optional<qint64> id = record.addSession(first);
    ASSERT_TRUE(id);
    first.id = *id;

    // The session row goes in, then a character row is refused halfway through the
    // transaction: nothing of the second session may remain.
    GradedSession broken = session("kmr", "kmr", m_start.addSecs(60), 3);
    broken.tallies.push_back({999, 1, 0, 0, 0});
    EXPECT_FALSE(record.addSession(broken));
    EXPECT_FALSE(record.lastError().isEmpty());
    // A replacement that fails keeps the entry it was to replace.
    EXPECT_FALSE(record.replaceSession(first.id, broken));

    std::optional<std::vector<GradedSession>> read = record.sessions();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front(), first);

    // The record still takes writes afterwards.
    EXPECT_TRUE(record.addSession(session("kmr", "kmr", m_start.addSecs(120), 3)));
    read = record.sessions();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 2u);
}

TEST_F(ProgressRecordTest, WriterKilledBeforeCommitLeavesTheRecordAsItWas)
{
    GradedSession first = session("kmr ksm", "kmr ksm", m_start, 2);
    {
        ProgressRecord record(dbPath());
        const std::optional<qint64> id = record.addSession(first);
        ASSERT_TRUE(id);
        first.id = *id;
    }
    // Another process begins a write and dies before it commits; its journal stays behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "dying-writer");
            db.setDatabaseName(dbPath());
            QSqlQuery query(db);
            // A tiny page cache makes the changes reach the file before the commit.
            if (db.open() && query.exec("PRAGMA cache_size = 1") && db.transaction()) {
                query.exec("DELETE FROM character_errors");
                query.exec("DELETE FROM graded_session");
                query.prepare("INSERT INTO graded_session (graded_at, session_kind, lesson_size,"
                              " character_wpm, effective_wpm, length_minutes, sent_count,"
                              " copied_count, correct_count, wrong_count, missed_count,"
                              " extra_count, score_permille) VALUES (?, 'random groups', 2, 20,"
                              " 20, 5, 0, 0, 0, 0, 0, 0, 0)");
                for (int i = 0; i < 5000; ++i) {
                    query.bindValue(0, QString(200, QLatin1Char('x')));
                    query.exec();
                }
            }
        }
        _exit(0); // no commit, no clean close
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(QFile::exists(dbPath() + "-journal")); // the write was under way

    ProgressRecord reopened(dbPath());
    const std::optional<std::vector<GradedSession>> read = reopened.sessions();
    ASSERT_TRUE(read) << reopened.lastError().toStdString();
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front(), first);
}

TEST_F(ProgressRecordTest, ReplacingARegradedCopyKeepsOneEntry)
{
    ProgressRecord record(dbPath());
    const std::optional<qint64> id = record.addSession(session("kmr ksm", "kmr", m_start, 2));
    ASSERT_TRUE(id);
    GradedSession regraded = session("kmr ksm", "kmr ksm", m_start.addSecs(30), 2);
    const std::optional<qint64> newId = record.replaceSession(*id, regraded);
    ASSERT_TRUE(newId);
    regraded.id = *newId;
    const std::optional<std::vector<GradedSession>> read = record.sessions();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front(), regraded);

    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "orphan-check");
        db.setDatabaseName(dbPath());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("SELECT COUNT(*) FROM character_errors WHERE session_id NOT IN "
                               "(SELECT id FROM graded_session)"));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase("orphan-check");
}

TEST_F(ProgressRecordTest, RecordThatCannotBeOpenedIsReportedOnce)
{
    // A folder where the database file should be.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("taken/progress.sqlite"));
    ProgressRecord record(m_dir.filePath("taken/progress.sqlite"));
    EXPECT_FALSE(record.open());
    EXPECT_FALSE(record.addSession(session("kmr", "kmr", m_start, 2)));
    EXPECT_FALSE(record.sessions());
    const std::optional<QString> notice = record.takeOpenFailureNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->contains("cannot be opened"));
    EXPECT_FALSE(record.takeOpenFailureNotice());
    EXPECT_FALSE(record.addSession(session("kmr", "kmr", m_start, 2)));
    EXPECT_FALSE(record.takeOpenFailureNotice());

    // Something that is not a database at all.
    const QString junk = m_dir.filePath("junk.sqlite");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    ProgressRecord junkRecord(junk);
    EXPECT_FALSE(junkRecord.open());
    EXPECT_TRUE(junkRecord.takeOpenFailureNotice());
    EXPECT_EQ(file.size(), 4096); // left alone
}

} // namespace
