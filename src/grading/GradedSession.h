#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "grading/CopyGrade.h"
#include "grading/RecognitionTimes.h"
#include "session/SessionState.h"

/// A sent character that the copy held as another one, and how often.
struct Confusion
{
    GradeToken sent = 0;
    GradeToken copied = 0;
    int count = 0;

    bool operator==(const Confusion &) const = default;
};

/// The substitutions of a graded copy (sent character taken for another), ordered by sent and
/// then copied token. Any thread.
std::vector<Confusion> confusionsOf(const GradeResult &result);

/// One graded session as the progress record keeps it.
struct GradedSession
{
    /// Row id in the record; 0 until it has been stored.
    qint64 id = 0;
    /// When the session was graded (kept in UTC, shown in local time).
    QDateTime gradedAt;
    SessionKind kind = SessionKind::RandomGroups;
    /// Characters in the lesson.
    int lessonSize = 0;
    /// Character speed and effective speed, words per minute.
    int characterWpm = 0;
    int effectiveWpm = 0;
    /// The chosen session length, minutes.
    int lengthMinutes = 0;
    /// Seconds the session actually ran; none for entries recorded before this was kept.
    std::optional<int> playedSeconds;
    GradeCounts counts;
    /// Error counts per character, ordered by token.
    std::vector<CharacterTally> tallies;
    /// Which characters were copied as which, ordered by sent and then copied token.
    std::vector<Confusion> confusions;
    /// Recognition times of a copy typed while listening, ordered by token; empty otherwise.
    std::vector<RecognitionTally> recognition;

    bool operator==(const GradedSession &) const = default;
};

/// The fixed name of a session kind in the record and its export: "random groups",
/// "random entries", "text file". Any thread.
QString sessionKindName(SessionKind kind);
/// The kind of a stored name; none for a name this program does not write. Any thread.
std::optional<SessionKind> sessionKindFromName(const QString &name);

/// A record entry for a graded copy; the date and the session's particulars come from the
/// caller. Any thread.
GradedSession makeGradedSession(const GradeResult &result, const QDateTime &gradedAt,
                                SessionKind kind, int lessonSize, int characterWpm,
                                int effectiveWpm, int lengthMinutes,
                                std::optional<int> playedSeconds = std::nullopt,
                                std::vector<RecognitionTally> recognition = {});
