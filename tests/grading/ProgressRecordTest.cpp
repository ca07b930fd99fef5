/*
 * Exercises ProgressRecord on real SQLite files: plain round trips, refused writes, a process that
 * dies in mid-transaction, and files that are older, newer, damaged or no database. A test usually
 * grades a short copy into a GradedSession, adds it, puts the returned id into its expected value
 * and compares that with what sessions() reads, often through a second ProgressRecord on the same
 * path. States the record would not write itself are made by SQL on a separate connection, which
 * has to be finished before the file is opened again or its bytes are compared.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "OldRecordFixture.h"
#include "grading/GradeToken.h"
#include "grading/GradedSession.h"
#include "grading/ProgressRecord.h"
#include "morse/CharacterList.h"

namespace {

// Fixes the kind, speeds and length so that tests differ in the texts, the time and the lesson
// size. The played seconds are left to the default, which reads back as no value.
GradedSession session(const char *sent, const char *copy, const QDateTime &when, int lessonSize)
{
    return makeGradedSession(gradeCopy(QByteArray(sent), QByteArray(copy)), when,
                             SessionKind::RandomGroups, lessonSize, 20, 15, 5);
}

class ProgressRecordTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // The two folders do not exist at first. SQLite does not create folders, so the record has to;
    // tests that build the file by hand call mkpath before they open it.
    QString dbPath() const { return m_dir.filePath("sub/folder/progress.sqlite"); }

    QTemporaryDir m_dir;
    const QDateTime m_start{QDate(2024, 3, 1), QTime(18, 30, 15, 250)};
};

TEST_F(ProgressRecordTest, DefaultPathLiesInTheDataFolder)
{
    // Qt takes the data folder from this variable on Linux, so the test run has to set it. An
    // empty value is refused first because startsWith would accept an empty prefix for whatever
    // path came back.
    const QString dataHome = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    ASSERT_FALSE(dataHome.isEmpty());
    EXPECT_TRUE(ProgressRecord::defaultPath().startsWith(dataHome));
    EXPECT_TRUE(ProgressRecord::defaultPath().endsWith("Pald Morse Trainer/progress.sqlite"));
}

TEST_F(ProgressRecordTest, SessionsSurviveARoundTripThroughTheFile)
{
    // Between them the four sessions cover a perfect copy, one with a wrong, a missed and an extra
    // character, one with high bytes and a character outside Latin-1, and one stopped after 95
    // seconds. The default equality then checks the details along with the counts.
    std::vector<GradedSession> written{
        session("kmr ksm", "kmr ksm", m_start, 2),
        session("kmr ksm", "km usmx", m_start.addDays(1), 3),
        makeGradedSession(
            gradeTypedCopy(QByteArray("\xe9t \xff"), QString::fromUtf8("\u00e9t \u20ac")),
            m_start.addDays(2), SessionKind::TextFile, 40, 25, 12, 60),
        makeGradedSession(gradeCopy(QByteArray("kmr"), QByteArray("km")), m_start.addDays(3),
                          SessionKind::RandomGroups, 2, 20, 20, 5, 95),
    };
    {
        // The writing record is gone at the end of this block, so what the second one returns
        // comes from the file and not from anything the first still held.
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
    // A record that opened normally has nothing to report.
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
    // Token 999 lies above the 0 to 257 that the character column accepts. The k, m and r tallies
    // come before it in the list, so the refusal arrives after part of the session has been
    // written.
    broken.tallies.push_back({999, 1, 0, 0, 0});
    EXPECT_FALSE(record.addSession(broken));
    EXPECT_FALSE(record.lastError().isEmpty());
    // A replacement that fails keeps the entry it was to replace.
    EXPECT_FALSE(record.replaceSession(first.id, broken));

    std::optional<std::vector<GradedSession>> read = record.sessions();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 1u);
    // Equality includes the id and the tallies, so this also shows that the failed replacement did
    // not delete the old entry and put back a reduced one.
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
        // The record is closed before the fork below. A SQLite connection must not be carried into
        // a child process, where both sides would share its file handles and locks.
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
                // Emptying both tables first makes the damage visible: if any of this were kept,
                // the parent would find its session gone.
                query.exec("DELETE FROM character_errors");
                query.exec("DELETE FROM graded_session");
                query.prepare("INSERT INTO graded_session (graded_at, session_kind, lesson_size,"
                              " character_wpm, effective_wpm, length_minutes, sent_count,"
                              " copied_count, correct_count, wrong_count, missed_count,"
                              " extra_count, score_permille) VALUES (?, 'random groups', 2, 20,"
                              " 20, 5, 0, 0, 0, 0, 0, 0, 0)");
                // About a million characters of rows, far more than a cache of one page holds, so
                // changed pages have to be written to the database file while the transaction is
                // still open.
                for (int i = 0; i < 5000; ++i) {
                    query.bindValue(0, QString(200, QLatin1Char('x')));
                    query.exec();
                }
            }
        }
        // Leaving the block above does not close the connection, because Qt keeps it registered
        // under its name until removeDatabase. A normal exit could run the cleanup that closes it
        // and rolls back; _exit skips that and also keeps the child from running the rest of the
        // test program.
        _exit(0); // no commit, no clean close
    }
    int status = 0;
    // The child has to be dead before the file is opened again: its locks go with it, and SQLite
    // rolls back a leftover journal when no living writer holds the database.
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
    // The replacement may come back under another id, so the expected value takes the returned one
    // instead of assuming that the old id is kept.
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
        // Counts character rows whose session no longer exists. SQLite follows ON DELETE CASCADE
        // only on connections that have foreign keys switched on, so a replaced session could
        // leave such rows behind without any error.
        ASSERT_TRUE(query.exec("SELECT COUNT(*) FROM character_errors WHERE session_id NOT IN "
                               "(SELECT id FROM graded_session)"));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase("orphan-check");
}

// A record as the first layout wrote it, before the time played was kept.
const char *const kFirstLayout[] = {
    "CREATE TABLE graded_session (id INTEGER PRIMARY KEY AUTOINCREMENT, graded_at TEXT NOT NULL,"
    " session_kind TEXT NOT NULL, lesson_size INTEGER NOT NULL CHECK (lesson_size >= 0),"
    " character_wpm INTEGER NOT NULL, effective_wpm INTEGER NOT NULL,"
    " length_minutes INTEGER NOT NULL, sent_count INTEGER NOT NULL,"
    " copied_count INTEGER NOT NULL, correct_count INTEGER NOT NULL,"
    " wrong_count INTEGER NOT NULL, missed_count INTEGER NOT NULL,"
    " extra_count INTEGER NOT NULL, score_permille INTEGER NOT NULL)",
    "CREATE TABLE character_errors (session_id INTEGER NOT NULL REFERENCES graded_session(id)"
    " ON DELETE CASCADE, character INTEGER NOT NULL, sent_count INTEGER NOT NULL,"
    " missed_count INTEGER NOT NULL, wrong_count INTEGER NOT NULL,"
    " extra_count INTEGER NOT NULL, PRIMARY KEY (session_id, character))",
    "PRAGMA user_version = 1",
};

TEST_F(ProgressRecordTest, RecordOfTheFirstLayoutStaysReadableForBothVersions)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(dbPath()).absolutePath()));
    // The session insert gives 14 values by position, which fits this layout because it has no
    // played_seconds column yet. Character 107 is k.
    runSql(dbPath(),
           {kFirstLayout[0], kFirstLayout[1], kFirstLayout[2],
            "INSERT INTO graded_session VALUES (1, '2024-03-01T18:30:15.250Z',"
            " 'random groups', 2, 20, 15, 5, 7, 7, 7, 0, 0, 0, 1000)",
            "INSERT INTO character_errors VALUES (1, 107, 4, 0, 0, 0)"});
    ProgressRecord record(dbPath());
    GradedSession added = session("kmr", "kmr", m_start.addDays(1), 3);
    added.playedSeconds = 42;
    ASSERT_TRUE(record.addSession(added)) << record.lastError().toStdString();
    std::optional<std::vector<GradedSession>> read = record.sessions();
    ASSERT_TRUE(read) << record.lastError().toStdString();
    ASSERT_EQ(read->size(), 2u);
    // The earlier entry as it was graded: its counts, and no time played.
    EXPECT_EQ(read->at(0).counts, (GradeCounts{7, 7, 7, 0, 0, 0}));
    EXPECT_EQ(read->at(0).lengthMinutes, 5);
    // The old row cannot say how long it was played, so the added column stays empty and is read
    // as no value, not as 0 seconds or the full five minutes.
    EXPECT_EQ(read->at(0).playedSeconds, std::nullopt);
    EXPECT_EQ(read->at(0).tallies, (std::vector<CharacterTally>{{'k', 4, 0, 0, 0}}));
    EXPECT_EQ(read->at(1).playedSeconds, 42);

    // The earlier program, writing only the columns it knows, still can.
    runSql(dbPath(),
           {"PRAGMA user_version",
            "INSERT INTO graded_session (graded_at, session_kind, lesson_size,"
            " character_wpm, effective_wpm, length_minutes, sent_count, copied_count,"
            " correct_count, wrong_count, missed_count, extra_count, score_permille)"
            " VALUES ('2024-03-05T18:00:00.000Z', 'text file', 4, 20, 20, 5, 3, 3,"
            " 3, 0, 0, 0, 1000)"});
    // The insert above ran while the first record was still open, so that record must not hold a
    // lock between calls. It also left out played_seconds, which works as long as columns added
    // later accept NULL.
    ProgressRecord reopened(dbPath());
    read = reopened.sessions();
    ASSERT_TRUE(read) << reopened.lastError().toStdString();
    ASSERT_EQ(read->size(), 3u);
    EXPECT_EQ(read->at(2).playedSeconds, std::nullopt);
}

TEST_F(ProgressRecordTest, DamagedValuesAreReadWithinBounds)
{
    {
        ProgressRecord record(dbPath());
        ASSERT_TRUE(record.addSession(session("kmr ksm", "kmr ksm", m_start, 2)));
    }
    // The numbers are picked to go wrong when cut to 32 bits: 4294967296 would become 0 and
    // 2147483648 negative. The first two updates still obey the column checks; those are switched
    // off before the rows with impossible characters and the negative count go in. Session id 1 is
    // the one added above, the first in a new table.
    runSql(dbPath(),
           {"UPDATE graded_session SET lesson_size = 2147483647, character_wpm = 9000000000,"
            " effective_wpm = 2147483648, length_minutes = 4294967296, sent_count = 9,"
            " copied_count = 2147483647, correct_count = 2147483647, wrong_count = 5,"
            " missed_count = 2147483647, extra_count = 0, played_seconds = 9223372036854775807",
            "UPDATE character_errors SET sent_count = 2147483647, missed_count = 2147483647,"
            " wrong_count = 2147483647 WHERE character = 107",
            "PRAGMA ignore_check_constraints = ON",
            "INSERT INTO character_errors VALUES (1, 2147483647, 1, 0, 0, 0)",
            "INSERT INTO character_errors VALUES (1, -5, 1, 0, 0, 0)",
            "UPDATE character_errors SET extra_count = -7 WHERE character = 109"});
    ProgressRecord record(dbPath());
    const std::optional<std::vector<GradedSession>> read = record.sessions();
    ASSERT_TRUE(read) << record.lastError().toStdString();
    ASSERT_EQ(read->size(), 1u);
    const GradedSession &s = read->front();
    EXPECT_EQ(s.lessonSize, CharacterList::kMaxSize);
    EXPECT_LE(s.characterWpm, 1000);
    EXPECT_LE(s.effectiveWpm, 1000);
    EXPECT_LE(s.lengthMinutes, 24 * 60);
    EXPECT_LE(*s.playedSeconds, 24 * 3600);
    // Never more right, wrong and missed than sent, so the score stays within 0..100 percent.
    EXPECT_EQ(s.counts, (GradeCounts{9, GradeTokens::kMaxLength, 9, 0, 0, 0}));
    EXPECT_EQ(s.counts.scorePermille(), 1000);
    // The rows for characters 2147483647 and -5 must not appear with those values, since a token
    // outside the range could not be shown or looked up.
    for (const CharacterTally &t : s.tallies) {
        EXPECT_GE(t.token, 0);
        EXPECT_LT(t.token, GradeTokens::kCount);
        EXPECT_LE(t.sent, GradeTokens::kMaxLength);
        EXPECT_LE(t.errors(), t.sent);
        EXPECT_GE(t.extra, 0);
    }
    ASSERT_FALSE(s.tallies.empty());
    // Sent is cut to the limit first, then missed takes up to that many and wrong gets what is
    // left, here nothing. That order keeps the errors of k from exceeding what was sent.
    EXPECT_EQ(s.tallies.front(),
              (CharacterTally{'k', GradeTokens::kMaxLength, GradeTokens::kMaxLength, 0, 0}));
}

TEST_F(ProgressRecordTest, RecordThatCannotBeOpenedIsReportedOnce)
{
    // A folder where the database file should be.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("taken/progress.sqlite"));
    ProgressRecord record(m_dir.filePath("taken/progress.sqlite"));
    EXPECT_FALSE(record.open());
    EXPECT_FALSE(record.addSession(session("kmr", "kmr", m_start, 2)));
    EXPECT_FALSE(record.sessions());
    // Taking the notice also clears it. The three failed calls before it give a single notice, and
    // the failed write after it gives no new one, so a user is told once per record.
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
    // SQLite does not look at a file's content until the first read, so open() has to query the
    // database to find out that these bytes are no database.
    EXPECT_FALSE(junkRecord.open());
    EXPECT_TRUE(junkRecord.takeOpenFailureNotice());
    EXPECT_EQ(file.size(), 4096); // left alone
}

} // namespace

// This test and the next stand outside the unnamed namespace but can still use its fixture and
// helpers, which are visible throughout the same source file.
TEST_F(ProgressRecordTest, TodaysRecordIsUpgradedInPlaceWithNothingLost)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(dbPath()).absolutePath()));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture-one");
        db.setDatabaseName(dbPath());
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const char *statement : kLayoutOneWithTimePlayed)
            ASSERT_TRUE(query.exec(statement)) << statement;
    }
    QSqlDatabase::removeDatabase("fixture-one");

    GradedSession first;
    // The expected sessions are written out by hand to match the inserted rows. The kind of the
    // first is left at its default, which has to be random groups; the second gets no played
    // seconds because its row holds NULL. Neither has confusions or recognition times, as that
    // layout had no place for them.
    first.id = 1;
    first.gradedAt = QDateTime::fromString("2024-03-01T18:30:15.250Z", Qt::ISODateWithMs);
    first.lessonSize = 2;
    first.characterWpm = 20;
    first.effectiveWpm = 15;
    first.lengthMinutes = 5;
    first.playedSeconds = 300;
    first.counts = GradeCounts{7, 7, 6, 1, 0, 0};
    first.tallies = {{'k', 4, 0, 1, 0}, {'m', 3, 0, 0, 0}, {GradeTokens::kGap, 1, 0, 0, 0}};
    GradedSession second;
    second.id = 2;
    second.gradedAt = QDateTime::fromString("2024-03-02T09:00:00.000Z", Qt::ISODateWithMs);
    second.kind = SessionKind::TextFile;
    second.lessonSize = 40;
    second.characterWpm = 25;
    second.effectiveWpm = 12;
    second.lengthMinutes = 60;
    second.counts = GradeCounts{3, 3, 3, 0, 0, 0};
    second.tallies = {{'e', 3, 0, 0, 0}};

    GradedSession added
        = makeGradedSession(gradeCopy("kmr kms", "kmk kms"), m_start.addDays(2),
                            SessionKind::RandomGroups, 3, 20, 20, 5, 61, {{'k', 2, 900}});
    // The r copied as k gives one confusion. Checking it here makes sure that the comparison after
    // reopening is not between two empty lists.
    ASSERT_EQ(added.confusions, (std::vector<Confusion>{{'r', 'k', 1}}));
    {
        ProgressRecord record(dbPath());
        ASSERT_TRUE(record.open()) << record.lastError().toStdString();
        // Opening alone performs the upgrade; no session has been read or added at this point.
        EXPECT_EQ(userVersion(dbPath()), 3);
        const std::optional<std::vector<GradedSession>> before = record.sessions();
        ASSERT_TRUE(before) << record.lastError().toStdString();
        ASSERT_EQ(before->size(), 2u);
        EXPECT_EQ(before->at(0), first);
        EXPECT_EQ(before->at(1), second);
        const std::optional<qint64> id = record.addSession(added);
        ASSERT_TRUE(id) << record.lastError().toStdString();
        added.id = *id;
    }
    // Opened again, the upgraded record is taken as it is, the new entry with its details.
    ProgressRecord reopened(dbPath());
    const std::optional<std::vector<GradedSession>> after = reopened.sessions();
    ASSERT_TRUE(after) << reopened.lastError().toStdString();
    ASSERT_EQ(after->size(), 3u);
    EXPECT_EQ(after->at(0).tallies, first.tallies);
    EXPECT_EQ(after->at(2).confusions, added.confusions);
    EXPECT_EQ(after->at(2).recognition, (std::vector<RecognitionTally>{{'k', 2, 900}}));
    EXPECT_EQ(after->at(2).playedSeconds, 61);
    EXPECT_EQ(userVersion(dbPath()), 3);
}

TEST_F(ProgressRecordTest, RecordOfANewerVersionIsRefusedAndLeftUntouched)
{
    {
        ProgressRecord record(dbPath());
        ASSERT_TRUE(record.addSession(session("kmr ksm", "kms ksm", m_start, 2)));
    }
    runSql(dbPath(),
           {"PRAGMA user_version = 9", "CREATE TABLE layout_nine (anything INTEGER)",
            "INSERT INTO layout_nine VALUES (9)"});
    // Read after the SQL connection has closed, so the bytes include the new version number and
    // table. Comparing whole files at the end would also catch a change that leaves the sessions
    // readable.
    const QByteArray before = fileBytes(dbPath());
    ASSERT_FALSE(before.isEmpty());

    ProgressRecord record(dbPath());
    // Version 9 is above the 3 that this program writes. Reading is refused as well as writing,
    // since the meaning of the columns in an unknown layout cannot be relied on.
    EXPECT_FALSE(record.open());
    EXPECT_FALSE(record.addSession(session("kmr", "kmr", m_start.addDays(1), 2)));
    EXPECT_FALSE(record.sessions());
    const std::optional<QString> notice = record.takeOpenFailureNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->contains("newer version of the program")) << notice->toStdString();
    EXPECT_TRUE(notice->contains("left as it is")) << notice->toStdString();
    EXPECT_EQ(fileBytes(dbPath()), before);
    EXPECT_EQ(userVersion(dbPath()), 9);
}
