/*
 * Renders graded sessions and practice results as one CSV text and writes it to a file.
 * progressCsv merges the two lists by time and pads the lines so that both kinds have the same
 * number of columns. The list helpers pack many entries into one field and return plain text;
 * csvLine does the quoting afterwards, for each field. The merge only moves forward, so both lists
 * must arrive sorted by time.
 */
#include "grading/ProgressCsv.h"

#include <QJsonDocument>
#include <QSaveFile>
#include <QStringList>

namespace {

// Quotes inside a quoted field are doubled, so {"a":1} becomes "{""a"":1}". A field without a
// comma, quote or line break is returned unchanged.
QString csvField(const QString &value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"'))
        && !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString tallyName(GradeToken token)
{
    if (token == GradeTokens::kGap)
        return QStringLiteral("gap");
    return GradeTokens::displayName(token);
}

QString characterErrors(const std::vector<CharacterTally> &tallies)
{
    QStringList entries;
    for (const CharacterTally &t : tallies) {
        entries << QStringLiteral("%1 %2/%3/%4/%5")
                       .arg(tallyName(t.token))
                       .arg(t.sent)
                       .arg(t.missed)
                       .arg(t.wrong)
                       .arg(t.extra);
    }
    return entries.join(QStringLiteral("; "));
}

QString confusions(const std::vector<Confusion> &pairs)
{
    QStringList entries;
    for (const Confusion &c : pairs)
        entries
            << QStringLiteral("%1>%2 %3").arg(tallyName(c.sent), tallyName(c.copied)).arg(c.count);
    return entries.join(QStringLiteral("; "));
}

QString recognitionTimes(const std::vector<RecognitionTally> &times)
{
    QStringList entries;
    for (const RecognitionTally &r : times)
        entries << QStringLiteral("%1 %2/%3").arg(tallyName(r.token)).arg(r.count).arg(r.meanMs());
    return entries.join(QStringLiteral("; "));
}

// The dash marks an item without a measured time, so it cannot be read as 0 ms; the last figure is
// 1 for a right answer and 0 for a wrong one.
QString practiceItems(const std::vector<PracticeItem> &items)
{
    QStringList entries;
    for (const PracticeItem &i : items) {
        entries << QStringLiteral("%1>%2 %3 %4")
                       .arg(i.expected, i.answered,
                            i.ms ? QString::number(*i.ms) : QStringLiteral("-"))
                       .arg(i.right ? 1 : 0);
    }
    return entries.join(QStringLiteral("; "));
}

// The columns of a session's line, before those of practice results.
constexpr int kSessionColumns = 17;
// Must match the number of fields practiceFields adds after the padding and the number of practice
// names in the header.
constexpr int kPracticeColumns = 3;

// The session columns a practice result fills: its time, kind and speed; the rest stay empty.
QStringList practiceFields(const PracticeResult &r)
{
    // The empty third field holds the place of lesson_size, so that the speed lands under
    // character_wpm. The loop then pads from 4 fields to 17, and the practice columns start at the
    // 18th.
    QStringList fields{r.recordedAt.toLocalTime().toString(Qt::ISODate), r.kind, QString(),
                       QString::number(r.wpm)};
    while (fields.size() < kSessionColumns)
        fields << QString();
    fields << QString::number(r.score, 'g', 10)
           << QString::fromUtf8(QJsonDocument(r.details).toJson(QJsonDocument::Compact))
           << practiceItems(r.items);
    return fields;
}

QString csvLine(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << csvField(field);
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QByteArray progressCsv(const std::vector<GradedSession> &sessions,
                       const std::vector<PracticeResult> &practice)
{
    QString csv = QStringLiteral(
        "graded_at,session_kind,lesson_size,character_wpm,effective_wpm,length_minutes,"
        "played_seconds,sent,"
        "copied,correct,wrong,missed,extra,score_percent,"
        // Each column keeps its place; the last three name what their entries hold.
        "character_errors (character sent/missed/wrong/extra),"
        "confusions (sent>copied times),recognition_times (character timed/mean_ms)");
    // The same test decides further down whether session lines are padded, which keeps the header
    // and the lines equally wide.
    if (!practice.empty())
        csv += QStringLiteral(",practice_score,practice_details,"
                              "practice_items (expected>answered ms right)");
    csv += QStringLiteral("\r\n");
    // Both lists are oldest first; the lines are merged by time, a session first at a tie.
    auto next = practice.begin();
    // Writes the practice lines earlier than until, or all that are left when it is null. next is
    // captured by reference, so each call goes on where the last one stopped: with practice at
    // 10:00 and 12:00 and a session at 11:00, the call before the session writes the first and the
    // final call the second.
    const auto practiceUntil = [&](const QDateTime *until) {
        for (; next != practice.end() && (!until || next->recordedAt < *until); ++next)
            csv += csvLine(practiceFields(*next));
    };
    for (const GradedSession &s : sessions) {
        practiceUntil(&s.gradedAt);
        const GradeCounts &c = s.counts;
        // The order must follow the header, as nothing else ties a value to its column. The score
        // is put together from whole permille: 923 gives 92 and 3, written 92.3.
        QStringList fields{
            s.gradedAt.toLocalTime().toString(Qt::ISODate),
            sessionKindName(s.kind),
            QString::number(s.lessonSize),
            QString::number(s.characterWpm),
            QString::number(s.effectiveWpm),
            QString::number(s.lengthMinutes),
            s.playedSeconds ? QString::number(*s.playedSeconds) : QString(),
            QString::number(c.sent),
            QString::number(c.copied),
            QString::number(c.correct),
            QString::number(c.wrong),
            QString::number(c.missed),
            QString::number(c.extra),
            QStringLiteral("%1.%2").arg(c.scorePermille() / 10).arg(c.scorePermille() % 10),
            characterErrors(s.tallies),
            confusions(s.confusions),
            recognitionTimes(s.recognition),
        };
        if (!practice.empty()) {
            for (int i = 0; i < kPracticeColumns; ++i)
                fields << QString();
        }
        csv += csvLine(fields);
    }
    // Writes the results that are not earlier than the last session, or all of them when there are
    // no sessions.
    practiceUntil(nullptr);
    return csv.toUtf8();
}

bool exportProgressCsv(const std::vector<GradedSession> &sessions, const QString &path,
                       QString *errorMessage, const std::vector<PracticeResult> &practice)
{
    QSaveFile file(path);
    const QByteArray bytes = progressCsv(sessions, practice);
    // The tests run in this order and stop at the first failure, so commit(), which puts the new
    // file in place, is reached only after a full write. On an earlier failure the uncommitted
    // data is dropped and a file already at path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (errorMessage)
            *errorMessage = file.errorString();
        return false;
    }
    return true;
}
