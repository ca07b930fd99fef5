/*
 * Checks the station's character table: which characters it holds, that their codes agree with the
 * practice table, and how a text character finds its record. Lookups go through forCharacter,
 * where letters match in either case and the other characters tried here fall back to the word
 * space.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "morse/LearningOrder.h"
#include "signal/CWSenderTable.h"

namespace {

TEST(CWSenderTable, HoldsLettersDigitsSlashQuestionWordSpaceAndFiller)
{
    std::set<std::string> displays;
    for (const CWSenderCharacter &c : CWSenderTable::characters()) {
        EXPECT_LE(c.display.size(), 10u);
        EXPECT_LE(c.code.size(), 18u);
        displays.insert(std::string(c.display));
    }
    std::set<std::string> expected{"/", "?", " ", "@"};
    for (char c = 'a'; c <= 'z'; ++c)
        expected.insert(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c)
        expected.insert(std::string(1, c));
    EXPECT_EQ(displays, expected);
    // With 26 letters, 10 digits and 4 signs expected, 40 records also rule out a display listed
    // twice, which the set would hide.
    EXPECT_EQ(CWSenderTable::characters().size(), 40u);
    EXPECT_EQ(CWSenderTable::wordSpace().code, " ");
    EXPECT_EQ(CWSenderTable::filler().display, "@");
    EXPECT_EQ(CWSenderTable::filler().code, "@");
    EXPECT_EQ(CWSenderTable::forCharacter(u'/').code, "-..-.");
    EXPECT_EQ(CWSenderTable::forCharacter(u'?').code, "..--..");
}

// The station sends the same international codes as the practice signal.
TEST(CWSenderTable, CodesMatchThePracticeCharacters)
{
    int compared = 0;
    for (const MorseCharacter &m : LearningOrder::table(false)) {
        if (m.display.size() != 1)
            continue;
        const char c = m.display[0];
        const bool sent = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '?';
        if (!sent)
            continue;
        EXPECT_EQ(CWSenderTable::forCharacter(static_cast<char16_t>(c)).code, m.code) << c;
        ++compared;
    }
    // Keeps the test from passing because the loop skipped nearly everything.
    EXPECT_GE(compared, 36);
}

TEST(CWSenderTable, TextCharactersFindTheirRecords)
{
    for (char c = 'a'; c <= 'z'; ++c) {
        const CWSenderCharacter &lower = CWSenderTable::forCharacter(static_cast<char16_t>(c));
        EXPECT_EQ(lower.display, std::string(1, c));
        // Compares addresses: a capital must yield the very record of its small letter.
        EXPECT_EQ(&CWSenderTable::forCharacter(static_cast<char16_t>(c - 'a' + 'A')), &lower);
    }
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_EQ(CWSenderTable::forCharacter(static_cast<char16_t>(c)).display, std::string(1, c));
    // Text cannot reach the filler this way: "@" has a record of its own, yet yields the word
    // space.
    for (const char16_t other : {u' ', u'.', u',', u'@', u'^', u'\0', u'\x7f', u'\xe9', u'\x3b1'})
        EXPECT_EQ(&CWSenderTable::forCharacter(other), &CWSenderTable::wordSpace()) << int(other);
}

} // namespace
