#pragma once

#include <algorithm>
#include <array>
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

/// Where a long text is split in two: the positions in sent and in copy where the first part
/// ends, and the costs of the two parts.
struct Split
{
    int sent = 0;
    int copy = 0;
    int firstCost = 0;
    int secondCost = 0;
};

/// Long texts are aligned in parts, by halving the shorter one and cutting the other where
/// the costs of the two parts add up to the least (the first such place): a copy that stops
/// early or starts late is halved within what was copied, where the alignment is seldom in
/// doubt, not in the stretch it left out, where a part could take the copy's last groups
/// away from the place they belong. splitAt(x, y) halves x and cuts y; costs are symmetric,
/// so either text can be x.
template <typename SplitAt> Split splitShorter(Range a, Range b, const SplitAt &splitAt)
{
    if (b.size < a.size) {
        const Split s = splitAt(b, a);
        return {s.copy, s.sent, s.firstCost, s.secondCost};
    }
    return splitAt(a, b);
}

/// Where a stretch lies in the whole texts: at their start or end, or with aligned tokens
/// before or after it.
struct Ends
{
    /// Nothing of either text comes before the stretch.
    bool atStart = true;
    /// Nothing of either text comes after it.
    bool atEnd = true;
};

/// The choice among equally cheap alignments. Every alignment of least cost has the same
/// counts and score; these costs only say which of them shows where the learner erred:
/// - a word gap left out or added costs kGapIndel, so groups line up with groups;
/// - a run of missed and extra characters between two aligned ones costs kInnerRun, so the
///   wrong characters stay beside the right ones around them (a copy that stops early, or
///   starts late, misses the end or the start, not a group in the middle);
/// - such a run that begins or ends inside a group of either text costs kInsideGroup for each
///   text, so a group is missed or added as a whole where it can be.
inline constexpr int kGapIndel = 1;
inline constexpr int kInnerRun = 1;
inline constexpr int kInsideGroup = 2;

