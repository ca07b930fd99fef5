/*
 * Checks how the bytes of a file become the Latin-1 bytes that are practised. Valid UTF-8
 * sequences are decoded, bytes outside one are kept as Latin-1, and characters beyond Latin-1 turn
 * into \x81. The later tests follow this through the loaders and the word filter, which therefore
 * see one byte per letter.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include "MaterialTestFiles.h"
#include "material/PracticeLoader.h"
#include "material/TextEncoding.h"
#include "material/WordListFilter.h"
#include "util/RandomGenerator.h"

namespace {

struct DecodeCase
{
    // Also serves as the test's name, so it must be unique and hold only letters and digits.
    const char *name;
    QByteArray file;
    QByteArray practice; // Latin-1, \x81 for what Latin-1 cannot hold
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileText : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(FileText, IsUtf8WithLatin1ForTheRest)
{
    EXPECT_EQ(practiceBytesOfFile(GetParam().file), GetParam().practice);
}

// Overlong forms and surrogates are not valid UTF-8, so their bytes pass unchanged. A byte order
// mark goes only at the start; a later one is a character beyond Latin-1 and gives \x81, as do the
// three bytes of the euro sign.
INSTANTIATE_TEST_SUITE_P(
    Bytes, FileText,
    ::testing::Values(
        DecodeCase{"AsciiUnchanged", "cq de ^sk 73\r\n\t~!\x7f", "cq de ^sk 73\r\n\t~!\x7f"},
        DecodeCase{"Utf8Letters", "caf\xc3\xa9 \xc3\x9f\xc3\xb1", "caf\xe9 \xdf\xf1"},
        DecodeCase{"Latin1Letters", "caf\xe9 \xdf\xf1", "caf\xe9 \xdf\xf1"},
        DecodeCase{"MixedInOneLine", "\xe9t\xc3\xa9", "\xe9t\xe9"},
        DecodeCase{"ByteOrderMarkDropped",
                   "\xef\xbb\xbf"
                   "ab\xef\xbb\xbf",
                   "ab\x81"},
        DecodeCase{"BeyondLatin1", "\xe2\x82\xac \xf0\x9f\x93\xbb z", "\x81 \x81 z"},
        DecodeCase{"OverlongFormIsLatin1", "\xc0\xaf\xe0\x80\xaf", "\xc0\xaf\xe0\x80\xaf"},
        DecodeCase{"SurrogateIsLatin1", "\xed\xa0\x80", "\xed\xa0\x80"},
        DecodeCase{"CutSequenceAtTheEnd", "a\xc3", "a\xc3"},
        DecodeCase{"ContinuationAlone", "\xa9\x80", "\xa9\x80"}, DecodeCase{"Empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A file read as UTF-8 and the same file in Latin-1 give the same practice list, in every
// kind of material.
TEST(TextEncoding, Utf8AndLatin1FilesLoadAlike)
{
    RandomGenerator random;
    MaterialFolder folder;
    // The literal is split because the "be" after \xbc would be read as more hex digits.
    const QString utf8 = folder.write("utf8.txt",
                                      "Caf\xc3\xa9 \xc3\x9f\n\xc3\xbc"
                                      "ber\n");
    const QString latin1 = folder.write("latin1.txt",
                                        "Caf\xe9 \xdf\n\xfc"
                                        "ber\n");
    const QList<QByteArray> lines{"Caf\xe9 \xdf",
                                  "\xfc"
                                  "ber"};
    EXPECT_EQ(loadTextFile(utf8).start.entries, lines);
    EXPECT_EQ(loadTextFile(latin1).start.entries, lines);
    EXPECT_EQ(loadQsoFile(utf8).start.entries, lines);
    EXPECT_EQ(loadQsoFile(latin1).start.entries, lines);
    EXPECT_EQ(loadWordList(utf8, {}, random).start.entries.size(), 2);
    EXPECT_EQ(loadWordList(latin1, {}, random).start.entries.size(), 2);
}

// Accented first letters count as their base letter; other high bytes keep the arithmetic.
TEST(TextEncoding, WordFilterTakesTheBaseLetterOfAccentedLetters)
{
    RandomGenerator random;
    // Case is kept, so 0xc9 gives 'E'. Letters such as 0xdf or 0xe6 have no base letter and come
    // back unchanged, like the multiplication sign 0xd7.
    const struct
    {
        unsigned char c;
        unsigned char letter;
    } cases[] = {{'a', 'a'},   {'Z', 'Z'},   {0xe9, 'e'},  {0xc9, 'E'},  {0xfc, 'u'},
                 {0xd6, 'O'},  {0xf1, 'n'},  {0xc7, 'C'},  {0xfd, 'y'},  {0xdf, 0xdf},
                 {0xe6, 0xe6}, {0xf8, 0xf8}, {0xd7, 0xd7}, {0x81, 0x81}, {0xb5, 0xb5}};
    for (const auto &c : cases)
        EXPECT_EQ(wordFilterLetter(c.c), c.letter) << int(c.c);

    WordListSettings onlyU;
    // Bit 0 is 'a', so 'u' is bit 20. The first word passes by its base letter u, while the one
    // starting with \xe4 counts as 'a' and is dropped.
    onlyU.wordFilter = 1 << ('u' - 'a');
    EXPECT_EQ(wordListEntries("\xfc"
                              "ber\nunter\n\xe4pfel\n",
                              onlyU, random),
              (QList<QByteArray>{"\xfc"
                                 "ber",
                                 "unter"}));
    // A word is as long as its letters, however the file wrote them.
    WordListSettings four;
    // "café" takes five bytes in UTF-8 but four once decoded, so it fits only because decoding
    // comes before the length check. "cafés" has five letters and is dropped.
    four.maxWordLength = 4;
    EXPECT_EQ(
        loadWordList(MaterialFolder().write("w.txt", "caf\xc3\xa9\ncaf\xc3\xa9s\n"), four, random)
            .start.entries,
        QList<QByteArray>{"caf\xe9"});
}

} // namespace
