/*
 * Pins down how a text is cut into lines and how one entry is trimmed, using tables of input and
 * expected bytes. splitLines takes LF, CR LF and a lone CR as line ends and keeps spaces and empty
 * lines, so trimming is left to trimEntry as a step of its own. Neither may change bytes of 128
 * and above.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include "material/TextLines.h"

namespace {

struct SplitCase
{
    const char *name;
    QByteArray text;
    QList<QByteArray> lines;
};

TEST(TextLines, SplitsAtEveryKindOfLineEnd)
{
    const SplitCase cases[] = {
        {"empty text has no lines", "", {}},
        {"no line end", "abc", {"abc"}},
        {"final LF adds no line", "abc\n", {"abc"}},
        {"final CR LF adds no line", "abc\r\n", {"abc"}},
        {"final CR adds no line", "abc\r", {"abc"}},
        {"LF", "a\nb", {"a", "b"}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"mixed ends", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF is two line ends", "a\r\r\nb", {"a", "", "b"}},
        {"empty lines kept", "a\n\n\nb\n", {"a", "", "", "b"}},
        {"a single line end is one empty line", "\n", {""}},
        {"spaces kept", "  a b  \n \n", {"  a b  ", " "}},
    };
    for (const SplitCase &c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.name;
}

TEST(TextLines, KeepsHighBytesAndNulUnchanged)
{
    // The length is given because the text holds a NUL, where a plain C string would end: 3 bytes,
    // LF, 3 bytes and CR LF make 9.
    const QByteArray text("\xe9t\xe9\n\x00\xff\x80\r\n", 9);
    const QList<QByteArray> lines = splitLines(text);
    // A fatal check, since the reads below need both lines to exist.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QByteArray("\xe9t\xe9"));
    EXPECT_EQ(lines[1], QByteArray("\x00\xff\x80", 3));
}

TEST(TextLines, TrimRemovesSpacesAndControlCharactersOnly)
{
    const struct
    {
        QByteArray entry;
        QByteArray trimmed;
    } cases[] = {
        {"", ""},
        {"the", "the"},
        {"  the  ", "the"},
        {"\t\x01the\x1f\x7f ", "the"},
        {"     ", ""},
        {"two words", "two words"},
        {"  two  words ", "two  words"},
        {"\xa0word\xa0", "\xa0word\xa0"}, // bytes of 128 and above are not blanks
        {QByteArray("\x00x\x00", 3), "x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(trimEntry(c.entry), c.trimmed) << c.entry.toStdString();
}

} // namespace
