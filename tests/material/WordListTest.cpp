/*
 * Checks the path from the raw bytes of a word list to the entries used for sending.
 * wordListEntries drops repeated lines, trims, filters by starting letter and length, and last
 * cuts the list to a random sample; several tests exist to fix the order of those steps. The cut
 * draws from the caller's RandomGenerator, so tests that depend on the sample seed it first.
 * cutToRandomSample is also compared draw for draw with a simple reference loop.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QSet>

#include "material/RandomCut.h"
#include "material/WordListFilter.h"
#include "util/RandomGenerator.h"

namespace {

QByteArray linesOf(const QList<QByteArray> &lines)
{
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}

// Gives w0, w1, w2 and so on. They differ even without regard to case, so duplicate removal drops
// none and the count going into the size cut is exactly the one asked for.
QList<QByteArray> distinctWords(int count)
{
    QList<QByteArray> words;
    for (int i = 0; i < count; ++i)
        words.append("w" + QByteArray::number(i));
    return words;
}

// Raises only the length limit. The letter filter and the size setting keep their defaults, so
// tests that expect every word back also rely on those defaults letting the words through.
WordListSettings allWords()
{
    WordListSettings settings;
    settings.maxWordLength = 100;
    return settings;
}

TEST(WordList, LinesEqualWithoutCaseEnterOnceFirstWins)
{
    RandomGenerator random;
    EXPECT_EQ(wordListEntries("The\nthe\nTHE\n", allWords(), random), QList<QByteArray>{"The"});
    EXPECT_EQ(wordListEntries("cq\nDE\nCq\nde\nk\n", allWords(), random),
              (QList<QByteArray>{"cq", "DE", "k"}));
}

TEST(WordList, DuplicatesAreFoundBeforeTrimming)
{
    RandomGenerator random;
    // " the" and "THE " differ from "the" as read, so they enter, trimmed; " THE" repeats
    // " the" without regard to case and does not.
    EXPECT_EQ(wordListEntries("the\n the\nTHE \n THE\n", allWords(), random),
              (QList<QByteArray>{"the", "the", "THE"}));
}

TEST(WordList, CaseFoldingCoversLatin1Letters)
{
    RandomGenerator random;
    // \xe9 and \xc9 are é and É in Latin-1, \xe8 is è: a letter of its own.
    EXPECT_EQ(wordListEntries("caf\xe9\nCAF\xc9\nCAF\xe9\ncaf\xe8\n", allWords(), random),
              (QList<QByteArray>{"caf\xe9", "caf\xe8"}));
}

TEST(WordList, FilterBitFollowsTheByteArithmetic)
{
    // The rows agree with (c - 'a') modulo 32. '7' is 55, and 55 - 97 = -42, which wraps to 22;
    // 'A' gives -32, which wraps to 0, the same bit as 'a'. The result stays within 0 to 31, so
    // any byte can be used as a shift in a 32-bit filter.
    const struct
    {
        unsigned char c;
        int bit;
    } cases[] = {
        {'a', 0},  {'A', 0},  {'b', 1},  {'Z', 25}, {'z', 25}, {'0', 15}, {'9', 24},
        {'^', 29}, {'@', 31}, {'`', 31}, {'[', 26}, {0, 31},   {0xe9, 8}, {0xff, 30},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wordFilterBit(c.c), c.bit) << int(c.c);
}

TEST(WordList, StartingLetterFilterKeepsOnlyAllowedLetters)
{
    RandomGenerator random;
    // "7up" passes the A to Z filter because its bit, 22, is among bits 0 to 25. "^SK" has bit 29
    // and does not.
    const QByteArray text = linesOf({"apple", "Anchor", "banana", "zebra", "Zulu", "7up", "^SK"});
    const struct
    {
        const char *name;
        std::int32_t filter;
        QList<QByteArray> kept;
    } cases[] = {
        {"only A", 1, {"apple", "Anchor"}},
        {"nothing", 0, {}},
        {"A to Z", 0x3ffffff, {"apple", "Anchor", "banana", "zebra", "Zulu", "7up"}},
        {"B and Z", (1 << 1) | (1 << 25), {"banana", "zebra", "Zulu"}},
        {"digit 7 lands on bit 22", 1 << 22, {"7up"}},
        {"^ lands on bit 29", 1 << 29, {"^SK"}},
        {"every bit, sign bit included",
         -1,
         {"apple", "Anchor", "banana", "zebra", "Zulu", "7up", "^SK"}},
    };
    for (const auto &c : cases) {
        WordListSettings settings = allWords();
        settings.wordFilter = c.filter;
        EXPECT_EQ(wordListEntries(text, settings, random), c.kept) << c.name;
    }
}

TEST(WordList, SignBitOfTheFilterAllowsBit31)
{
    RandomGenerator random;
    WordListSettings settings = allWords();
    // Only the sign bit is set, so the value is negative as an int32. A test of the filter that
    // took negative values as "nothing allowed" would lose "@home", whose bit is 31.
    settings.wordFilter = static_cast<std::int32_t>(0x80000000u);
    EXPECT_EQ(wordListEntries("@home\napple\n", settings, random), QList<QByteArray>{"@home"});
}

TEST(WordList, LengthLimitKeepsWordsUpToTheLimit)
{
    RandomGenerator random;
    WordListSettings settings;
    settings.maxWordLength = 3;
    // The length is taken after trimming: "  dog  " has 7 bytes as read but 3 once trimmed, so it
    // stays under a limit of 3, while "cats" with 4 goes.
    EXPECT_EQ(wordListEntries("cat\ncats\nox\n  dog  \nbirds\n", settings, random),
              (QList<QByteArray>{"cat", "ox", "dog"}));
    settings.maxWordLength = 20;
    const QByteArray twenty(20, 'a');
    const QByteArray twentyOne(21, 'b');
    EXPECT_EQ(wordListEntries(twenty + "\n" + twentyOne + "\n", settings, random),
              QList<QByteArray>{twenty});
}

TEST(WordList, BlankLinesAndLinesOfSpacesAreRemoved)
{
    RandomGenerator random;
    // Lines of spaces or a tab are not empty as read; they become empty by trimming, so blank
    // entries have to be dropped after that step.
    EXPECT_EQ(wordListEntries("\n   \nword\n\t\n\n", allWords(), random),
              QList<QByteArray>{"word"});
    EXPECT_TRUE(wordListEntries("\n\n   \n", allWords(), random).isEmpty());
    EXPECT_TRUE(wordListEntries("", allWords(), random).isEmpty());
}

TEST(WordList, ALineOfTwoWordsStaysOneEntry)
{
    RandomGenerator random;
    EXPECT_EQ(wordListEntries("good morning\n  see you later \n", allWords(), random),
              (QList<QByteArray>{"good morning", "see you later"}));
}

TEST(WordList, SizeSettingGivesTheLimit)
{
    // Sizes outside 1 to 3, negative ones included, give no limit at all rather than a limit of
    // zero, which would empty the list.
    EXPECT_EQ(commonWordsLimit(0), std::nullopt);
    EXPECT_EQ(commonWordsLimit(1), 500);
    EXPECT_EQ(commonWordsLimit(2), 250);
    EXPECT_EQ(commonWordsLimit(3), 100);
    EXPECT_EQ(commonWordsLimit(4), std::nullopt);
    EXPECT_EQ(commonWordsLimit(-1), std::nullopt);
}

TEST(WordList, SizeCutKeepsARandomSampleOfTheRightSize)
{
    RandomGenerator random;
    const struct
    {
        int words;
        std::int32_t size;
        qsizetype kept;
    } cases[] = {
        {1000, 1, 500}, {300, 1, 300},   {1000, 2, 250},  {1000, 3, 100},
        {100, 3, 100},  {1000, 0, 1000}, {1000, 7, 1000}, {501, 1, 500},
    };
    // Seeded once for the whole table, so each case continues the random sequence where the one
    // before it stopped.
    random.seed(12345);
    for (const auto &c : cases) {
        const QList<QByteArray> words = distinctWords(c.words);
        WordListSettings settings = allWords();
        settings.commonWordsSize = c.size;
        const QList<QByteArray> entries = wordListEntries(linesOf(words), settings, random);
        ASSERT_EQ(entries.size(), c.kept) << c.words << " words, size " << c.size;
        // Every kept entry is one of the words, none twice, in file order.
        qsizetype previous = -1;
        for (const QByteArray &entry : entries) {
            const qsizetype index = words.indexOf(entry);
            // One strict comparison covers three rules. A foreign entry has index -1 and fails
            // against the starting value, a repeated entry has an equal index, and an entry out of
            // order has a smaller one.
            ASSERT_GT(index, previous) << entry.toStdString();
            previous = index;
        }
    }
}

TEST(WordList, SizeCutIsNotTheFirstWordsOfTheFile)
{
    RandomGenerator random;
    random.seed(99);
    WordListSettings settings = allWords();
    settings.commonWordsSize = 3;
    const QList<QByteArray> words = distinctWords(1000);
    const QList<QByteArray> entries = wordListEntries(linesOf(words), settings, random);
    ASSERT_EQ(entries.size(), 100);
    EXPECT_NE(entries, words.mid(0, 100));
    // A sample of 100 out of 1000 reaches well into the second half of the file.
    EXPECT_GT(words.indexOf(entries.back()), 500);
}

// The cut must remove exactly the entries that removing random(count) one at a time would,
// so that a seeded session repeats.
QList<QByteArray> removeOneAtATime(QList<QByteArray> entries, qsizetype limit,
                                   RandomGenerator &random)
{
    // Each pass draws once with the current size as bound: from 1000 to 500 entries that is 500
    // draws, with bounds 1000 down to 501. The limit must not be negative, since the loop would
    // then go on with an empty list.
    while (entries.size() > limit)
        entries.removeAt(random.below(static_cast<std::int32_t>(entries.size())));
    return entries;
}

TEST(WordList, SizeCutMatchesRemovingOneEntryAtATime)
{
    RandomGenerator random;
    const struct
    {
        int words;
        qsizetype limit;
    } cases[] = {{1000, 500}, {1000, 100}, {2, 1}, {777, 250}, {4096, 100}, {10, 0}};
    for (const auto &c : cases) {
        const QList<QByteArray> words = distinctWords(c.words);
        random.seed(4242);
        const QList<QByteArray> expected = removeOneAtATime(words, c.limit, random);
        // The same seed again, so both methods see the same random sequence. A single extra or
        // missing draw in cutToRandomSample would shift the later picks and change the result.
        random.seed(4242);
        QList<QByteArray> cut = words;
        cutToRandomSample(cut, c.limit, random);
        EXPECT_EQ(cut, expected) << c.words << " to " << c.limit;
    }
}

TEST(WordList, SizeCutLeavesShortListsAndNegativeLimitsAlone)
{
    RandomGenerator random;
    QList<QByteArray> entries{"a", "b", "c"};
    cutToRandomSample(entries, 3, random);
    EXPECT_EQ(entries.size(), 3);
    // A negative limit means no cut, in contrast to 0, which removes every entry.
    cutToRandomSample(entries, -1, random);
    EXPECT_EQ(entries.size(), 3);
    QList<QByteArray> none;
    cutToRandomSample(none, 0, random);
    EXPECT_TRUE(none.isEmpty());
}

TEST(WordList, FilterRunsBeforeTheSizeCut)
{
    RandomGenerator random;
    random.seed(7);
    QList<QByteArray> words;
    for (int i = 0; i < 600; ++i)
        words.append("a" + QByteArray::number(i));
    for (int i = 0; i < 600; ++i)
        words.append("b" + QByteArray::number(i));
    WordListSettings settings = allWords();
    settings.wordFilter = 1;
    settings.commonWordsSize = 1;
    const QList<QByteArray> entries = wordListEntries(linesOf(words), settings, random);
    // Filtering first leaves the 600 words with 'a', and the cut brings them to 500. With the
    // steps swapped, 500 words would be drawn from all 1200 and the filter would then remove those
    // with 'b', leaving about 250.
    ASSERT_EQ(entries.size(), 500);
    for (const QByteArray &entry : entries)
        EXPECT_EQ(entry.front(), 'a');
}

} // namespace
