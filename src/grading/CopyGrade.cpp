/*
 * Turns an alignment of sent and copied tokens into a grade. The byte and text entry points differ
 * only in how they make tokens, and both end in gradeTokens(), which walks the alignment steps
 * once to fill the overall counts and the per-token tallies together. The score and the list of
 * most missed characters are derived from those results afterwards.
 */
#include "grading/CopyGrade.h"

#include <algorithm>
#include <array>
#include <cstdint>

int GradeCounts::scorePermille() const
{
    if (sent <= 0)
        return 0;
    // Each extra character cancels a correct one, down to zero, so typing more than was sent
    // cannot raise the score. With 20 sent, 18 correct and 1 extra, 17 * 1000 / 20 gives 850.
    const std::int64_t kept = std::max(0, correct - extra);
    return static_cast<int>(kept * 1000 / sent);
}

CharacterTally GradeResult::tally(GradeToken token) const
{
    const auto it = std::find_if(tallies.begin(), tallies.end(),
                                 [token](const CharacterTally &t) { return t.token == token; });
    // Tokens neither sent nor added have no entry in tallies, so the caller gets a tally that
    // carries just the token.
    return it != tallies.end() ? *it : CharacterTally{token};
}

GradeResult gradeTokens(const std::vector<GradeToken> &sent, const std::vector<GradeToken> &copy)
{
    GradeResult result;
    result.steps = alignCopy(sent, copy);
    const auto characters = [](const std::vector<GradeToken> &tokens) {
        return static_cast<int>(std::count_if(tokens.begin(), tokens.end(),
                                              [](GradeToken t) { return t != GradeTokens::kGap; }));
    };
    // Among characters, sent equals correct + wrong + missed, and copied equals correct + wrong +
    // extra, since the alignment covers each token once.
    result.counts.sent = characters(sent);
    result.counts.copied = characters(copy);

    // Word gaps are tallied like characters, but only characters count towards the score.
    std::array<CharacterTally, GradeTokens::kCount> byToken{};
    for (const AlignmentStep &step : result.steps) {
        // An Extra step has -1 as its sent token, so its copied token decides. The same holds for
        // the index into byToken below, where -1 would be out of range.
        const bool gap = step.kind == AlignmentStep::Kind::Extra ? step.copied == GradeTokens::kGap
                                                                 : step.sent == GradeTokens::kGap;
        // Steps on gaps count into this throwaway, which keeps the switch the same for both while
        // byToken still records them.
        GradeCounts discarded;
        GradeCounts &counts = gap ? discarded : result.counts;
        switch (step.kind) {
        case AlignmentStep::Kind::Correct:
            ++counts.correct;
            ++byToken[step.sent].sent;
            break;
        case AlignmentStep::Kind::Wrong:
            ++counts.wrong;
            ++byToken[step.sent].sent;
            ++byToken[step.sent].wrong;
            break;
        case AlignmentStep::Kind::Missed:
            ++counts.missed;
            ++byToken[step.sent].sent;
            ++byToken[step.sent].missed;
            break;
        case AlignmentStep::Kind::Extra:
            ++counts.extra;
            ++byToken[step.copied].extra;
            break;
        }
    }
    // Going up by token leaves tallies ordered by token, which mostMissed() relies on for its
    // ties.
    for (int token = 0; token < GradeTokens::kCount; ++token) {
        CharacterTally t = byToken[token];
        if (t.sent == 0 && t.extra == 0)
            continue;
        t.token = token;
        result.tallies.push_back(t);
    }
    return result;
}

GradeResult gradeCopy(const QByteArray &sent, const QByteArray &copy)
{
    return gradeTokens(GradeTokens::fromBytes(sent), GradeTokens::fromBytes(copy));
}

GradeResult gradeTypedCopy(const QByteArray &sent, const QString &copy)
{
    return gradeTokens(GradeTokens::fromBytes(sent), GradeTokens::fromText(copy));
}

std::vector<CharacterTally> mostMissed(const GradeResult &result, int limit)
{
    std::vector<CharacterTally> missed;
    for (const CharacterTally &t : result.tallies) {
        if (t.token != GradeTokens::kGap && t.errors() > 0)
            missed.push_back(t);
    }
    std::stable_sort(
        missed.begin(), missed.end(), [](const CharacterTally &a, const CharacterTally &b) {
            // Cross-multiplying compares the shares exactly, without division: at 3 errors each, 3
            // of 5 comes before 3 of 10 because 3 * 10 > 3 * 5.
            if (a.errors() != b.errors())
                return a.errors() > b.errors();
            // a higher share: a.errors/a.sent > b.errors/b.sent
            return std::int64_t{a.errors()} * b.sent > std::int64_t{b.errors()} * a.sent;
        });
    // A negative limit returns the full list, and 0 an empty one.
    if (limit >= 0 && missed.size() > static_cast<std::size_t>(limit))
        missed.resize(static_cast<std::size_t>(limit));
    return missed;
}

QString scoreText(int scorePermille)
{
    // Thousandths become a percentage with one decimal: 855 gives 85.5%. The last percent sign is
    // literal, as no digit follows it.
    return QStringLiteral("%1.%2%").arg(scorePermille / 10).arg(scorePermille % 10);
}
