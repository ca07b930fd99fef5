#include "grading/CopyAlignmentReference.h"

#include <algorithm>
#include <cstdint>

#include "grading/AlignmentParts.h"

namespace {

using namespace AlignmentParts;

// Edit costs of the whole of a against every prefix of b: row[j] = cost(a, b[0..j)).
std::vector<int> lastRowForward(Range a, Range b)
{
    std::vector<int> row(static_cast<std::size_t>(b.size) + 1);
    row[0] = 0;
    for (int j = 1; j <= b.size; ++j)
        row[j] = row[j - 1] + indelCost(b.data[j - 1]);
    for (int i = 1; i <= a.size; ++i) {
        const int omission = indelCost(a.data[i - 1]);
        // One row is overwritten in place, so diagonal saves the previous row's value at j - 1
        // before it is lost. For a = A and b = A B, the row goes from 0 1 2 to 1 0 1.
        int diagonal = row[0];
        row[0] += omission;
        for (int j = 1; j <= b.size; ++j) {
            const int above = row[j];
            const int substitution = diagonal + substitutionCost(a.data[i - 1], b.data[j - 1]);
            row[j]
                = std::min({substitution, above + omission, row[j - 1] + indelCost(b.data[j - 1])});
            diagonal = above;
        }
    }
    return row;
}

// Edit costs of the whole of a against every suffix of b: row[j] = cost(a, b[j..)).
std::vector<int> lastRowBackward(Range a, Range b)
{
    std::vector<int> row(static_cast<std::size_t>(b.size) + 1);
    // The mirror of the forward pass: the empty suffix sits at b.size, and both loops run
    // downwards so that row[j + 1] is already updated when row[j] needs it.
    row[b.size] = 0;
    for (int j = b.size - 1; j >= 0; --j)
        row[j] = row[j + 1] + indelCost(b.data[j]);
    for (int i = a.size - 1; i >= 0; --i) {
        const int omission = indelCost(a.data[i]);
        int diagonal = row[b.size];
        row[b.size] += omission;
        for (int j = b.size - 1; j >= 0; --j) {
            const int below = row[j];
            const int substitution = diagonal + substitutionCost(a.data[i], b.data[j]);
            row[j] = std::min({substitution, below + omission, row[j + 1] + indelCost(b.data[j])});
            diagonal = below;
        }
    }
    return row;
}

void appendFromTable(Range a, Range b, Ends ends, std::vector<AlignmentStep> &out)
{
    const int width = b.size + 1;
    std::vector<int> cost(static_cast<std::size_t>(a.size + 1) * width);
    auto at = [&](int i, int j) -> int & {
        return cost[static_cast<std::size_t>(i) * width + j];
    };
    at(0, 0) = 0;
    for (int j = 1; j <= b.size; ++j)
        at(0, j) = at(0, j - 1) + indelCost(b.data[j - 1]);
    for (int i = 1; i <= a.size; ++i) {
        const int omission = indelCost(a.data[i - 1]);
        at(i, 0) = at(i - 1, 0) + omission;
        for (int j = 1; j <= b.size; ++j) {
            const int substitution
                = at(i - 1, j - 1) + substitutionCost(a.data[i - 1], b.data[j - 1]);
            at(i, j) = std::min(
                {substitution, at(i - 1, j) + omission, at(i, j - 1) + indelCost(b.data[j - 1])});
        }
    }

    appendChosen(a, b, at, out, ends);
}

// Splits x in halves and y where the two halves' costs add up to the least (the first such
// place); sent stands for x and copy for y.
Split halve(Range x, Range y)
{
    const int middle = x.size / 2;
    const std::vector<int> forward = lastRowForward({x.data, middle}, y);
    const std::vector<int> backward = lastRowBackward({x.data + middle, x.size - middle}, y);
    int split = 0;
    for (int j = 1; j <= y.size; ++j) {
        if (forward[j] + backward[j] < forward[split] + backward[split])
            split = j;
    }
    return {middle, split, forward[split], backward[split]};
}

// Aligns a with b, split in parts as the trainer's aligner splits them, so memory stays
// linear however long the texts are.
void appendAlignment(Range a, Range b, Ends ends, std::vector<AlignmentStep> &out)
{
    if (std::min(a.size, b.size) <= 1
        || static_cast<std::int64_t>(a.size + 1) * (b.size + 1) <= kFullTableCells) {
        appendFromTable(a, b, ends, out);
        return;
    }
    const Split s = splitShorter(a, b, halve);
    appendAlignment({a.data, s.sent}, {b.data, s.copy}, {ends.atStart, false}, out);
    appendAlignment({a.data + s.sent, a.size - s.sent}, {b.data + s.copy, b.size - s.copy},
                    {false, ends.atEnd}, out);
}

} // namespace

std::vector<AlignmentStep> alignCopyCellByCell(const std::vector<GradeToken> &sent,
                                               const std::vector<GradeToken> &copy)
{
    return alignTexts(sent, copy, [](Range a, Range b, std::vector<AlignmentStep> &steps) {
        appendAlignment(a, b, Ends{}, steps);
    });
}
