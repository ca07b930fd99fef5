#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "grading/BitParallelDistance.h"
#include "grading/CopyAlignment.h"
#include "grading/CopyAlignmentReference.h"
#include "grading/GradeToken.h"

// A step as the failure message shows it.
void PrintTo(const AlignmentStep &step, std::ostream *os)
{
    *os << static_cast<int>(step.kind) << ':' << step.sent << '/' << step.copied;
}

namespace {

using Tokens = std::vector<GradeToken>;

// Random token texts: characters from the first `letters` of an alphabet (few letters make
// many equally cheap alignments, which is where the choice among them shows), with a word gap
// now and then but never two in a row nor at either end, as fromBytes() gives them.
class TextMaker
{
public:
    explicit TextMaker(unsigned seed)
        : m_random(seed)
    { }

    unsigned roll(unsigned below) { return static_cast<unsigned>(m_random() % below); }

    Tokens text(int length, int letters, unsigned gapEvery)
    {
        Tokens t;
        for (int k = 0; k < length; ++k)
            push(t, gapEvery > 0 && roll(gapEvery) == 0 ? GradeTokens::kGap : letter(letters));
        return tidy(t);
    }

    // A copy of sent with about one change in errorEvery tokens: a token left out, replaced,
    // followed by an extra one, or a gap added or dropped.
    Tokens copyOf(const Tokens &sent, int letters, unsigned errorEvery)
    {
        Tokens t;
        for (const GradeToken s : sent) {
            switch (roll(errorEvery) == 0 ? roll(5) : 5) {
            case 0: // left out
                break;
            case 1: // replaced
                push(t, letter(letters));
                break;
            case 2: // an extra character after it
                push(t, s);
                push(t, letter(letters));
                break;
            case 3: // an extra gap after it
                push(t, s);
                push(t, GradeTokens::kGap);
                break;
            case 4: // a gap dropped, or a character replaced by one
                if (s != GradeTokens::kGap)
                    push(t, GradeTokens::kGap);
                break;
            default:
                push(t, s);
            }
        }
        return tidy(t);
    }

private:
    GradeToken letter(int letters)
    {
        static const char alphabet[] = "etaoinsrhldcumfpgwybvkxjqz0123456789.,?/";
        return static_cast<unsigned char>(alphabet[roll(static_cast<unsigned>(letters))]);
    }

    static void push(Tokens &t, GradeToken token)
    {
        if (token == GradeTokens::kGap && (t.empty() || t.back() == GradeTokens::kGap))
            return;
        t.push_back(token);
    }

    static Tokens tidy(Tokens t)
    {
        if (!t.empty() && t.back() == GradeTokens::kGap)
            t.pop_back();
        return t;
    }

