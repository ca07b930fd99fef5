#include "grading/ProgressRecord.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include "grading/PracticeResultTable.h"
#include "grading/RecordReading.h"

namespace {

// The layout of the record, kept in SQLite's user_version:
//   0  an empty file: everything is made at once
//   1  sessions and their per-character counts (played_seconds added later, on open)
//   2  also the substitution pairs and the recognition times of every session
//   3  also the results of sending practice and drills, with their items
// A record of an older layout is upgraded in place, in one transaction, keeping every entry.
// A record of a newer layout is refused and left untouched: this program cannot know what it
// would break.
constexpr int kSchemaVersion = 3;

// Qt keeps its database connections by name for the whole process, so the names are counted
// process-wide too; a name tells nothing but itself apart.
QString nextConnectionName()
{
    // Two records in use at once, even on the same path, thus have separate connections, and
    // closing one leaves the other alone.
    static std::atomic<int> counter{0};
    return QStringLiteral("pald-progress-%1").arg(++counter);
}

// Every value reaches SQLite as a bound parameter; the statements themselves are fixed.
const char *const kCreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS graded_session ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " graded_at TEXT NOT NULL,"
    " session_kind TEXT NOT NULL,"
    " lesson_size INTEGER NOT NULL CHECK (lesson_size >= 0),"
    " character_wpm INTEGER NOT NULL CHECK (character_wpm >= 0),"
    " effective_wpm INTEGER NOT NULL CHECK (effective_wpm >= 0),"
    " length_minutes INTEGER NOT NULL CHECK (length_minutes >= 0),"
    " sent_count INTEGER NOT NULL CHECK (sent_count >= 0),"
    " copied_count INTEGER NOT NULL CHECK (copied_count >= 0),"
    " correct_count INTEGER NOT NULL CHECK (correct_count >= 0),"
    " wrong_count INTEGER NOT NULL CHECK (wrong_count >= 0),"
    " missed_count INTEGER NOT NULL CHECK (missed_count >= 0),"
    " extra_count INTEGER NOT NULL CHECK (extra_count >= 0),"
    " score_permille INTEGER NOT NULL CHECK (score_permille BETWEEN 0 AND 1000))",
    // character: the byte 0..255, 256 the word gap, 257 a typed character beyond Latin-1
    "CREATE TABLE IF NOT EXISTS character_errors ("
    " session_id INTEGER NOT NULL REFERENCES graded_session(id) ON DELETE CASCADE,"
    " character INTEGER NOT NULL CHECK (character BETWEEN 0 AND 257),"
    " sent_count INTEGER NOT NULL CHECK (sent_count >= 0),"
    " missed_count INTEGER NOT NULL CHECK (missed_count >= 0),"
    " wrong_count INTEGER NOT NULL CHECK (wrong_count >= 0),"
    " extra_count INTEGER NOT NULL CHECK (extra_count >= 0),"
    " PRIMARY KEY (session_id, character))",
};

// Added by layout 2.
const char *const kVersion2Statements[] = {
    "CREATE TABLE IF NOT EXISTS confusions ("
    " session_id INTEGER NOT NULL REFERENCES graded_session(id) ON DELETE CASCADE,"
    " sent_character INTEGER NOT NULL CHECK (sent_character BETWEEN 0 AND 257),"
    " copied_character INTEGER NOT NULL CHECK (copied_character BETWEEN 0 AND 257),"
    " count INTEGER NOT NULL CHECK (count > 0),"
    " PRIMARY KEY (session_id, sent_character, copied_character))",
    "CREATE TABLE IF NOT EXISTS recognition_times ("
    " session_id INTEGER NOT NULL REFERENCES graded_session(id) ON DELETE CASCADE,"
    " character INTEGER NOT NULL CHECK (character BETWEEN 0 AND 257),"
    " count INTEGER NOT NULL CHECK (count > 0),"
    " total_ms INTEGER NOT NULL CHECK (total_ms >= 0),"
    " PRIMARY KEY (session_id, character))",
};

