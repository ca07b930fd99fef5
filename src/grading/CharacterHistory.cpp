/*
 * Condenses the record of graded sessions into two kinds of figures: confusion totals over all
 * sessions, and per-character sums over the latest ones. Both passes gather into a map keyed by
 * token, whose order then shapes the returned vector. The sums stay raw; shares and means are
 * worked out from them on request.
 */
#include "grading/CharacterHistory.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

std::vector<Confusion> confusionTotals(const std::vector<GradedSession> &sessions)
{
    std::map<std::pair<GradeToken, GradeToken>, qint64> sums;
    for (const GradedSession &s : sessions) {
        for (const Confusion &c : s.confusions)
            sums[{c.sent, c.copied}] += c.count;
    }
    std::vector<Confusion> totals;
    totals.reserve(sums.size());
    for (const auto &[pair, count] : sums) {
        // The sum runs in 64 bits and is capped here, so a huge total stays at INT_MAX instead of
        // wrapping.
        totals.push_back(
            Confusion{pair.first, pair.second, static_cast<int>(std::min<qint64>(count, INT_MAX))});
    }
    // The map is ordered by sent and copied token, so a stable sort keeps that for ties.
    std::stable_sort(totals.begin(), totals.end(),
                     [](const Confusion &a, const Confusion &b) { return a.count > b.count; });
    return totals;
}

int RecentCharacter::errorPermille() const
{
    // Clamping errors to 0..sent keeps the result within 0..1000. The division rounds down: 1
    // error in 3 gives 333.
    return sent > 0 ? static_cast<int>(std::clamp<qint64>(errors, 0, sent) * 1000 / sent) : 0;
}

std::optional<int> RecentCharacter::meanRecognitionMs() const
{
    if (timed <= 0)
        return std::nullopt;
    return static_cast<int>(totalMs / timed);
}

std::vector<RecentCharacter> recentCharacters(const std::vector<GradedSession> &sessions, int count)
{
    std::map<GradeToken, RecentCharacter> byToken;
    // With 12 sessions and a count of 10 this starts at index 2; a negative count acts as 0 and
    // selects no session.
    const std::size_t first = sessions.size() > static_cast<std::size_t>(std::max(count, 0))
        ? sessions.size() - static_cast<std::size_t>(std::max(count, 0))
        : 0;
    for (std::size_t i = first; i < sessions.size(); ++i) {
        for (const CharacterTally &t : sessions[i].tallies) {
            if (t.token == GradeTokens::kGap || t.sent == 0)
                continue;
            RecentCharacter &r = byToken[t.token];
            r.token = t.token;
            r.sent += t.sent;
            r.errors += t.errors();
        }
        // A token with times but no sent tally still gets an entry here, with sent left at 0.
        for (const RecognitionTally &t : sessions[i].recognition) {
            RecentCharacter &r = byToken[t.token];
            r.token = t.token;
            r.timed += t.count;
            r.totalMs += t.totalMs;
        }
    }
    std::vector<RecentCharacter> result;
    result.reserve(byToken.size());
    for (const auto &[token, r] : byToken)
        result.push_back(r);
    return result;
}
