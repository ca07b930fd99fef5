/*
 * Turns the rows of a progress record into GradedSession values, coping with older layouts and
 * damaged contents. readSessions first has layoutOf find out which tables and columns exist, then
 * reads the session rows, sorts them and indexes them by id. Only then are the detail tables read
 * through readDetailRows, their rows being attached to the sessions by way of that index. A
 * failure to list the tables or to start the session query gives no result and fills error; a
 * failure while rows are being read keeps the rows so far and is told in Read::skipped.
 */
#include "grading/RecordReading.h"

#include <QCoreApplication>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "grading/GradeToken.h"
#include "morse/CharacterList.h"

namespace {

// Bounds for what is read back: a damaged or hand-edited record must not carry values that
// no grading writes into the charts and sums.
constexpr qint64 kMaxStoredSpeedWpm = 1000;
constexpr qint64 kMaxStoredMinutes = 24 * 60;
constexpr qint64 kMaxStoredSeconds = 24 * 3600;

// NULL and text that is no number become 0, because toLongLong gives 0 for them. The clamp is done
// in 64 bits before narrowing, so a stored 5000000000 with a limit of 1000 gives 1000 and not a
// wrapped int. highest must not be negative and must fit an int.
int bounded(const QVariant &value, qint64 highest)
{
    return static_cast<int>(std::clamp<qint64>(value.toLongLong(), 0, highest));
}

// Takes the wide value on purpose: the check has to come before the cast to GradeToken, which
// could turn a number out of range into some other token.
bool isToken(qint64 token)
{
    return token >= 0 && token < GradeTokens::kCount;
}

// Which of the tables and columns that later layouts added this file has. An old record
// shown without its upgrade lacks some; they are read as empty.
struct Layout
{
    bool sessions = false;
    bool tallies = false;
    bool confusions = false;
    bool recognition = false;
    bool playedSeconds = false;
};

std::optional<Layout> layoutOf(const QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    // Has to be set before the query runs; Qt then need not keep the rows already passed.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        *error = RecordReading::errorText(query.lastError());
        return std::nullopt;
    }
    QSet<QString> tables;
    while (query.next())
        tables.insert(query.value(0).toString());
    Layout layout;
    layout.sessions = tables.contains(QStringLiteral("graded_session"));
    layout.tallies = tables.contains(QStringLiteral("character_errors"));
    layout.confusions = tables.contains(QStringLiteral("confusions"));
    layout.recognition = tables.contains(QStringLiteral("recognition_times"));
    if (layout.sessions && query.exec(QStringLiteral("PRAGMA table_info(graded_session)"))) {
        while (query.next())
            layout.playedSeconds |= query.value(1).toString() == QLatin1String("played_seconds");
    }
    return layout;
}

// Runs a query over a detail table and hands every row to take; a failure part of the way
// keeps the rows before it and says why in skipped.
template <class Take>
void readDetailRows(const QSqlDatabase &db, const QString &sql, qint64 fromId, QString &skipped,
                    Take take)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(sql);
    // Fills the one placeholder that sql must have, the lowest session id wanted.
    query.addBindValue(fromId);
    if (!query.exec()) {
        skipped = RecordReading::errorText(query.lastError());
        return;
    }
    while (query.next())
        take(query);
    // next() returns false at the end of the rows and on a failure alike; only lastError tells the
    // two apart. A later table's failure replaces the reason of an earlier one, and a table read
    // without error leaves it as it was.
    if (query.lastError().isValid())
        skipped = RecordReading::errorText(query.lastError());
}

} // namespace

namespace RecordReading {

QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    // The result is never empty, which matters because an empty Read::skipped means that
    // everything was read.
    return text.isEmpty() ? QCoreApplication::translate("ProgressRecord", "unknown database error")
                          : text;
}

