/*
 * Sums sent and error counts per token over the given sessions, then lists the tokens in ascending
 * order, leaving out the word gap and whatever was never sent.
 */
#include "grading/ProgressSummary.h"

#include <array>

std::vector<CharacterAccuracy> accuracyByCharacter(const std::vector<GradedSession> &sessions)
{
    std::array<CharacterAccuracy, GradeTokens::kCount> byToken{};
    for (const GradedSession &s : sessions) {
        for (const CharacterTally &t : s.tallies) {
            // The token serves as array index, so values outside the array are skipped.
            if (t.token < 0 || t.token >= GradeTokens::kCount)
                continue;
            byToken[t.token].sent += t.sent;
            byToken[t.token].errors += t.errors();
        }
    }
    std::vector<CharacterAccuracy> result;
    for (int token = 0; token < GradeTokens::kCount; ++token) {
        if (token == GradeTokens::kGap || byToken[token].sent == 0)
            continue;
        CharacterAccuracy a = byToken[token];
        a.token = token;
        result.push_back(a);
    }
    return result;
}
