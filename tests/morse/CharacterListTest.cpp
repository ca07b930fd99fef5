/*
 * Checks how the list of Morse characters is put together from the built-in learning order and the
 * user's stored definitions, and how it is then searched and sampled. Each test writes slots to a
 * settings file of its own, builds the list and reads entries by position. Positions 0 to 40 hold
 * the space and the 40 built-in characters; used slots follow from 41 on. A change in the store
 * shows in the list only after another build. The last test covers writing definitions back, which
 * packs them into the lowest slots.
 */
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "morse/CharacterList.h"
#include "morse/LearningOrder.h"
#include "morse/MorseDefinition.h"
#include "settings/SettingsStore.h"

namespace {

// One MorseLetter section. The display text comes before the code in the initialisers, while store
// writes the code first.
struct Slot
{
    int slot;
    const char *display;
    const char *content;
};

class CharacterListTest : public ::testing::Test
{
protected:
    // Adds to what the store already holds: slots that are not named keep their values, so a test
    // that needs them gone must erase them itself.
    void store(const std::vector<Slot> &definitions)
    {
        for (const Slot &s : definitions) {
            const QString section = QStringLiteral("MorseLetter%1").arg(s.slot);
            m_store.WriteString(section, "Content", QString::fromLatin1(s.content));
            m_store.WriteString(section, "Display", QString::fromLatin1(s.display));
        }
    }

    void build(bool useMfj = false) { m_list.buildCharacterList(useMfj, m_store); }

    // Declaration order matters here: the store takes its path from the directory, and on
    // destruction it goes before the directory is removed.
    QTemporaryDir m_dir;
    SettingsStore m_store{m_dir.filePath("characters.ini")};
    CharacterList m_list;
};

TEST_F(CharacterListTest, BuiltInEntriesComeFromTheChosenOrderOnly)
{
    struct Case
    {
        bool useMfj;
        int position;
        const char *display;
        const char *code;
    };
    const Case cases[] = {
        {false, 0, " ", " "},     {false, 1, "k", "-.-"},   {false, 2, "m", "--"},
        {false, 40, "x", "-..-"}, {true, 0, " ", " "},      {true, 1, "w", ".--"},
        {true, 2, "b", "-..."},   {true, 40, "3", "...--"},
    };
    for (const Case &c : cases) {
        build(c.useMfj);
        // A fatal check, because the reads by position below go up to 40.
        ASSERT_EQ(m_list.size(), 41);
        EXPECT_EQ(m_list.useMfj(), c.useMfj);
        EXPECT_EQ(m_list.at(c.position).display, c.display) << c.position;
        EXPECT_EQ(m_list.at(c.position).code, c.code) << c.position;
    }
    // Every built-in entry is the order table's record, whole.
    for (const bool useMfj : {false, true}) {
        build(useMfj);
        const auto &table = LearningOrder::table(useMfj);
        for (int p = 0; p < LearningOrder::kBuiltInCount; ++p) {
            EXPECT_EQ(m_list.at(p).display, table[p].display);
            EXPECT_EQ(m_list.at(p).code, table[p].code);
        }
    }
}

TEST_F(CharacterListTest, SizeFollowsTheUsedSlots)
{
    CharacterList unbuilt;
    EXPECT_EQ(unbuilt.size(), 0);
    EXPECT_EQ(unbuilt.maxLessonSize(), 0);

    build();
    EXPECT_EQ(m_list.size(), 41);
    // One less than the list size, 40 of 41, but 0 and not -1 for a list that was not built.
    EXPECT_EQ(m_list.maxLessonSize(), 40);

    std::vector<Slot> all;
    for (int slot = 1; slot <= 24; ++slot)
        all.push_back({slot, "ar", ".-.-."});
    // All 24 slots hold the same text and code. None is merged with another, so the list reaches
    // 41 + 24 = 65 entries.
    store(all);
    for (const bool useMfj : {false, true}) {
        build(useMfj);
        EXPECT_EQ(m_list.size(), CharacterList::kMaxSize);
        EXPECT_EQ(m_list.size(), 65);
        EXPECT_EQ(m_list.maxLessonSize(), 64);
    }

    // A rebuild starts from scratch: removed definitions are gone.
    for (int slot = 2; slot <= 24; ++slot)
        m_store.EraseSection(QStringLiteral("MorseLetter%1").arg(slot));
    build();
    EXPECT_EQ(m_list.size(), 42);
}

TEST_F(CharacterListTest, UserCharactersFollowInSlotOrderSkippingUnusedSlots)
{
    // A slot counts as used by its code alone. Slot 2 has a display but no code and is skipped;
    // slot 24 has a code but no display and is kept. Slots 5, 9 and 24 therefore land at 41, 42
    // and 43, with no room left for the gaps.
    store({{5, "sk", "...-.-"},
           {2, "ignored", ""}, // unused: no code, whatever the display holds
           {9, "bt", "-...-"},
           {24, "", "..--"}});
    build();
    ASSERT_EQ(m_list.size(), 44);
    EXPECT_EQ(m_list.at(41).display, "sk") << "slot 5 alone is the first user character";
    EXPECT_EQ(m_list.at(41).code, "...-.-");
    EXPECT_EQ(m_list.at(42).display, "bt");
    EXPECT_EQ(m_list.at(43).display, "");
    EXPECT_EQ(m_list.at(43).code, "..--");

    const auto read = readUserCharacters(m_store);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].display, "sk");
}

