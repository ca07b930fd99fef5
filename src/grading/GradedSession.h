#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "grading/CopyGrade.h"
#include "session/SessionState.h"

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
                                std::optional<int> playedSeconds = std::nullopt);
