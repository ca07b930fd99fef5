/*
 * Builds the record of a graded session from a grade result and the session's settings, and
 * translates session kinds to and from their recorded names. Both translations search
 * kPracticeKinds, so a name leads back to its kind only while no two rows with different kinds
 * share it.
 */
#include "grading/GradedSession.h"

#include <map>
#include <utility>

#include "session/PracticeKind.h"

QString sessionKindName(SessionKind kind)
{
    for (const PracticeKind &practice : kPracticeKinds) {
        if (practice.session == kind)
            return QLatin1String(practice.recordName);
    }
    // A kind without a row gives a null string.
    return QString();
}

std::optional<SessionKind> sessionKindFromName(const QString &name)
{
    for (const PracticeKind &practice : kPracticeKinds) {
        if (name == QLatin1String(practice.recordName))
            return practice.session;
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
    // The alignment steps are not kept in the session, so the substitutions are counted from them
    // here.
    session.confusions = confusionsOf(result);
    session.recognition = std::move(recognition);
    return session;
}

std::vector<Confusion> confusionsOf(const GradeResult &result)
{
    // Keyed by sent, then copied token, which also orders the result: k taken twice for r and r
    // once for k give {k, r, 2}, {r, k, 1}.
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