/// The alignment of a and b from a full cost table (at(i, j) the cost of a[0..i) against
/// b[0..j)): of the cheapest alignments, the one of least cost as above (ties: a pair before a
/// missed token before an extra one, from the start), appended to out. Time and memory grow
/// with the cells that lie on some cheapest alignment, not with the whole table.
template <typename At>
void appendChosen(Range a, Range b, const At &at, std::vector<AlignmentStep> &out, Ends ends = {})
{
    // Where the walk stands: before any pair (at the start of the texts, missing or adding is
    // free), just after a pair, or inside a run of missed and extra characters after one.
    enum State
    {
        Lead,
        Paired,
        InRun,
        kStates
    };
    constexpr int kUnreachable = kNever;
    using Costs = std::array<int, kStates>;

    const auto insideGroup = [](Range r, int k) {
        return k > 0 && k < r.size && r.data[k - 1] != GradeTokens::kGap
            && r.data[k] != GradeTokens::kGap;
    };
    const auto edge = [&](int i, int j) {
        return kInsideGroup * (int{insideGroup(a, i)} + int{insideGroup(b, j)});
    };
    // One move from (i, j) in state s on a cheapest alignment: its cost here and the state
    // after it.
    struct Move
    {
        int cost;
        State next;
    };
    const auto pairMove = [&](int i, int j, State s) {
        return Move{s == InRun ? kInnerRun + edge(i, j) : s == Lead ? edge(i, j) : 0, Paired};
    };
    const auto indelMove = [&](int i, int j, State s, GradeToken token) {
        if (token == GradeTokens::kGap)
            return Move{kGapIndel, s};
        return s == Paired ? Move{edge(i, j), InRun} : Move{0, s};
    };
    const Costs atFinish = ends.atEnd ? Costs{0, 0, 0} : Costs{0, 0, kInnerRun};

    // The cells of row i that lie on a cheapest alignment, from column low[i] on, each with
    // its cost in the table and the least cost of the rest of the way in every state
    // (kUnreachable off the way). Rows are filled from the last up; each holds only its
    // stretch of such cells, so a close copy visits little more than the diagonal.
    struct Cell
    {
        int cost;
        Costs rest;
    };
    const int n = a.size;
    const int m = b.size;
    std::vector<int> low(static_cast<std::size_t>(n) + 1);
    std::vector<int> width(static_cast<std::size_t>(n) + 1);
    std::vector<std::size_t> first(static_cast<std::size_t>(n) + 1);
    std::vector<Cell> cells;
    const auto cellAt = [&](int i, int j) -> const Cell * {
        const std::size_t r = static_cast<std::size_t>(i);
        if (j < low[r] || j >= low[r] + width[r])
            return nullptr;
        return &cells[first[r] + static_cast<std::size_t>(j - low[r])];
    };
    const auto onTheWay = [](const Cell &c) {
        return c.rest[Paired] < kUnreachable;
    };
    std::vector<Cell> row;
    for (int i = n; i >= 0; --i) {
        // Below the row, its cells can only come from columns low - 1 .. high of the next
        // row; extra tokens then reach further to the left.
        const int high = i == n ? m : std::min(m, low[i + 1] + width[i + 1] - 1);
        const int from = i == n ? m : std::max(0, low[i + 1] - 1);
        row.clear();
        int top = high; // the column of the first cell in row
        for (int j = high; j >= 0; --j) {
            Cell cell{at(i, j), {kUnreachable, kUnreachable, kUnreachable}};
            if (i == n && j == m) {
                cell.rest = atFinish;
            } else {
                // The cell to the right is the one before it in row, when the stretch has begun.
                const Cell *right = j < m && !row.empty() ? &row.back() : nullptr;
                const Cell *diagonal = i < n && j < m ? cellAt(i + 1, j + 1) : nullptr;
                const Cell *down = i < n ? cellAt(i + 1, j) : nullptr;
                const bool pairs = diagonal
                    && diagonal->cost == cell.cost + substitutionCost(a.data[i], b.data[j]);
                const bool misses = down && down->cost == cell.cost + indelCost(a.data[i]);
                const bool adds = right && right->cost == cell.cost + indelCost(b.data[j]);
                for (int s = 0; s < kStates; ++s) {
                    const State state = static_cast<State>(s);
                    int &best = cell.rest[static_cast<std::size_t>(s)];
                    const auto consider = [&best](Move move, const Cell &after) {
                        if (after.rest[move.next] < kUnreachable)
                            best = std::min(best, move.cost + after.rest[move.next]);
                    };
                    if (pairs)
                        consider(pairMove(i, j, state), *diagonal);
                    if (misses)
                        consider(indelMove(i, j, state, a.data[i]), *down);
                    if (adds)
                        consider(indelMove(i, j, state, b.data[j]), *right);
                }
            }
            if (!onTheWay(cell) && j < from)
                break; // nothing further left can reach the end
            if (!onTheWay(cell) && row.empty())
                continue; // the stretch has not begun yet
            if (row.empty())
                top = j;
            row.push_back(cell);
        }
        // The stretch ends at its leftmost cell on the way.
        while (!row.empty() && !onTheWay(row.back()))
            row.pop_back();
        low[static_cast<std::size_t>(i)] = top + 1 - static_cast<int>(row.size());
        width[static_cast<std::size_t>(i)] = static_cast<int>(row.size());
        first[static_cast<std::size_t>(i)] = cells.size();
        cells.insert(cells.end(), row.rbegin(), row.rend());
    }
    // From the start, each move the cheapest way on (kind 0 a pair, 1 a missed token, 2 an
    // extra one).
    int i = 0;
    int j = 0;
    State state = ends.atStart ? Lead : Paired;
    while (i < n || j < m) {
        const int here = cellAt(i, j)->cost;
        int bestCost = kUnreachable;
        int bestKind = -1;
        State bestNext = state;
        const auto consider = [&](int kind, Move move, const Cell *after, int step) {
            if (!after || after->cost != here + step || after->rest[move.next] >= kUnreachable)
                return;
            if (const int total = move.cost + after->rest[move.next]; total < bestCost) {
                bestCost = total;
                bestKind = kind;
                bestNext = move.next;
            }
        };
        if (i < n && j < m)
            consider(0, pairMove(i, j, state), cellAt(i + 1, j + 1),
                     substitutionCost(a.data[i], b.data[j]));
        if (i < n)
            consider(1, indelMove(i, j, state, a.data[i]), cellAt(i + 1, j), indelCost(a.data[i]));
        if (j < m)
            consider(2, indelMove(i, j, state, b.data[j]), cellAt(i, j + 1), indelCost(b.data[j]));
        switch (bestKind) {
        case 0:
            out.push_back(
                {a.data[i] == b.data[j] ? Kind::Correct : Kind::Wrong, a.data[i], b.data[j]});
            ++i;
            ++j;
            break;
        case 1:
            out.push_back({Kind::Missed, a.data[i], -1});
            ++i;
            break;
        default:
            out.push_back({Kind::Extra, -1, b.data[j]});
            ++j;
            break;
        }
        state = bestNext;
    }
}

/// The whole alignment of sent with copy: alignWhole(a, b, steps) appends it. No stretch of
/// equal tokens at either end is matched beforehand: a copy that stops early may end with a
/// character that only by chance is the last one sent.
template <typename AlignWhole>
std::vector<AlignmentStep> alignTexts(const std::vector<GradeToken> &sent,
                                      const std::vector<GradeToken> &copy,
                                      const AlignWhole &alignWhole)
{
    std::vector<AlignmentStep> steps;
    steps.reserve(std::max(sent.size(), copy.size()));
    alignWhole(Range{sent.data(), static_cast<int>(sent.size())},
               Range{copy.data(), static_cast<int>(copy.size())}, steps);
    return steps;
}

} // namespace AlignmentParts
