#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "grading/CopyAlignment.h"
#include "grading/GradeToken.h"

/// The costs and the shared steps of aligning a copy with what was sent, used by the
/// trainer's aligner and by the cell-by-cell one it is checked against. Any thread.
namespace AlignmentParts {

using Kind = AlignmentStep::Kind;

/// Up to this many table cells an alignment is traced back from one full cost table.
inline constexpr std::int64_t kFullTableCells = std::int64_t{1} << 20;
/// A word gap is never copied as a character nor a character as a gap; this cost is never the
/// least (a dropped gap costs nothing), so such a pair never comes out of the alignment.
inline constexpr int kNever = 1 << 24;

/// A word gap only separates the characters: leaving one out or adding one costs nothing.
inline int indelCost(GradeToken token)
{
    return token == GradeTokens::kGap ? 0 : 1;
}

inline int substitutionCost(GradeToken sent, GradeToken copied)
{
    if (sent == copied)
        return 0;
    if (sent == GradeTokens::kGap || copied == GradeTokens::kGap)
        return kNever;
    return 1;
}

/// A stretch of tokens.
struct Range
{
    const GradeToken *data;
    int size;
};

/// Traces the alignment of a and b back from a full cost table (at(i, j) the cost of a[0..i)
/// against b[0..j)) and appends it to out, preferring a pair, then a missed token, then an
/// extra one.
template <typename At>
void appendTracedBack(Range a, Range b, const At &at, std::vector<AlignmentStep> &out)
{
    std::vector<AlignmentStep> reversed;
    reversed.reserve(static_cast<std::size_t>(a.size + b.size));
    int i = a.size;
    int j = b.size;
    while (i > 0 || j > 0) {
        const int here = at(i, j);
        if (i > 0 && j > 0) {
            const bool same = a.data[i - 1] == b.data[j - 1];
            if (here == at(i - 1, j - 1) + substitutionCost(a.data[i - 1], b.data[j - 1])) {
                reversed.push_back(
                    {same ? Kind::Correct : Kind::Wrong, a.data[i - 1], b.data[j - 1]});
                --i;
                --j;
                continue;
            }
        }
        if (i > 0 && here == at(i - 1, j) + indelCost(a.data[i - 1])) {
            reversed.push_back({Kind::Missed, a.data[i - 1], -1});
            --i;
            continue;
        }
        reversed.push_back({Kind::Extra, -1, b.data[j - 1]});
        --j;
    }
    out.insert(out.end(), reversed.rbegin(), reversed.rend());
}

/// The whole alignment: the stretches where sent and copy agree at both ends are matched
/// directly (matching equal tokens there is always one of the cheapest alignments), and
/// alignMiddle(a, b, steps) appends the alignment of what lies between.
template <typename AlignMiddle>
std::vector<AlignmentStep> alignTrimmed(const std::vector<GradeToken> &sent,
                                        const std::vector<GradeToken> &copy,
                                        const AlignMiddle &alignMiddle)
{
    std::vector<AlignmentStep> steps;
    steps.reserve(std::max(sent.size(), copy.size()));
    std::size_t prefix = 0;
    while (prefix < sent.size() && prefix < copy.size() && sent[prefix] == copy[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < sent.size() - prefix && suffix < copy.size() - prefix
           && sent[sent.size() - 1 - suffix] == copy[copy.size() - 1 - suffix])
        ++suffix;

    for (std::size_t k = 0; k < prefix; ++k)
        steps.push_back({Kind::Correct, sent[k], copy[k]});
    const Range a{sent.data() + prefix, static_cast<int>(sent.size() - prefix - suffix)};
    const Range b{copy.data() + prefix, static_cast<int>(copy.size() - prefix - suffix)};
    alignMiddle(a, b, steps);
    for (std::size_t k = 0; k < suffix; ++k) {
        const std::size_t s = sent.size() - suffix + k;
        const std::size_t c = copy.size() - suffix + k;
        steps.push_back({Kind::Correct, sent[s], copy[c]});
    }
    return steps;
}

} // namespace AlignmentParts