    std::mt19937 m_random;
};

struct PairShape
{
    int length;
    int letters;
    unsigned gapEvery;
    unsigned errorEvery;
    int pairs;
};

// The fast alignment is the same, step by step, as the one worked out cell by cell: the same
// costs and the same choice among equally cheap alignments, for short texts traced from one
// table and for long ones split in parts, for similar texts and for unrelated ones.
TEST(CopyAlignment, MatchesTheCellByCellAlignmentStepByStep)
{
    const PairShape shapes[] = {
        {0, 4, 3, 4, 20},     {1, 2, 2, 1, 40},     {7, 2, 3, 2, 400},   {40, 3, 4, 3, 300},
        {63, 2, 0, 5, 60},    {64, 3, 6, 4, 60},    {65, 2, 5, 6, 60},   {130, 4, 6, 8, 60},
        {300, 2, 3, 5, 30},   {600, 40, 6, 20, 20}, {1100, 3, 6, 10, 6}, {1500, 2, 4, 4, 4},
        {2600, 40, 6, 20, 3}, {3000, 5, 6, 2, 2},
    };
    TextMaker maker(20261221);
    for (const PairShape &shape : shapes) {
        for (int n = 0; n < shape.pairs; ++n) {
            const Tokens sent = maker.text(shape.length, shape.letters, shape.gapEvery);
            // Most copies follow the sent text; some are made up anew, and some are cut short
            // or run on, so one side is far longer than the other.
            Tokens copy;
            switch (maker.roll(6)) {
            case 0:
                copy = maker.text(static_cast<int>(maker.roll(shape.length + 2)), shape.letters,
                                  shape.gapEvery);
                break;
            case 1: // stopped after the first few
                copy = maker.copyOf(sent, shape.letters, shape.errorEvery);
                copy.resize(std::min<std::size_t>(copy.size(), maker.roll(shape.length / 8 + 2)));
                break;
            case 2: // went on after the end
                copy = maker.copyOf(sent, shape.letters, shape.errorEvery);
                for (const GradeToken t : maker.text(shape.length / 2 + 2, shape.letters, 0))
                    copy.push_back(t);
                break;
            default:
                copy = maker.copyOf(sent, shape.letters, shape.errorEvery);
            }
            const bool swap = maker.roll(4) == 0;
            const Tokens &a = swap ? copy : sent;
            const Tokens &b = swap ? sent : copy;
            ASSERT_EQ(alignCopy(a, b), alignCopyCellByCell(a, b))
                << "length " << shape.length << " letters " << shape.letters << " pair " << n
                << " sizes " << a.size() << "/" << b.size();
        }
    }
}

// One word gap against a long text, and the reverse: a table of one row or one column.
TEST(CopyAlignment, MatchesTheCellByCellAlignmentForOneTokenAgainstMany)
{
    TextMaker maker(7);
    const Tokens longText = maker.text(5000, 3, 5);
    for (const Tokens &one : {Tokens{GradeTokens::kGap}, Tokens{'e'}, Tokens{'q'}, Tokens{}}) {
        EXPECT_EQ(alignCopy(one, longText), alignCopyCellByCell(one, longText));
        EXPECT_EQ(alignCopy(longText, one), alignCopyCellByCell(longText, one));
    }
}

// The distances 64 rows at a time against the plain table, at and around the word size.
TEST(BitParallelDistance, AgreesWithThePlainTable)
{
    TextMaker maker(99);
    for (const int length : {0, 1, 2, 63, 64, 65, 127, 128, 129, 200}) {
        for (int n = 0; n < 4; ++n) {
            const Tokens pattern = maker.text(length, 3, 0);
            const Tokens text = maker.text(static_cast<int>(maker.roll(150)), 3, 0);
            std::vector<std::vector<int>> plain(pattern.size() + 1,
                                                std::vector<int>(text.size() + 1));
            for (std::size_t x = 0; x <= pattern.size(); ++x) {
                for (std::size_t y = 0; y <= text.size(); ++y) {
                    plain[x][y] = x == 0 ? static_cast<int>(y)
                        : y == 0
                        ? static_cast<int>(x)
                        : std::min({plain[x - 1][y - 1] + (pattern[x - 1] == text[y - 1] ? 0 : 1),
                                    plain[x - 1][y] + 1, plain[x][y - 1] + 1});
                }
            }
            const BitParallelDistance::Table table(pattern, text);
            for (std::size_t x = 0; x <= pattern.size(); ++x) {
                for (std::size_t y = 0; y <= text.size(); ++y)
                    ASSERT_EQ(table.at(static_cast<int>(x), static_cast<int>(y)), plain[x][y])
                        << length << " " << x << " " << y;
            }
            const int m = static_cast<int>(pattern.size());
            const int columns = static_cast<int>(text.size());
            EXPECT_EQ(BitParallelDistance::lastRow(pattern, text, -columns, m), plain.back())
                << length;
            // Within a band of k either side of the diagonal, every cost up to k is exact
            // and none is ever too low.
            for (const int k : {0, 3, 40, 100}) {
                const std::vector<int> row = BitParallelDistance::lastRow(pattern, text, -k, k);
                for (std::size_t y = 0; y <= text.size(); ++y) {
                    if (plain.back()[y] <= k)
                        ASSERT_EQ(row[y], plain.back()[y]) << length << " " << k << " " << y;
                    else
                        ASSERT_GE(row[y], plain.back()[y]) << length << " " << k << " " << y;
                }
            }
        }
    }
}

// Columns are worked out two at a time, the second a block behind the first: every entry,
// those the band leaves too high included, is the same as one column at a time gives, for
// bands of any shape, odd and even texts and patterns of many blocks.
TEST(BitParallelDistance, ColumnsWorkedInPairsAgreeWithColumnsWorkedAlone)
{
    TextMaker maker(2027);
    struct Band
    {
        int low;
        int high;
    };
    for (const int length : {1, 64, 65, 190, 700}) {
        for (const int extra : {0, 1, 37, 200}) {
            const Tokens pattern = maker.text(length, 4, 0);
            const Tokens text = maker.text(length + extra, 4, 0);
            for (const Band band :
                 {Band{-3, 3}, Band{-70, 10}, Band{0, 130}, Band{-130, -60}, Band{-500, 500}}) {
                ASSERT_EQ(
                    BitParallelDistance::lastRow(pattern, text, band.low, band.high),
                    BitParallelDistance::lastRowColumnByColumn(pattern, text, band.low, band.high))
                    << length << "+" << extra << " " << band.low << ".." << band.high;
            }
        }
    }
}

} // namespace
