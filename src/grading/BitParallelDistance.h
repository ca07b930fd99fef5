#pragma once

#include <cstdint>
#include <vector>

#include "grading/GradeToken.h"

/// Unit-cost edit distances between token strings (each substitution, omission and insertion
/// costs 1), 64 rows of the cost table at a time: the rows follow the pattern, the columns the
/// text. Any thread.
namespace BitParallelDistance {

/// row[y] = distance(pattern, text[0..y)) for y = 0..text.size(), worked out only within a
/// band: at column y, rows y + lowOffset .. y + highOffset. No entry is ever below the
/// distance, and an entry is exact when some cheapest path to it keeps inside the band (every
/// cell of a path of cost c lies within c of the diagonal). Time text * band / 64, memory
/// linear. Any thread.
std::vector<int> lastRow(const std::vector<GradeToken> &pattern,
                         const std::vector<GradeToken> &text, int lowOffset, int highOffset);

/// The same row as lastRow, one column after the other instead of two side by side: the
/// reference the faster order is checked against. Any thread.
std::vector<int> lastRowColumnByColumn(const std::vector<GradeToken> &pattern,
                                       const std::vector<GradeToken> &text, int lowOffset,
                                       int highOffset);

/// The whole cost table of pattern against text, 2 bits a cell and one count per 64 rows of
/// a column, for tracing an alignment back through it. Any thread; a table is not changed
/// once built.
class Table
{
public:
    Table(const std::vector<GradeToken> &pattern, const std::vector<GradeToken> &text);

    /// distance(pattern[0..x), text[0..y)) for 0 <= x <= pattern size, 0 <= y <= text size.
    int at(int x, int y) const;

private:
    int m_words = 0;
    // Per column 1..text size and per 64 rows: the rows whose cost is one more (plus) or one
    // less (minus) than the one above, and the cost just above the first of them.
    std::vector<std::uint64_t> m_plus;
    std::vector<std::uint64_t> m_minus;
    std::vector<int> m_top;
};

} // namespace BitParallelDistance