// Added to records of the first layout when they are upgraded (some already have it).
const char *const kPlayedSecondsColumn = "played_seconds";
// The column has no default, so rows that exist before the upgrade hold NULL in it, which
// sessions() reads back as an unset playedSeconds.
const char *const kAddPlayedSeconds = "ALTER TABLE graded_session ADD COLUMN played_seconds INTEGER"
                                      " CHECK (played_seconds IS NULL OR played_seconds >= 0)";

using RecordReading::errorText;

// One row per item in the table of sql: the session's id in the first column, then the
// values the item gives. Empty when every row went in, otherwise the database's reason.
template <class Item, class Values>
std::optional<QString> insertRows(const QSqlDatabase &db, const char *sql, qint64 sessionId,
                                  const std::vector<Item> &items, Values values)
{
    // The statement is prepared once and run again for each item with new values. With no items
    // nothing is run and the result counts as success.
    QSqlQuery query(db);
    query.prepare(QString::fromLatin1(sql));
    for (const Item &item : items) {
        query.bindValue(0, sessionId);
        int column = 1;
        // Placeholder 0 is the session id, so the item's values start at 1 and must come in the
        // column order written in sql.
        for (const QVariant &value : values(item))
            query.bindValue(column++, value);
        if (!query.exec())
            return errorText(query.lastError());
    }
    return std::nullopt;
}

} // namespace

QString ProgressRecord::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("progress.sqlite"));
}

ProgressRecord::ProgressRecord(const QString &path)
    : m_path(path)
    , m_connectionName(nextConnectionName())
{ }

ProgressRecord::~ProgressRecord()
{
    // The connection is registered by open(), so a record that was never used has nothing to
    // remove here.
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            // The inner block ends the life of this handle before removeDatabase(), since Qt warns
            // and leaves queries unusable when a connection is removed while handles to it still
            // exist. The false keeps the lookup from opening a closed database.
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

// Returns false so that a caller can store the reason and leave in one statement. Methods that
// return an optional call it for the stored text and then return none themselves.
bool ProgressRecord::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

bool ProgressRecord::open()
{
    if (m_open)
        return true;
    m_lastError.clear();
    const auto openFailed = [this](const QString &reason) {
        m_openFailure = QCoreApplication::translate(
                            "ProgressRecord",
                            "The progress record %1 cannot be opened: %2. Copies are graded "
                            "but not recorded.")
                            .arg(QDir::toNativeSeparators(m_path), reason);
        return fail(m_openFailure);
    };

    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return openFailed(QCoreApplication::translate("ProgressRecord",
                                                      "the SQLite driver of Qt is not installed"));
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return openFailed(
            QCoreApplication::translate("ProgressRecord", "its folder cannot be created"));
    if (info.exists() && !info.isFile())
        return openFailed(QCoreApplication::translate("ProgressRecord", "it is not a file"));
    // A file nobody may write to (even one whose owner the system would let write) is read
    // as it is, never upgraded or added to.
    const bool readOnly = info.exists()
        && (!info.isWritable()
            || !(info.permissions()
                 & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)));

    {
        QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
            ? QSqlDatabase::database(m_connectionName, false)
            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(m_path);
        db.setConnectOptions(readOnly
                                 ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000")
                                 : QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open())
            return openFailed(errorText(db.lastError()));
        m_open = true;
    }
    m_stateNotice.clear();
    m_integrityChecked = false;
    if (!createSchema(readOnly)) {
        const QString reason = m_lastError;
        QSqlDatabase::database(m_connectionName, false).close();
        m_open = false;
        return openFailed(reason);
    }
    return true;
}

bool ProgressRecord::keepAsItIs(const QString &notice)
{
    m_stateNotice = notice;
    return true;
}

bool ProgressRecord::checkIntegrity()
{
    if (m_integrityChecked)
        return m_stateNotice.isEmpty();
    m_integrityChecked = true;
    // Nothing is written to a damaged file: a write could only spread the damage, and the
    // learner may still want to save what is in it.
    const std::optional<QString> damage = integrityProblem();
    if (!damage)
        return true;
    keepAsItIs(QCoreApplication::translate(
                   "ProgressRecord",
                   "The progress record %1 is damaged (SQLite's check finds: %2). It was left as "
                   "it is and new grades are not added to it; the sessions that can still be "
                   "read are shown. To record again, export what is shown, then move the file "
                   "away (keep it: a database repair tool may recover more) and the trainer "
                   "starts a new record.")
                   .arg(QDir::toNativeSeparators(m_path), *damage));
    return false;
}

