#include "grading/BitParallelDistance.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

using Word = std::uint64_t;
constexpr int kWordBits = 64;
constexpr Word kHighBit = Word{1} << (kWordBits - 1);

// The rows of the pattern that hold each token, as one bit per row; tokens that the pattern
// does not hold share the first, empty, entry.
class MatchMasks
{
public:
    explicit MatchMasks(const std::vector<GradeToken> &pattern)
        : m_words(static_cast<int>((pattern.size() + kWordBits - 1) / kWordBits))
    {
        m_symbol.fill(0);
        int symbols = 1;
        for (const GradeToken t : pattern) {
            if (m_symbol[t] == 0)
                m_symbol[t] = symbols++;
        }
        m_masks.assign(static_cast<std::size_t>(symbols) * m_words, 0);
        for (std::size_t row = 0; row < pattern.size(); ++row) {
            m_masks[static_cast<std::size_t>(m_symbol[pattern[row]]) * m_words + row / kWordBits]
                |= Word{1} << (row % kWordBits);
        }
    }

    int words() const { return m_words; }
    const Word *of(GradeToken t) const
    {
        return m_masks.data() + static_cast<std::size_t>(m_symbol[t]) * m_words;
    }

private:
    int m_words;
    std::array<int, GradeTokens::kCount> m_symbol{};
    std::vector<Word> m_masks;
};

// How the cost of one row changed from one column to the next, as two bits: one for a rise
// by one, one for a fall by one (neither: unchanged).
struct Carry
{
    Word plus;
    Word minus;
};

// Moves one block of 64 rows on by one column. plus/minus hold the rows whose cost rises or
// falls by one against the row above; carry is how the cost of the row above the block changed
// from the last column to this one. Returns the same change for the row marked by lastRow.
// Without branches, as the changes follow the texts and no prediction would hold.
inline Carry advanceBlock(Word &plus, Word &minus, Word match, Carry carry, Word lastRow)
{
    const Word xv = match | minus;
    match |= carry.minus;
    const Word xh = (((match & plus) + plus) ^ plus) | match;
    Word ph = minus | ~(xh | plus);
    Word mh = plus & xh;
    const Carry out{(ph & lastRow) != 0, (mh & lastRow) != 0};
    ph = (ph << 1) | carry.plus;
    mh = (mh << 1) | carry.minus;
    plus = mh | ~(xv | ph);
    minus = ph & xv;
    return out;
}

// The top row of the table costs one more with every column.
constexpr Carry kTopRow{1, 0};

Word lastRowBit(std::size_t patternSize)
{
    return Word{1} << ((patternSize - 1) % kWordBits);
}

} // namespace

namespace BitParallelDistance {

std::vector<int> lastRow(const std::vector<GradeToken> &pattern,
                         const std::vector<GradeToken> &text, int lowOffset, int highOffset)
{
    std::vector<int> row(text.size() + 1);
    const int m = static_cast<int>(pattern.size());
    if (m == 0) {
        for (std::size_t y = 0; y <= text.size(); ++y)
            row[y] = static_cast<int>(y);
        return row;
    }
    const MatchMasks masks(pattern);
    const int words = masks.words();
    const Word last = lastRowBit(pattern.size());
    auto blockOf = [&](std::int64_t x) {
        return static_cast<int>(std::clamp<std::int64_t>((x - 1) / kWordBits, 0, words - 1));
    };
    auto rowsTo = [&](int block) {
        return std::min(m, (block + 1) * kWordBits);
    };
    // Column 0: every row costs one more than the one above. A block outside the band keeps
    // that until the band reaches it, so it starts from costs that are never too low.
    std::vector<Word> plus(static_cast<std::size_t>(words), ~Word{0});
    std::vector<Word> minus(static_cast<std::size_t>(words), 0);
    int first = 0;
    int active = -1; // the last block the band has reached
    int bottom = 0; // the cost of the last row of block `active`, or of the top row
    row[0] = m;
    for (std::size_t y = 0; y < text.size(); ++y) {
        const std::int64_t column = static_cast<std::int64_t>(y) + 1;
        const int wantedLast = blockOf(column + highOffset);
        while (active < wantedLast) {
            const int from = active < 0 ? 0 : rowsTo(active);
            ++active;
            bottom += rowsTo(active) - from;
        }
        first = std::min(active, std::max(first, blockOf(column + lowOffset)));
        const Word *match = masks.of(text[y]);
        // Above the band the costs are taken to rise by one with every column: never too low.
        Carry carry = kTopRow;
        for (int w = first; w <= active; ++w)
            carry = advanceBlock(plus[w], minus[w], match[w], carry,
                                 w == words - 1 ? last : kHighBit);
        bottom += static_cast<int>(carry.plus) - static_cast<int>(carry.minus);
        row[y + 1] = bottom + (m - rowsTo(active));
    }
    return row;
}

Table::Table(const std::vector<GradeToken> &pattern, const std::vector<GradeToken> &text)
{
    if (pattern.empty())
        return;
    const MatchMasks masks(pattern);
    m_words = masks.words();
    const std::size_t cells = text.size() * static_cast<std::size_t>(m_words);
    m_plus.resize(cells);
    m_minus.resize(cells);
    m_top.resize(cells);
    std::vector<Word> plus(static_cast<std::size_t>(m_words), ~Word{0});
    std::vector<Word> minus(static_cast<std::size_t>(m_words), 0);
    for (std::size_t y = 0; y < text.size(); ++y) {
        const Word *match = masks.of(text[y]);
        const std::size_t column = y * static_cast<std::size_t>(m_words);
        Carry carry = kTopRow;
        int top = static_cast<int>(y + 1);
        for (int w = 0; w < m_words; ++w) {
            carry = advanceBlock(plus[w], minus[w], match[w], carry, kHighBit);
            m_plus[column + w] = plus[w];
            m_minus[column + w] = minus[w];
            m_top[column + w] = top;
            top += std::popcount(plus[w]) - std::popcount(minus[w]);
        }
    }
}

int Table::at(int x, int y) const
{
    if (x == 0)
        return y;
    if (y == 0)
        return x;
    const int w = (x - 1) / kWordBits;
    const int rows = x - w * kWordBits;
    const Word mask = rows == kWordBits ? ~Word{0} : (Word{1} << rows) - 1;
    const std::size_t cell = static_cast<std::size_t>(y - 1) * m_words + w;
    return m_top[cell] + std::popcount(m_plus[cell] & mask) - std::popcount(m_minus[cell] & mask);
}

} // namespace BitParallelDistance
