#include "grading/GradedSession.h"

QString sessionKindName(SessionKind kind)
{
    switch (kind) {
    case SessionKind::RandomGroups:
        return QStringLiteral("random groups");
    case SessionKind::RandomEntries:
        return QStringLiteral("random entries");
    case SessionKind::TextFile:
        return QStringLiteral("text file");
    }
    return QString();
}

std::optional<SessionKind> sessionKindFromName(const QString &name)
{
    for (const SessionKind kind :
         {SessionKind::RandomGroups, SessionKind::RandomEntries, SessionKind::TextFile}) {
        if (sessionKindName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

GradedSession makeGradedSession(const GradeResult &result, const QDateTime &gradedAt,
                                SessionKind kind, int lessonSize, int characterWpm,
                                int effectiveWpm, int lengthMinutes,
                                std::optional<int> playedSeconds)
{
    GradedSession session;
    session.gradedAt = gradedAt;
    session.kind = kind;
    session.lessonSize = lessonSize;
    session.characterWpm = characterWpm;
    session.effectiveWpm = effectiveWpm;
    session.lengthMinutes = lengthMinutes;
    session.playedSeconds = playedSeconds;
    session.counts = result.counts;
    session.tallies = result.tallies;
    return session;
}