std::optional<QString> ProgressRecord::integrityProblem()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    // The quick check reads every page of the file and its structure (not whether each index
    // agrees with its table): enough to know whether writing could spread a damage.
    if (!query.exec(QStringLiteral("PRAGMA quick_check(3)")))
        return errorText(query.lastError());
    QStringList problems;
    while (query.next()) {
        // Each finding is a line; the headings ("*** in database main ***") say nothing.
        for (const QString &line : query.value(0).toString().split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1String("***")))
                problems << line.trimmed();
        }
    }
    if (query.lastError().isValid())
        problems << errorText(query.lastError());
    if (problems == QStringList{QStringLiteral("ok")})
        return std::nullopt;
    return problems.join(QStringLiteral("; "));
}

bool ProgressRecord::createSchema(bool readOnly)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    // A full fsync at each commit: a crash loses at most the write under way.
    for (const char *pragma : {"PRAGMA foreign_keys = ON", "PRAGMA synchronous = FULL"}) {
        if (!query.exec(QString::fromLatin1(pragma)))
            return fail(errorText(query.lastError()));
    }
    const auto readVersion = [&query]() -> std::optional<int> {
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
            return std::nullopt;
        const int version = query.value(0).toInt();
        query.finish();
        return version;
    };
    const auto newerNotice = [](int version) {
        return QCoreApplication::translate(
                   "ProgressRecord",
                   "it was written by a newer version of the program (record layout "
                   "%1; this version knows layouts up to %2). It was left as it is; "
                   "use the newer version to open it")
            .arg(version)
            .arg(kSchemaVersion);
    };
    const QString file = QDir::toNativeSeparators(m_path);
    const std::optional<int> seen = readVersion();
    if (!seen)
        return fail(errorText(query.lastError()));
    if (*seen > kSchemaVersion)
        return fail(newerNotice(*seen));

    // A record of today's layout is checked before its first write or whole read (a read of
    // the latest sessions alone need not pay for reading every page); an older one before
    // its upgrade.
    if (*seen == kSchemaVersion)
        return true;
    if (*seen > 0 && !checkIntegrity())
        return true;
    const QString keptNotice = QCoreApplication::translate(
        "ProgressRecord",
        "The progress record %1 was written by an earlier version and cannot be upgraded here "
        "(%2). It is shown as it is; new grades are not added to it until it can be written.");
    // A record that was there is still shown, as it was before the upgrade was tried.
    const auto notUpgraded = [&](const QString &reason) {
        return *seen == 0 ? fail(reason) : keepAsItIs(keptNotice.arg(file, reason));
    };
    if (readOnly)
        return notUpgraded(QCoreApplication::translate("ProgressRecord", "it is read-only"));

    // An immediate transaction: a second trainer upgrading the same record at the same moment
    // waits, then finds the new layout and does nothing.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return notUpgraded(errorText(query.lastError()));
    const auto rollBack = [&](const QString &reason) {
        QSqlQuery(QSqlDatabase::database(m_connectionName, false)).exec(QStringLiteral("ROLLBACK"));
        return notUpgraded(reason);
    };
    const std::optional<int> version = readVersion();
    if (!version)
        return rollBack(errorText(query.lastError()));
    if (*version > kSchemaVersion) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return fail(newerNotice(*version));
    }
    if (*version < kSchemaVersion) {
        if (*version == 0) {
            for (const char *statement : kCreateStatements) {
                if (!query.exec(QString::fromLatin1(statement)))
                    return rollBack(errorText(query.lastError()));
            }
        }
        if (!addMissingColumns())
            return rollBack(m_lastError);
        for (const char *statement : kVersion2Statements) {
            if (!query.exec(QString::fromLatin1(statement)))
                return rollBack(errorText(query.lastError()));
        }
        for (const char *statement : PracticeResultTable::createStatements()) {
            if (!query.exec(QString::fromLatin1(statement)))
                return rollBack(errorText(query.lastError()));
        }
        if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion)))
            return rollBack(errorText(query.lastError()));
    }
    if (!query.exec(QStringLiteral("COMMIT")))
        return rollBack(errorText(query.lastError()));
    return true;
}