TEST_F(CharacterListTest, LongTextsAreCutToTenBytes)
{
    // The first slot has 16 bytes of display and 14 of code, both above the limit; the second has
    // exactly 10 of each and shows that the limit itself is still allowed.
    store({{1, "ABCDEFGHIJKLMNOP", ".-.-.-.-.-.-.-"}, {2, "0123456789", "----------"}});
    build();
    ASSERT_EQ(m_list.size(), 43);
    EXPECT_EQ(m_list.at(41).display, "ABCDEFGHIJ");
    EXPECT_EQ(m_list.at(41).code, ".-.-.-.-.-");
    EXPECT_EQ(m_list.at(42).display, "0123456789") << "exactly ten bytes stay whole";
    EXPECT_EQ(m_list.at(42).code, "----------");
    // The store itself keeps the full texts.
    EXPECT_EQ(readMorseDefinitions(m_store)[0].display, QStringLiteral("ABCDEFGHIJKLMNOP"));
}

TEST_F(CharacterListTest, TextsAreSingleByte)
{
    m_store.WriteString("MorseLetter1", "Content", QStringLiteral("..-.."));
    // Five bytes of UTF-8 become three characters in the store and three Latin-1 bytes in the
    // list. Since one byte is then one character, FindUserCharacter can match an accented letter
    // by its first byte.
    m_store.WriteString("MorseLetter1", "Display", QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    build();
    ASSERT_EQ(m_list.size(), 42);
    EXPECT_EQ(m_list.at(41).display, std::string("\xe9t\xe9"));
    EXPECT_EQ(m_list.FindUserCharacter('\xe9'), 41);
}

TEST_F(CharacterListTest, FindUserCharacterScansTheUserEntriesOnly)
{
    // Slots 1 to 6 are all used and land at 41 to 46. The slot without a display still takes
    // position 41, which is why "!x" is found at 42.
    store({{1, "", ".-.-"}, // empty display: never found
           {2, "!x", "-.-.--"}, // found by its first byte
           {3, "k", "-.-.-"}, // same text as a built-in letter
           {4, "&a", ".-..."},
           {5, "&b", "...-.-"}, // second with the same first byte
           {6, "ar", ".-.-."}});
    build();
    struct Case
    {
        char c;
        std::optional<int> expected;
    };
    // 'a' gives 46, from "ar", and not the built-in letter. 'x' is only the second byte of "!x"
    // and is not found, and '\0' must not match the empty display at 41.
    const Case cases[] = {
        {'!', 42},           {'&', 44},           {'a', 46},
        {'k', 43},           {' ', std::nullopt}, {'\0', std::nullopt},
        {'m', std::nullopt}, {'x', std::nullopt}, {'?', std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(m_list.FindUserCharacter(c.c), c.expected) << "byte " << int(c.c);

    // In a text the built-in character wins over a definition with the same first byte.
    EXPECT_EQ(LookupTextCharacter('k', false), 1);
    EXPECT_EQ(LookupTextCharacter('a', false), 6);
    EXPECT_EQ(LookupTextCharacter('!', false), LearningOrder::kNoPosition);

    CharacterList unbuilt;
    EXPECT_EQ(unbuilt.FindUserCharacter('!'), std::nullopt);
    build(true);
    // Both orders have 41 built-in entries, so the choice of order does not move the user's
    // entries.
    EXPECT_EQ(m_list.FindUserCharacter('&'), 44) << "the same in the other order";
}

TEST_F(CharacterListTest, ListenerHearsEveryBuild)
{
    std::vector<int> sizes;
    // The listener is called with the finished list, as the sizes 41 and 42 show. Setting it makes
    // no call by itself, or there would be a third size.
    m_list.setBuiltListener([&](const CharacterList &list) { sizes.push_back(list.size()); });
    build();
    store({{1, "ar", ".-.-."}});
    build(true);
    EXPECT_EQ(sizes, (std::vector<int>{41, 42}));
}

TEST_F(CharacterListTest, RandomTextHasOneToEightCharactersFromTheList)
{
    store({{1, "&amp", ".-..."}, {2, "", "..--"}});
    build();
    ASSERT_EQ(m_list.size(), 43);
    std::vector<std::int32_t> asked;
    std::deque<std::int32_t> answers;
    // Hands out the prepared answers in order and notes each bound asked for. A case must supply
    // one answer for the count and one for each character, since front() needs a deque that is not
    // empty.
    auto scripted = [&](std::int32_t n) {
        asked.push_back(n);
        const std::int32_t a = answers.front();
        answers.pop_front();
        return a;
    };
    struct Case
    {
        std::vector<std::int32_t> draws; // the count draw, then one draw per character
        std::string expected;
    };
    const Case cases[] = {
        {{0, 1}, "k"},
        {{0, 0}, " "},
        {{2, 41, 40, 42}, "&x "}, // a user entry gives its first byte; an empty display a space
        {{7, 1, 2, 3, 4, 5, 6, 7, 8}, "kmrsuapt"},
    };
    for (const Case &c : cases) {
        // In the third case the count draw 2 gives three characters: position 41 is "&amp" and
        // gives '&', 40 is 'x', and 42 has no display and gives a space.
        asked.clear();
        answers.assign(c.draws.begin(), c.draws.end());
        EXPECT_EQ(m_list.RandomCharacterText(scripted), c.expected);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked[0], 8) << "the count is random(8) + 1";
        for (std::size_t i = 1; i < asked.size(); ++i)
            EXPECT_EQ(asked[i], 43) << "each character draws over the whole list";
        // Leftover answers would mean that fewer characters were drawn than the count called for.
        EXPECT_TRUE(answers.empty());
    }

    // With any fair draw the text is never empty and never longer than eight characters.
    std::mt19937 engine(12345);
    // The test for n <= 0 keeps the remainder from dividing by zero when there is nothing to draw
    // from.
    auto fair = [&](std::int32_t n) {
        return n <= 0 ? 0 : static_cast<std::int32_t>(engine() % static_cast<std::uint32_t>(n));
    };
    // Nine places, so that length 8 is a valid index; place 0 stays unused.
    std::vector<bool> seenLength(9, false);
    for (int i = 0; i < 2000; ++i) {
        const std::string text = m_list.RandomCharacterText(fair);
        ASSERT_GE(text.size(), 1u);
        ASSERT_LE(text.size(), 8u);
        seenLength[text.size()] = true;
    }
    for (std::size_t n = 1; n <= 8; ++n)
        EXPECT_TRUE(seenLength[n]) << n;

    CharacterList unbuilt;
    EXPECT_EQ(unbuilt.RandomCharacterText(fair), "");
}

TEST_F(CharacterListTest, DefinitionsArePackedOnWriteAndTheRestErased)
{
    store({{5, "sk", "...-.-"}, {7, "x", "-..-"}, {20, "old", "...."}});
    const std::vector<MorseDefinition> definitions = readMorseDefinitions(m_store);
    ASSERT_EQ(definitions.size(), 3u);
    // Slots 5 and 7 move to 1 and 2. Slot 20 is left out of the list passed in and must disappear,
    // as must the old copies in 5 and 7.
    writeMorseDefinitions(m_store, {definitions[0], definitions[1]});
    struct Case
    {
        int slot;
        const char *content;
        const char *display;
    };
    const Case cases[] = {{1, "...-.-", "sk"}, {2, "-..-", "x"}, {3, "", ""},
                          {5, "", ""},         {7, "", ""},      {20, "", ""}};
    for (const Case &c : cases) {
        const QString section = QStringLiteral("MorseLetter%1").arg(c.slot);
        // "-" is the default for a value that is not there, so an erased slot reads as "-" and can
        // be told from one that holds an empty text.
        EXPECT_EQ(m_store.ReadString(section, "Content", "-"),
                  c.content[0] ? QString::fromLatin1(c.content) : QStringLiteral("-"))
            << c.slot;
        EXPECT_EQ(m_store.ReadString(section, "Display", "-"),
                  c.display[0] ? QString::fromLatin1(c.display) : QStringLiteral("-"))
            << c.slot;
    }
}

} // namespace
