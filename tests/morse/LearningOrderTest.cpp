/*
 * Checks the two built-in learning orders and the lookup from a typed byte to a position in them.
 * The rows below are written out by hand and serve twice: they are compared with the tables, and
 * expectedEntry derives from them what each byte should look up to. A final table gives plain
 * numbers, so that a mistake in expectedEntry would not go unnoticed. A new or moved character has
 * to be entered in the rows for both orders.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "morse/LearningOrder.h"

namespace {

// One position in both orders. The two characters in a row are unrelated; they only share the
// position.
struct Row
{
    int position;
    const char *standardDisplay;
    const char *standardCode;
    const char *alternativeDisplay;
    const char *alternativeCode;
};

// Both learning orders, position by position.
const Row kOrders[] = {
    {0, " ", " ", " ", " "},
    {1, "k", "-.-", "w", ".--"},
    {2, "m", "--", "b", "-..."},
    {3, "r", ".-.", "m", "--"},
    {4, "s", "...", "h", "...."},
    {5, "u", "..-", "a", ".-"},
    {6, "a", ".-", "t", "-"},
    {7, "p", ".--.", "j", ".---"},
    {8, "t", "-", "s", "..."},
    {9, "l", ".-..", "n", "-."},
    {10, "o", "---", "i", ".."},
    {11, "w", ".--", "o", "---"},
    {12, "i", "..", "d", "-.."},
    {13, ".", ".-.-.-", "e", "."},
    {14, "n", "-.", "l", ".-.."},
    {15, "j", ".---", "k", "-.-"},
    {16, "e", ".", "z", "--.."},
    {17, "f", "..-.", "g", "--."},
    {18, "0", "-----", "c", "-.-."},
    {19, "y", "-.--", "u", "..-"},
    {20, "v", "...-", "q", "--.-"},
    {21, ",", "--..--", "r", ".-."},
    {22, "g", "--.", "v", "...-"},
    {23, "5", ".....", "f", "..-."},
    {24, "/", "-..-.", "p", ".--."},
    {25, "q", "--.-", "y", "-.--"},
    {26, "9", "----.", "x", "-..-"},
    {27, "z", "--..", "5", "....."},
    {28, "h", "....", ".", ".-.-.-"},
    {29, "3", "...--", "7", "--..."},
    {30, "8", "---..", "/", "-..-."},
    {31, "b", "-...", "9", "----."},
    {32, "?", "..--..", ",", "--..--"},
    {33, "4", "....-", "1", ".----"},
    {34, "2", "..---", "6", "-...."},
    {35, "7", "--...", "8", "---.."},
    {36, "c", "-.-.", "?", "..--.."},
    {37, "1", ".----", "2", "..---"},
    {38, "d", "-..", "0", "-----"},
    {39, "6", "-....", "4", "....-"},
    {40, "x", "-..-", "3", "...--"},
};

TEST(LearningOrderTest, BothTablesHoldEveryRecordInOrder)
{
    // Fatal, because each row's position is used as an index into both tables.
    ASSERT_EQ(std::size(kOrders), static_cast<std::size_t>(LearningOrder::kBuiltInCount));
    const auto &standard = LearningOrder::table(false);
    const auto &alternative = LearningOrder::table(true);
    for (const Row &row : kOrders) {
        EXPECT_EQ(standard[row.position].display, row.standardDisplay) << row.position;
        EXPECT_EQ(standard[row.position].code, row.standardCode) << row.position;
        EXPECT_EQ(alternative[row.position].display, row.alternativeDisplay) << row.position;
        EXPECT_EQ(alternative[row.position].code, row.alternativeCode) << row.position;
    }
}

TEST(LearningOrderTest, EachOrderHoldsEachCharacterOnceWithTheSameCode)
{
    // The two orders are permutations of one set of 40 characters with one code each.
    for (const Row &a : kOrders) {
        int found = 0;
        for (const Row &b : kOrders) {
            // The std::string makes this a comparison of text; two plain char pointers would be
            // compared by address.
            if (std::string(a.standardDisplay) == b.alternativeDisplay) {
                ++found;
                EXPECT_STREQ(a.standardCode, b.alternativeCode) << a.standardDisplay;
            }
        }
        // A character missing from the alternative order gives 0 and one listed twice gives 2. The
        // space at position 0 is counted like the others.
        EXPECT_EQ(found, 1) << a.standardDisplay;
    }
}

// The rule every map entry follows, worked out from the rows above.
std::uint8_t expectedEntry(int c, bool useMfj)
{
    if (c == ' ')
        return 0;
    // '~' runs characters together in the alternative order only; in the standard order it falls
    // through to the search and ends as kNoPosition.
    if (c == '^' || (c == '~' && useMfj))
        return LearningOrder::kRunTogether;
    // Capitals are looked up as small letters, since the rows hold no capitals: 'K' becomes 'k'
    // and gives 1 in the standard order and 15 in the alternative one.
    const int lower = (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
    for (const Row &row : kOrders) {
        const char *display = useMfj ? row.alternativeDisplay : row.standardDisplay;
        // Position 0 is left out because the space was answered above. Every display has one
        // character, so its first byte is enough.
        if (row.position > 0 && display[0] == lower)
            return static_cast<std::uint8_t>(row.position);
    }
    return LearningOrder::kNoPosition;
}

TEST(LearningOrderTest, EveryByteLooksUpByTheRule)
{
    for (const bool useMfj : {false, true}) {
        const auto &map = LearningOrder::positionMap(useMfj);
        for (int c = 0; c < 128; ++c) {
            EXPECT_EQ(map[c], expectedEntry(c, useMfj)) << "byte " << c << " mfj " << useMfj;
            // The map and the function are both checked, so the function may add no rule of its
            // own for these bytes.
            EXPECT_EQ(LookupTextCharacter(static_cast<char>(c), useMfj), expectedEntry(c, useMfj))
                << "byte " << c << " mfj " << useMfj;
        }
        // Where char is signed, these bytes arrive as negative values. The lookup must answer
        // kNoPosition for them and not use the value as an index.
        for (int c = 128; c < 256; ++c)
            EXPECT_EQ(LookupTextCharacter(static_cast<char>(c), useMfj), LearningOrder::kNoPosition)
                << "byte " << c;
    }
}

TEST(LearningOrderTest, LookupEdgeCases)
{
    struct Case
    {
        char c;
        int standard;
        int alternative;
    };
    // 255 stands for no position and 254 for run together, both far above the last position, 40.
    // 'x' and '3' are the last characters of the standard and the alternative order, so they check
    // the upper end.
    const Case cases[] = {
        {'k', 1, 15},       {'K', 1, 15},       {'w', 11, 1},       {'W', 11, 1},
        {'x', 40, 26},      {'3', 29, 40},      {'/', 24, 30},      {'.', 13, 28},
        {'?', 32, 36},      {',', 21, 32},      {'0', 18, 38},      {' ', 0, 0},
        {'^', 254, 254},    {'~', 255, 254},    {'!', 255, 255},    {'&', 255, 255},
        {'\t', 255, 255},   {'\n', 255, 255},   {'\r', 255, 255},   {'\0', 255, 255},
        {'-', 255, 255},    {'@', 255, 255},    {'\x7f', 255, 255}, {'\x80', 255, 255},
        {'\xe9', 255, 255}, {'\xff', 255, 255},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LookupTextCharacter(c.c, false), c.standard) << "byte " << int(c.c);
        EXPECT_EQ(LookupTextCharacter(c.c, true), c.alternative) << "byte " << int(c.c);
    }
}

} // namespace
