/*
 * Keeps graded sessions in SQLite and reads them back. Adding, replacing and reading all start
 * with beginTransaction(), which opens the file on demand; opening also creates or upgrades the
 * tables. A write puts one row in graded_session and its details in three child tables, and either
 * commits the lot or rolls it back. Reading clamps the stored numbers to ranges a grading can
 * produce. Errors pass through fail(), which keeps the text for lastError(), while a failed open
 * also leaves a notice that can be taken once.
 */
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
#include <QVariant>

#include "grading/GradeToken.h"
#include "morse/CharacterList.h"

namespace {

// The layout of the record, kept in SQLite's user_version:
//   0  an empty file: everything is made at once
//   1  sessions and their per-character counts (played_seconds added later, on open)
//   2  also the substitution pairs and the recognition times of every session
// A record of an older layout is upgraded in place, in one transaction, keeping every entry.
// A record of a newer layout is refused and left untouched: this program cannot know what it
// would break.
constexpr int kSchemaVersion = 2;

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

// Bounds for what is read back: a damaged or hand-edited record must not carry values that
// no grading writes into the charts and sums.
constexpr qint64 kMaxStoredSpeedWpm = 1000;
// One day, the same span as the next bound expresses in seconds: 1440 minutes or 86400 seconds.
constexpr qint64 kMaxStoredMinutes = 24 * 60;
constexpr qint64 kMaxStoredSeconds = 24 * 3600;

// Clamps a stored number to 0..highest: with a highest of 1000, 5000 becomes 1000 and -3 becomes
// 0. NULL or text that is no number converts to 0. The clamp works on 64 bits before the cast, so
// a huge value cannot wrap around; highest itself must not be negative and must fit an int.
int bounded(const QVariant &value, qint64 highest)
{
    return static_cast<int>(std::clamp<qint64>(value.toLongLong(), 0, highest));
}

// Falls back to a fixed text when the driver gives none, so that a failure never leaves
// lastError() empty.
QString errorText(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QCoreApplication::translate("ProgressRecord", "unknown database error")
                          : text;
}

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
    // Callers may call this before every operation; once the record is open it costs nothing and
    // leaves lastError() untouched.
    if (m_open)
        return true;
    m_lastError.clear();
    // The full message goes to two places: m_openFailure for the one-time notice and, through
    // fail(), m_lastError for the caller at hand.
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
    // SQLite creates a missing database file but not a missing folder, so the folder has to be
    // there before db.open().
    if (!QDir().mkpath(info.absolutePath()))
        return openFailed(
            QCoreApplication::translate("ProgressRecord", "its folder cannot be created"));
    if (info.exists() && !info.isFile())
        return openFailed(QCoreApplication::translate("ProgressRecord", "it is not a file"));

    {
        // After a failed attempt the connection stays registered under its name, so a retry picks
        // it up again instead of adding a second one with the same name.
        QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
            ? QSqlDatabase::database(m_connectionName, false)
            : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(m_path);
        // Another process may hold the lock for a moment; SQLite then waits up to 2000 ms before
        // it reports the database as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open())
            return openFailed(errorText(db.lastError()));
        m_open = true;
    }
    if (!createSchema()) {
        const QString reason = m_lastError;
        // An open file whose tables are not usable must not count as open. Closing it and clearing
        // the flag makes the next call of open() start from the beginning, including the schema
        // check.
        QSqlDatabase::database(m_connectionName, false).close();
        m_open = false;
        return openFailed(reason);
    }
    return true;
}