bool ProgressRecord::addMissingColumns()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA table_info(graded_session)")))
        return fail(errorText(query.lastError()));
    // table_info gives one row per column, with the name at index 1. SQLite has no "add column if
    // not exists", and adding one that is already there would fail and undo the whole upgrade.
    while (query.next()) {
        if (query.value(1).toString() == QLatin1String(kPlayedSecondsColumn))
            return true;
    }
    query.finish();
    if (!query.exec(QString::fromLatin1(kAddPlayedSeconds)))
        return fail(errorText(query.lastError()));
    return true;
}

// Writes the session row first, because the child rows refer to its id, then the three kinds of
// detail. It neither begins nor ends a transaction: the caller must have begun one, and must roll
// back on false, as some rows may already be in. The id is meant for use only when true is
// returned.
bool ProgressRecord::insertSession(const GradedSession &session, qint64 *id)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO graded_session (graded_at, session_kind, lesson_size, character_wpm,"
        " effective_wpm, length_minutes, sent_count, copied_count, correct_count, wrong_count,"
        " missed_count, extra_count, score_permille, played_seconds)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const GradeCounts &c = session.counts;
    // The values follow the column list above, one for each placeholder. The time is stored in UTC
    // in a fixed-width form, so sorting the text in sessions() sorts by time whatever the local
    // zone was. An unset playedSeconds becomes a null QVariant, stored as NULL and not as 0.
    for (const QVariant &value :
         {QVariant(session.gradedAt.toUTC().toString(Qt::ISODateWithMs)),
          QVariant(sessionKindName(session.kind)), QVariant(session.lessonSize),
          QVariant(session.characterWpm), QVariant(session.effectiveWpm),
          QVariant(session.lengthMinutes), QVariant(c.sent), QVariant(c.copied),
          QVariant(c.correct), QVariant(c.wrong), QVariant(c.missed), QVariant(c.extra),
          QVariant(c.scorePermille()),
          session.playedSeconds ? QVariant(*session.playedSeconds)
                                : QVariant(QMetaType(QMetaType::Int))})
        query.addBindValue(value);
    if (!query.exec())
        return fail(errorText(query.lastError()));
    *id = query.lastInsertId().toLongLong();

    // The primary key allows one row per token and session, so a token listed twice makes the
    // insert fail and with it the whole write.
    if (const auto problem = insertRows(
            db,
            "INSERT INTO character_errors (session_id, character, sent_count, missed_count,"
            " wrong_count, extra_count) VALUES (?, ?, ?, ?, ?, ?)",
            *id, session.tallies, [](const CharacterTally &t) {
                return QVariantList{t.token, t.sent, t.missed, t.wrong, t.extra};
            }))
        return fail(*problem);
    // Each pair may appear once per session and needs a count above 0; a pair with count 0 would
    // break the table's CHECK and fail the write.
    if (const auto problem = insertRows(db,
                                        "INSERT INTO confusions (session_id, sent_character,"
                                        " copied_character, count) VALUES (?, ?, ?, ?)",
                                        *id, session.confusions, [](const Confusion &c) {
                                            return QVariantList{c.sent, c.copied, c.count};
                                        }))
        return fail(*problem);
    if (const auto problem = insertRows(db,
                                        "INSERT INTO recognition_times (session_id, character,"
                                        " count, total_ms) VALUES (?, ?, ?, ?)",
                                        *id, session.recognition, [](const RecognitionTally &r) {
                                            return QVariantList{r.token, r.count, r.totalMs};
                                        }))
        return fail(*problem);
    return true;
}

std::optional<QSqlDatabase> ProgressRecord::beginTransaction()
{
    if (!open())
        return std::nullopt;
    // open() returns early on an open record without clearing the old error, so it is cleared
    // here; after a success lastError() is then empty.
    m_lastError.clear();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.transaction()) {
        fail(errorText(db.lastError()));
        return std::nullopt;
    }
    return db;
}