std::optional<Read> readSessions(QSqlDatabase &db, std::optional<int> latest, QString *error)
{
    const std::optional<Layout> layout = layoutOf(db, error);
    if (!layout)
        return std::nullopt;
    Read read;
    // A file without the session table counts as an empty record, not as a failure.
    if (!layout->sessions)
        return read;

    QSqlQuery query(db);
    query.setForwardOnly(true);
    // NULL stands in for a missing played_seconds column, so field 13 exists in every layout and
    // the loop below needs only one form.
    const QString columns
        = QStringLiteral("SELECT id, graded_at, session_kind, lesson_size, character_wpm,"
                         " effective_wpm, length_minutes, sent_count, copied_count,"
                         " correct_count, wrong_count, missed_count, extra_count, %1"
                         " FROM graded_session")
              .arg(layout->playedSeconds ? QStringLiteral("played_seconds")
                                         : QStringLiteral("NULL"));
    // All of them in the order of the file, so a damaged page further on leaves the entries
    // before it; the latest few through SQLite's own sort.
    if (latest) {
        // Newest first, because LIMIT keeps the top of the order; the sort further down turns them
        // round again. The id settles which of several entries with the same time are kept.
        query.prepare(columns + QStringLiteral(" ORDER BY graded_at DESC, id DESC LIMIT ?"));
        // SQLite takes a negative LIMIT as no limit at all, so a negative latest is raised to 0
        // and yields no sessions.
        query.addBindValue(std::max(*latest, 0));
    } else {
        query.prepare(columns);
    }
    if (!query.exec()) {
        *error = errorText(query.lastError());
        return std::nullopt;
    }
    // Each session travels with the stored text of its time, so it can be ordered even when that
    // text does not parse as a date.
    std::vector<std::pair<QString, GradedSession>> dated;
    while (query.next()) {
        GradedSession s;
        s.id = query.value(0).toLongLong();
        const QString stamp = query.value(1).toString();
        s.gradedAt = QDateTime::fromString(stamp, Qt::ISODateWithMs);
        // An unknown kind name falls back to random groups, so the session is kept and not
        // dropped.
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
        // Each limit is what the counts before it have left over. With 50 sent and a stored 45
        // correct, 10 wrong and 3 missed, the result is 45, 5 and 0. This also keeps the limits
        // from going negative, as bounded requires.
        c.wrong = bounded(query.value(10), c.sent - c.correct);
        c.missed = bounded(query.value(11), c.sent - c.correct - c.wrong);
        c.extra = bounded(query.value(12), GradeTokens::kMaxLength);
        // NULL means the played time is not known, which must stay distinct from a stored 0, so
        // the field is then left at its default.
        if (!query.value(13).isNull())
            s.playedSeconds = bounded(query.value(13), kMaxStoredSeconds);
        dated.emplace_back(stamp, std::move(s));
    }
    if (query.lastError().isValid())
        read.skipped = errorText(query.lastError());
    // Ends this statement before the detail queries run on the same connection.
    query.finish();
    // Oldest first: by the stored time as text (as SQLite orders it), then by entry.
    std::sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second.id < b.second.id;
    });
    read.sessions.reserve(dated.size());
    // Maps an entry's id to its position in read.sessions. Once this is filled the vector must not
    // be reordered until the details are in, or they would land in the wrong sessions.
    std::unordered_map<qint64, std::size_t> index;
    qint64 firstId = 0;
    for (auto &[stamp, s] : dated) {
        // The lowest id has to be searched for, because the order is by time and not by id: ids
        // arriving as 7, 3, 9 give 7, 3, 3. While index is still empty the first session's id
        // starts the minimum.
        firstId = index.empty() ? s.id : std::min(firstId, s.id);
        index.emplace(s.id, read.sessions.size());
        read.sessions.push_back(std::move(s));
    }
    if (read.sessions.empty())
        return read;
    // Gives null for a detail row whose session was not read. Such rows are normal when latest is
    // given, since the detail queries take every id from firstId up, wanted or not. The pointers
    // stay valid because the vector no longer grows.
    const auto sessionOf = [&](const QSqlQuery &row) -> GradedSession * {
        const auto found = index.find(row.value(0).toLongLong());
        return found == index.end() ? nullptr : &read.sessions[found->second];
    };

    // Each detail table in one pass from the first wanted entry on (its key leads with the
    // entry), rather than one query per session.
    if (layout->tallies) {
        readDetailRows(db,
                       QStringLiteral("SELECT session_id, character, sent_count, missed_count,"
                                      " wrong_count, extra_count FROM character_errors"
                                      " WHERE session_id >= ?"),
                       firstId, read.skipped, [&](const QSqlQuery &row) {
                           GradedSession *s = sessionOf(row);
                           const qint64 token = row.value(1).toLongLong();
                           if (!s || !isToken(token))
                               return;
                           CharacterTally t{static_cast<GradeToken>(token)};
                           t.sent = bounded(row.value(2), GradeTokens::kMaxLength);
                           // Limited like the session's own counts, but with missed first: 10
                           // sent, 8 missed and 5 wrong become 10, 8 and 2.
                           t.missed = bounded(row.value(3), t.sent);
                           t.wrong = bounded(row.value(4), t.sent - t.missed);
                           t.extra = bounded(row.value(5), GradeTokens::kMaxLength);
                           s->tallies.push_back(t);
                       });
    }
    if (layout->confusions) {
        readDetailRows(db,
                       QStringLiteral("SELECT session_id, sent_character, copied_character, count"
                                      " FROM confusions WHERE session_id >= ?"),
                       firstId, read.skipped, [&](const QSqlQuery &row) {
                           GradedSession *s = sessionOf(row);
                           const qint64 sent = row.value(1).toLongLong();
                           const qint64 copied = row.value(2).toLongLong();
                           if (!s || !isToken(sent) || !isToken(copied))
                               return;
                           s->confusions.push_back(Confusion{
                               static_cast<GradeToken>(sent), static_cast<GradeToken>(copied),
                               bounded(row.value(3), GradeTokens::kMaxLength)});
                       });
    }
    if (layout->recognition) {
        readDetailRows(db,
                       QStringLiteral("SELECT session_id, character, count, total_ms"
                                      " FROM recognition_times WHERE session_id >= ?"),
                       firstId, read.skipped, [&](const QSqlQuery &row) {
                           GradedSession *s = sessionOf(row);
                           const qint64 token = row.value(1).toLongLong();
                           if (!s || !isToken(token))
                               return;
                           RecognitionTally r{static_cast<GradeToken>(token)};
                           r.count = bounded(row.value(2), GradeTokens::kMaxLength);
                           // The limit grows with the count, one day or 86,400,000 ms for each
                           // counted character, and is 0 when the count is 0. The product is
                           // worked out in 64 bits, as it soon exceeds an int.
                           r.totalMs
                               = std::clamp<qint64>(row.value(3).toLongLong(), 0,
                                                    kMaxStoredSeconds * 1000 * qint64{r.count});
                           s->recognition.push_back(r);
                       });
    }
    // Ordered by token as a grade gives them, whatever order the file holds them in.
    for (GradedSession &s : read.sessions) {
        std::sort(
            s.tallies.begin(), s.tallies.end(),
            [](const CharacterTally &a, const CharacterTally &b) { return a.token < b.token; });
        std::sort(s.confusions.begin(), s.confusions.end(),
                  [](const Confusion &a, const Confusion &b) {
                      return std::pair(a.sent, a.copied) < std::pair(b.sent, b.copied);
                  });
        std::sort(
            s.recognition.begin(), s.recognition.end(),
            [](const RecognitionTally &a, const RecognitionTally &b) { return a.token < b.token; });
    }
    return read;
}

} // namespace RecordReading