bool ProgressRecord::createSchema()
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
    // This first look takes no write lock. An up-to-date record, the usual case, returns just
    // below, and a newer one is refused before anything is written to it.
    const std::optional<int> seen = readVersion();
    if (!seen)
        return fail(errorText(query.lastError()));
    if (*seen > kSchemaVersion)
        return fail(newerNotice(*seen));
    if (*seen == kSchemaVersion)
        return true;

    // An immediate transaction: a second trainer upgrading the same record at the same moment
    // waits, then finds the new layout and does nothing.
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return fail(errorText(query.lastError()));
    // The reason is worked out by the caller before ROLLBACK runs, and ROLLBACK uses a query of
    // its own, so its outcome cannot replace the error that is reported.
    const auto rollBack = [this](const QString &reason) {
        QSqlQuery(QSqlDatabase::database(m_connectionName, false)).exec(QStringLiteral("ROLLBACK"));
        return fail(reason);
    };
    // The version is read again because another process may have upgraded the file between the
    // first look and the lock. If it is now 2, the block below is skipped and an empty transaction
    // is committed.
    const std::optional<int> version = readVersion();
    if (!version)
        return rollBack(errorText(query.lastError()));
    if (*version > kSchemaVersion)
        return rollBack(newerNotice(*version));
    if (*version < kSchemaVersion) {
        // The steps build on each other: version 0 runs all of them, version 1 skips only this
        // one.
        if (*version == 0) {
            for (const char *statement : kCreateStatements) {
                if (!query.exec(QString::fromLatin1(statement)))
                    return rollBack(errorText(query.lastError()));
            }
        }
        // Needed for new files too, since the CREATE statement of graded_session does not have
        // played_seconds. It also has to come before the version is raised, as insertSession() and
        // sessions() name that column.
        if (!addMissingColumns())
            return rollBack(m_lastError);
        for (const char *statement : kVersion2Statements) {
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

// Shared by adding and replacing. Row ids start at 1, so a replacedId of 0 means that there is
// nothing to delete. With AUTOINCREMENT the new row never takes over the old id, so after a
// replacement the caller has to go on with the returned one.
std::optional<qint64> ProgressRecord::write(qint64 replacedId, const GradedSession &session)
{
    std::optional<QSqlDatabase> begun = beginTransaction();
    if (!begun)
        return std::nullopt;
    QSqlDatabase &db = *begun;
    bool ok = true;
    if (replacedId > 0) {
        QSqlQuery remove(db);
        // The cascade removes the child rows as well. An id that matches no row is no error:
        // nothing is deleted and the session is simply added.
        remove.prepare(QStringLiteral("DELETE FROM graded_session WHERE id = ?"));
        remove.addBindValue(replacedId);
        ok = remove.exec() || fail(errorText(remove.lastError()));
    }
    qint64 id = 0;
    ok = ok && insertSession(session, &id);
    if (ok && !db.commit())
        ok = fail(errorText(db.lastError()));
    // Covers a failed delete, insert or commit alike. The rollback also brings back the session
    // deleted above, so a failed replacement leaves the old entry in place.
    if (!ok) {
        db.rollback();
        return std::nullopt;
    }
    return id;
}

std::optional<qint64> ProgressRecord::addSession(const GradedSession &session)
{
    return write(0, session);
}

std::optional<qint64> ProgressRecord::replaceSession(qint64 id, const GradedSession &session)
{
    return write(id, session);
}

std::optional<std::vector<GradedSession>> ProgressRecord::sessions()
{
    // One read transaction, so the sessions and their counts come from the same state.
    std::optional<QSqlDatabase> begun = beginTransaction();
    if (!begun)
        return std::nullopt;
    QSqlDatabase &db = *begun;
    std::vector<GradedSession> result;
    QSqlQuery query(db);
    // The rows are only walked once with next(), so Qt need not keep those already passed.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT id, graded_at, session_kind, lesson_size, character_wpm, effective_wpm,"
            " length_minutes, sent_count, copied_count, correct_count, wrong_count,"
            " missed_count, extra_count, played_seconds FROM graded_session"
            " ORDER BY graded_at, id"))) {
        // The reason is taken before the rollback, which could otherwise change what the driver
        // reports.
        fail(errorText(query.lastError()));
        db.rollback();
        return std::nullopt;
    }
    while (query.next()) {
        GradedSession s;
        s.id = query.value(0).toLongLong();
        s.gradedAt = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs);
        // A name that matches no kind does not drop the session; it is read as RandomGroups.
        s.kind = sessionKindFromName(query.value(2).toString()).value_or(SessionKind::RandomGroups);
        s.lessonSize = bounded(query.value(3), CharacterList::kMaxSize);
        s.characterWpm = bounded(query.value(4), kMaxStoredSpeedWpm);
        s.effectiveWpm = bounded(query.value(5), kMaxStoredSpeedWpm);
        s.lengthMinutes = bounded(query.value(6), kMaxStoredMinutes);
        GradeCounts &c = s.counts;
        c.sent = bounded(query.value(7), GradeTokens::kMaxLength);
        c.copied = bounded(query.value(8), GradeTokens::kMaxLength);
        // A grading never has more right, wrong or missed than was sent.
        c.correct = bounded(query.value(9), c.sent);
        // Each count gets only what the ones before it left over. Stored as sent 10, correct 8,
        // wrong 5 and missed 4, the row is read as correct 8, wrong 2 and missed 0, so the three
        // never add up to more than sent.
        c.wrong = bounded(query.value(10), c.sent - c.correct);
        c.missed = bounded(query.value(11), c.sent - c.correct - c.wrong);
        c.extra = bounded(query.value(12), GradeTokens::kMaxLength);
        // NULL stays unset, which keeps "not recorded" apart from a session that ran for 0
        // seconds.
        if (!query.value(13).isNull())
            s.playedSeconds = bounded(query.value(13), kMaxStoredSeconds);
        result.push_back(std::move(s));
    }

    QSqlQuery tallies(db);
    tallies.setForwardOnly(true);
    tallies.prepare(QStringLiteral("SELECT character, sent_count, missed_count, wrong_count,"
                                   " extra_count FROM character_errors WHERE session_id = ?"
                                   " ORDER BY character"));
    // The query is prepared once and run per session; a session without rows keeps an empty list.
    for (GradedSession &s : result) {
        tallies.bindValue(0, s.id);
        if (!tallies.exec()) {
            fail(errorText(tallies.lastError()));
            db.rollback();
            return std::nullopt;
        }
        while (tallies.next()) {
            const qint64 token = tallies.value(0).toLongLong();
            // A token out of range is skipped and not clamped, since clamping would book its
            // counts under a different character.
            if (token < 0 || token >= GradeTokens::kCount)
                continue;
            CharacterTally t{static_cast<GradeToken>(token)};
            t.sent = bounded(tallies.value(1), GradeTokens::kMaxLength);
            // The same leftover rule as for the session's counts: sent 5, missed 7 and wrong 2 are
            // read as missed 5 and wrong 0.
            t.missed = bounded(tallies.value(2), t.sent);
            t.wrong = bounded(tallies.value(3), t.sent - t.missed);
            t.extra = bounded(tallies.value(4), GradeTokens::kMaxLength);
            s.tallies.push_back(t);
        }
    }
    if (!readDetails(db, result)) {
        db.rollback();
        return std::nullopt;
    }
    // Nothing was written; this ends the read transaction so that the record does not keep its
    // lock.
    db.commit();
    return result;
}