std::optional<QSqlDatabase> ProgressRecord::beginWrite()
{
    if (!open())
        return std::nullopt;
    if (!checkIntegrity() || !m_stateNotice.isEmpty()) {
        fail(m_stateNotice);
        return std::nullopt;
    }
    return beginTransaction();
}

std::optional<qint64> ProgressRecord::write(qint64 replacedId, const GradedSession &session)
{
    std::optional<QSqlDatabase> begun = beginWrite();
    if (!begun)
        return std::nullopt;
    QSqlDatabase &db = *begun;
    bool ok = true;
    if (replacedId > 0) {
        QSqlQuery remove(db);
        remove.prepare(QStringLiteral("DELETE FROM graded_session WHERE id = ?"));
        remove.addBindValue(replacedId);
        ok = remove.exec() || fail(errorText(remove.lastError()));
    }
    qint64 id = 0;
    ok = ok && insertSession(session, &id);
    if (ok && !db.commit())
        ok = fail(errorText(db.lastError()));
    if (!ok) {
        db.rollback();
        return std::nullopt;
    }
    return id;
}

std::optional<qint64> ProgressRecord::addPracticeResult(const PracticeResult &result)
{
    std::optional<QSqlDatabase> begun = beginWrite();
    if (!begun)
        return std::nullopt;
    QSqlDatabase &db = *begun;
    QString reason;
    const std::optional<qint64> id = PracticeResultTable::insert(db, result, &reason);
    if (id && db.commit())
        return id;
    fail(id ? errorText(db.lastError()) : reason);
    db.rollback();
    return std::nullopt;
}

std::optional<std::vector<PracticeResult>>
ProgressRecord::practiceResults(const QString &kind, std::optional<int> latest)
{
    std::optional<QSqlDatabase> begun = beginTransaction();
    if (!begun)
        return std::nullopt;
    QSqlDatabase &db = *begun;
    QString reason;
    std::optional<std::vector<PracticeResult>> results
        = PracticeResultTable::read(db, kind, latest, &reason);
    db.commit();
    if (!results)
        fail(reason);
    return results;
}

std::optional<qint64> ProgressRecord::addSession(const GradedSession &session)
{
    return write(0, session);
}

std::optional<qint64> ProgressRecord::replaceSession(qint64 id, const GradedSession &session)
{
    return write(id, session);
}

std::optional<std::vector<GradedSession>> ProgressRecord::read(std::optional<int> latest)
{
    if (!latest && open())
        checkIntegrity();
    // One read transaction, so the sessions and their details come from the same state.
    std::optional<QSqlDatabase> begun = beginTransaction();
    if (!begun)
        return std::nullopt;
    QSqlDatabase &db = *begun;
    QString reason;
    std::optional<RecordReading::Read> read = RecordReading::readSessions(db, latest, &reason);
    db.commit();
    if (!read) {
        fail(reason);
        return std::nullopt;
    }
    m_readSkipped = read->skipped;
    return std::move(read->sessions);
}

std::optional<std::vector<GradedSession>> ProgressRecord::sessions()
{
    return read(std::nullopt);
}

std::optional<std::vector<GradedSession>> ProgressRecord::latestSessions(int count)
{
    return read(count);
}

QString ProgressRecord::readingNotice() const
{
    QStringList parts;
    if (!m_stateNotice.isEmpty())
        parts << m_stateNotice;
    if (!m_readSkipped.isEmpty())
        parts << QCoreApplication::translate("ProgressRecord",
                                             "Some entries could not be read (%1).")
                     .arg(m_readSkipped);
    return parts.join(QLatin1Char(' '));
}

std::optional<QString> ProgressRecord::takeOpenFailureNotice()
{
    if (m_openFailure.isEmpty() || m_openFailureReported)
        return std::nullopt;
    // The flag is never reset, so a later retry that fails for another reason updates the stored
    // text and lastError() but is not announced again.
    m_openFailureReported = true;
    return m_openFailure;
}
