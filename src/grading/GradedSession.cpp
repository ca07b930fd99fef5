/*
 * Builds the record entry of a graded copy and converts session kinds to and from their stored
 * names. Counts and tallies are taken from the result as they are, while the confusions are
 * derived from its alignment steps.
 */
#include "grading/GradedSession.h"

#include <map>
#include <utility>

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
    // Reached only by a value outside the enumerators; the empty name matches no kind when read
    // back.
    return QString();
}

std::optional<SessionKind> sessionKindFromName(const QString &name)
{
    // Searching through sessionKindName keeps both directions in agreement. A new kind has to be
    // added to this list too, or its stored name is not recognised.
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
                                std::optional<int> playedSeconds,
                                std::vector<RecognitionTally> recognition)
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
    session.confusions = confusionsOf(result);
    session.recognition = std::move(recognition);
    return session;
}

std::vector<Confusion> confusionsOf(const GradeResult &result)
{
    // The map's key order gives the promised order by sent, then copied token, and a new pair
    // starts at 0. If k was copied as x twice and as r once, the result is (k, r, 1), (k, x, 2).
    std::map<std::pair<GradeToken, GradeToken>, int> pairs;
    for (const AlignmentStep &step : result.steps) {
        if (step.kind == AlignmentStep::Kind::Wrong)
            ++pairs[{step.sent, step.copied}];
    }
    std::vector<Confusion> confusions;
    confusions.reserve(pairs.size());
    for (const auto &[pair, count] : pairs)
        confusions.push_back(Confusion{pair.first, pair.second, count});
    return confusions;
}