// Adds the confusions and recognition times to sessions that already have their ids. It runs
// inside the transaction begun by sessions(), so all tables are read from one state, and on false
// the caller does the rollback.
bool ProgressRecord::readDetails(QSqlDatabase &db, std::vector<GradedSession> &sessions)
{
    QSqlQuery pairs(db);
    pairs.setForwardOnly(true);
    pairs.prepare(QStringLiteral("SELECT sent_character, copied_character, count FROM confusions"
                                 " WHERE session_id = ? ORDER BY sent_character,"
                                 " copied_character"));
    QSqlQuery times(db);
    times.setForwardOnly(true);
    times.prepare(QStringLiteral("SELECT character, count, total_ms FROM recognition_times"
                                 " WHERE session_id = ? ORDER BY character"));
    const auto isToken = [](qint64 token) {
        return token >= 0 && token < GradeTokens::kCount;
    };
    for (GradedSession &s : sessions) {
        pairs.bindValue(0, s.id);
        if (!pairs.exec())
            return fail(errorText(pairs.lastError()));
        while (pairs.next()) {
            const qint64 sent = pairs.value(0).toLongLong();
            const qint64 copied = pairs.value(1).toLongLong();
            // One bad token is enough to drop the pair, as half a pair says nothing about a
            // substitution.
            if (!isToken(sent) || !isToken(copied))
                continue;
            s.confusions.push_back(Confusion{static_cast<GradeToken>(sent),
                                             static_cast<GradeToken>(copied),
                                             bounded(pairs.value(2), GradeTokens::kMaxLength)});
        }
        times.bindValue(0, s.id);
        if (!times.exec())
            return fail(errorText(times.lastError()));
        while (times.next()) {
            const qint64 token = times.value(0).toLongLong();
            if (!isToken(token))
                continue;
            RecognitionTally r{static_cast<GradeToken>(token)};
            r.count = bounded(times.value(1), GradeTokens::kMaxLength);
            // Allows at most one day per recognition: a count of 2 caps the total at 172800000 ms,
            // and a count of 0 forces it to 0. The product is formed in 64 bits, as 25
            // recognitions would already exceed an int.
            r.totalMs = std::clamp<qint64>(times.value(2).toLongLong(), 0,
                                           kMaxStoredSeconds * 1000 * qint64{r.count});
            s.recognition.push_back(r);
        }
    }
    return true;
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
