/*
 * Keeps practice results in two SQLite tables, a parent row per result and a child row per item,
 * and loads them back. insert writes the parent first because the items need its new id; read
 * collects the parents and then runs one prepared item query for each of them. Neither function
 * starts or ends a transaction, so when insert fails partway the caller has to roll back, as
 * ProgressRecord::addPracticeResult does. Both write the failure text through reason, which must
 * point to a string.
 */
#include "grading/PracticeResultTable.h"

#include <algorithm>

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "grading/RecordReading.h"

namespace PracticeResultTable {

namespace {

using RecordReading::errorText;

// Every value reaches SQLite as a bound parameter; the statements themselves are fixed.
// details: a JSON object of the kind's own figures, so a kind can keep more without a new
// layout. ms may be below zero: a recognition time less the learner's own key-press time.
const char *const kCreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS practice_result ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " recorded_at TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " wpm INTEGER NOT NULL CHECK (wpm >= 0),"
    " score REAL NOT NULL,"
    " details TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS practice_result_by_kind ON practice_result (kind, id)",
    "CREATE TABLE IF NOT EXISTS practice_item ("
    " result_id INTEGER NOT NULL REFERENCES practice_result(id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL CHECK (position >= 0),"
    " expected TEXT NOT NULL,"
    " answered TEXT NOT NULL,"
    " ms INTEGER,"
    " right INTEGER NOT NULL CHECK (right IN (0, 1)),"
    " value REAL NOT NULL,"
    " PRIMARY KEY (result_id, position))",
};

// A text left empty is stored as empty text: Qt binds a null string as SQL NULL.
QString storedText(const QString &text)
{
    // The text columns are NOT NULL, so a bound NULL would make the whole insert fail.
    return text.isNull() ? QStringLiteral("") : text;
}

// Looking for practice_result alone is enough: ProgressRecord::createSchema makes both tables in
// the same transaction.
bool tableExists(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'practice_result'"));
    return query.exec() && query.next();
}

} // namespace

std::span<const char *const> createStatements()
{
    return kCreateStatements;
}

std::optional<qint64> insert(const QSqlDatabase &db, const PracticeResult &result, QString *reason)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO practice_result (recorded_at, kind, wpm, score,"
                                 " details) VALUES (?, ?, ?, ?, ?)"));
    // Stored in UTC with milliseconds; read() parses the same format, so the moment survives a
    // change of the local time zone.
    query.addBindValue(result.recordedAt.toUTC().toString(Qt::ISODateWithMs));
    query.addBindValue(storedText(result.kind));
    query.addBindValue(result.wpm);
    query.addBindValue(result.score);
    query.addBindValue(
        QString::fromUtf8(QJsonDocument(result.details).toJson(QJsonDocument::Compact)));
    if (!query.exec()) {
        *reason = errorText(query.lastError());
        return std::nullopt;
    }
    const qint64 id = query.lastInsertId().toLongLong();

    QSqlQuery item(db);
    item.prepare(QStringLiteral("INSERT INTO practice_item (result_id, position, expected,"
                                " answered, ms, right, value) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    int position = 0;
    for (const PracticeItem &i : result.items) {
        item.bindValue(0, id);
        // Positions count from 0 in list order. They complete the primary key, and read() sorts by
        // them to restore that order.
        item.bindValue(1, position++);
        item.bindValue(2, storedText(i.expected));
        item.bindValue(3, storedText(i.answered));
        // An unmeasured time is bound as a typed NULL, which keeps it apart from a measured 0 ms.
        item.bindValue(4, i.ms ? QVariant(*i.ms) : QVariant(QMetaType(QMetaType::Int)));
        item.bindValue(5, i.right ? 1 : 0);
        item.bindValue(6, i.value);
        if (!item.exec()) {
            *reason = errorText(item.lastError());
            return std::nullopt;
        }
    }
    return id;
}

std::optional<std::vector<PracticeResult>> read(const QSqlDatabase &db, const QString &kind,
                                                std::optional<int> latest, QString *reason)
{
    std::vector<PracticeResult> results;
    // An empty list rather than none, since none tells the caller that reading failed.
    if (!tableExists(db))
        return results;

    // The latest rows are picked newest first, then put back in the order they were stored.
    QString sql
        = QStringLiteral("SELECT id, recorded_at, kind, wpm, score, details FROM practice_result");
    // Each optional clause is added here and its value bound below under the same condition; the
    // two places must change together.
    if (!kind.isEmpty())
        sql += QStringLiteral(" WHERE kind = :kind");
    sql += QStringLiteral(" ORDER BY id DESC");
    if (latest)
        sql += QStringLiteral(" LIMIT :latest");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(sql);
    if (!kind.isEmpty())
        query.bindValue(QStringLiteral(":kind"), kind);
    // SQLite takes a negative LIMIT as no limit at all, so without the clamp a count of -1 would
    // return every row instead of none.
    if (latest)
        query.bindValue(QStringLiteral(":latest"), std::max(0, *latest));
    if (!query.exec()) {
        *reason = errorText(query.lastError());
        return std::nullopt;
    }
    while (query.next()) {
        PracticeResult r;
        r.id = query.value(0).toLongLong();
        r.recordedAt = QDateTime::fromString(query.value(1).toString(), Qt::ISODateWithMs);
        r.kind = query.value(2).toString();
        r.wpm = query.value(3).toInt();
        r.score = query.value(4).toDouble();
        // Text that does not parse as a JSON object gives empty details; the result itself is
        // still returned.
        r.details = QJsonDocument::fromJson(query.value(5).toString().toUtf8()).object();
        results.push_back(std::move(r));
    }
    // next() returns false both at the end of the rows and on an error, so only this test tells a
    // complete list from one cut short.
    if (query.lastError().isValid()) {
        *reason = errorText(query.lastError());
        return std::nullopt;
    }
    // Ids read as 9, 8, 7 become 7, 8, 9, oldest first.
    std::reverse(results.begin(), results.end());

    QSqlQuery items(db);
    items.setForwardOnly(true);
    items.prepare(QStringLiteral("SELECT expected, answered, ms, right, value FROM practice_item"
                                 " WHERE result_id = ? ORDER BY position"));
    for (PracticeResult &r : results) {
        items.bindValue(0, r.id);
        if (!items.exec()) {
            *reason = errorText(items.lastError());
            return std::nullopt;
        }
        while (items.next()) {
            PracticeItem i;
            i.expected = items.value(0).toString();
            i.answered = items.value(1).toString();
            // toInt() would turn NULL into 0, so ms is set only when a value was stored.
            if (!items.value(2).isNull())
                i.ms = items.value(2).toInt();
            i.right = items.value(3).toInt() != 0;
            i.value = items.value(4).toDouble();
            r.items.push_back(std::move(i));
        }
    }
    return results;
}

} // namespace PracticeResultTable
