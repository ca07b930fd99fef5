#include "grading/BitParallelDistance.h"

#include <algorithm>
#include <array>
#include <bit>

// The counts of set bits in the full table take the processor's own instruction where it has
// one, chosen when the program loads, so the same build still runs on processors without it.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__ELF__)
#define PALD_WITH_POPCOUNT_INSTRUCTION __attribute__((target_clones("popcnt", "default")))
#else
#define PALD_WITH_POPCOUNT_INSTRUCTION
#endif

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

namespace {

std::vector<int> bandedLastRow(const std::vector<GradeToken> &pattern,
                               const std::vector<GradeToken> &text, int lowOffset, int highOffset,
                               bool inPairs)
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
    // The blocks a column works on: from `first` to `active`, moved on as the band goes down.
    auto enterColumn = [&](std::size_t y) {
        const std::int64_t column = static_cast<std::int64_t>(y) + 1;
        const int wantedLast = blockOf(column + highOffset);
        while (active < wantedLast) {
            const int from = active < 0 ? 0 : rowsTo(active);
            ++active;
            bottom += rowsTo(active) - from;
        }
        first = std::min(active, std::max(first, blockOf(column + lowOffset)));
    };
    auto rowBit = [&](int w) {
        return w == words - 1 ? last : kHighBit;
    };
    auto leaveColumn = [&](std::size_t y, Carry carry) {
        bottom += static_cast<int>(carry.plus) - static_cast<int>(carry.minus);
        row[y + 1] = bottom + (m - rowsTo(active));
    };
    std::size_t y = 0;
    // Two columns at a time, the second one block behind the first: block w of the second
    // needs only block w of the first and block w - 1 of its own, so the two chains of
    // carries run side by side instead of one after the other. The same steps as one column
    // at a time, in another order, so the costs are the same to the bit.
    for (; inPairs && y + 1 < text.size(); y += 2) {
        enterColumn(y);
        const int firstA = first;
        const int activeA = active;
        const Word *matchA = masks.of(text[y]);
        // The second column's band, worked out before the first column's costs are final:
        // it depends only on the column number, and bottom is settled in column order below.
        const int bottomBefore = bottom;
        enterColumn(y + 1);
        const int firstB = first;
        const int activeB = active;
        const int grownB = bottom - bottomBefore;
        bottom = bottomBefore;
        const Word *matchB = masks.of(text[y + 1]);
        Carry carryA = kTopRow;
        Carry carryB = kTopRow;
        auto stepA = [&](int w) {
            carryA = advanceBlock(plus[w], minus[w], matchA[w], carryA, rowBit(w));
        };
        auto stepB = [&](int v) {
            carryB = advanceBlock(plus[v], minus[v], matchB[v], carryB, rowBit(v));
        };
        // The first column alone until the second one's band starts, then both (the last
        // block of the pattern never among them, so every block ends at its high bit), then
        // what is left of each.
        const int both = std::max(firstA, firstB + 1);
        const int bothEnd = std::min(activeA, words - 2);
        int w = firstA;
        for (; w < both && w <= activeA; ++w)
            stepA(w);
        for (; w <= bothEnd; ++w) {
            carryA = advanceBlock(plus[w], minus[w], matchA[w], carryA, kHighBit);
            carryB = advanceBlock(plus[w - 1], minus[w - 1], matchB[w - 1], carryB, kHighBit);
        }
        for (int v = std::max(firstB, w - 1); v <= activeB; ++v) {
            if (v + 1 == w && w <= activeA)
                stepA(w++);
            stepB(v);
        }
        for (; w <= activeA; ++w)
            stepA(w);
        // Column y ends at its own last block; settle it as if column y + 1 had not grown.
        bottom += static_cast<int>(carryA.plus) - static_cast<int>(carryA.minus);
        row[y + 1] = bottom + (m - rowsTo(activeA));
        bottom += grownB;
        leaveColumn(y + 1, carryB);
    }
    for (; y < text.size(); ++y) {
        enterColumn(y);
        const Word *match = masks.of(text[y]);
        // Above the band the costs are taken to rise by one with every column: never too low.
        Carry carry = kTopRow;
        for (int w = first; w <= active; ++w)
            carry = advanceBlock(plus[w], minus[w], match[w], carry, rowBit(w));
        leaveColumn(y, carry);
    }
    return row;
}

// Every column of the full table, one after the other: the changes of each block of rows and
// the cost just above it.
PALD_WITH_POPCOUNT_INSTRUCTION
void fillColumns(const MatchMasks &masks, const std::vector<GradeToken> &text, Word *plusOut,
                 Word *minusOut, int *topOut)
{
    const int words = masks.words();
    std::vector<Word> plus(static_cast<std::size_t>(words), ~Word{0});
    std::vector<Word> minus(static_cast<std::size_t>(words), 0);
    for (std::size_t y = 0; y < text.size(); ++y) {
        const Word *match = masks.of(text[y]);
        const std::size_t column = y * static_cast<std::size_t>(words);
        Carry carry = kTopRow;
        int top = static_cast<int>(y + 1);
        for (int w = 0; w < words; ++w) {
            carry = advanceBlock(plus[w], minus[w], match[w], carry, kHighBit);
            plusOut[column + w] = plus[w];
            minusOut[column + w] = minus[w];
            topOut[column + w] = top;
            top += std::popcount(plus[w]) - std::popcount(minus[w]);
        }
    }
}

} // namespace

namespace BitParallelDistance {

std::vector<int> lastRow(const std::vector<GradeToken> &pattern,
                         const std::vector<GradeToken> &text, int lowOffset, int highOffset)
{
    return bandedLastRow(pattern, text, lowOffset, highOffset, true);
}

std::vector<int> lastRowColumnByColumn(const std::vector<GradeToken> &pattern,
                                       const std::vector<GradeToken> &text, int lowOffset,
                                       int highOffset)
{
    return bandedLastRow(pattern, text, lowOffset, highOffset, false);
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
    fillColumns(masks, text, m_plus.data(), m_minus.data(), m_top.data());
}

PALD_WITH_POPCOUNT_INSTRUCTION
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
