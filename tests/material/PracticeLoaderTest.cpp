/*
 * Pins down how a material file becomes the start of a practice session. Word lists are filtered
 * and stripped of duplicates, QSO files are trimmed line by line, text files keep their lines
 * untouched, and loadCommonWords chooses between the first two forms. The resulting PracticeLoad
 * carries a status that tells whether a session can start, the entries and flags to start it with,
 * and a message when the user should hear of a failure. The tests write real files into temporary
 * folders, so reading and line splitting are covered too.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>

#include "MaterialTestFiles.h"
#include "material/MaterialFile.h"
#include "material/PracticeLoader.h"
#include "util/RandomGenerator.h"

namespace {

using Status = PracticeLoad::Status;

TEST(PracticeLoader, WordListStartsARandomWordSession)
{
    RandomGenerator random;
    MaterialFolder folder;
    // The three spellings of "the" count as one word and the first one is kept, so four lines give
    // two entries.
    const QString path = folder.write("Word Files/words.txt", "The\r\nthe\r\nTHE\r\ncat\r\n");
    const PracticeLoad load = loadWordList(path, WordListSettings{}, random);
    ASSERT_EQ(load.status, Status::Ready);
    EXPECT_TRUE(load.enablesLessonCharacters());
    EXPECT_TRUE(load.message.isEmpty());
    EXPECT_EQ(load.start.kind, PracticeStart::Kind::Words);
    EXPECT_EQ(load.start.entries, (QList<QByteArray>{"The", "cat"}));
    // The flags are optionals, so this comparison fails for an unset flag as well as for a false
    // one.
    EXPECT_EQ(load.start.wordsFlag, true);
    EXPECT_EQ(load.start.qsoFlag, false);
    EXPECT_TRUE(load.start.randomEntry);
}

TEST(PracticeLoader, WordListFilteredToNothingEnablesTheLessonButStartsNothing)
{
    RandomGenerator random;
    MaterialFolder folder;
    const QString path = folder.write("w.txt", "apple\nbanana\n");
    WordListSettings settings;
    // Each bit of the filter admits one starting letter; with no bit set neither word passes.
    settings.wordFilter = 0;
    const PracticeLoad load = loadWordList(path, settings, random);
    // Empty means the file was read but left nothing to practise. That still enables the lesson
    // characters, which NoFile does not.
    EXPECT_EQ(load.status, Status::Empty);
    EXPECT_TRUE(load.enablesLessonCharacters());
    EXPECT_TRUE(load.start.entries.isEmpty());
    EXPECT_TRUE(load.message.isEmpty());
}

TEST(PracticeLoader, QsoLinesAreTrimmedAndKeptInOrderWithDuplicates)
{
    MaterialFolder folder;
    // The empty line and the line of blanks both stay as empty entries, and the repeated call is
    // not merged. The last line shows that the length limit of word lists does not apply here.
    const QString path
        = folder.write("QSO Files/q.txt",
                       "   CQ CQ DE QA1AA K  \r\n\r\n    \r\n599 TU\r\nCQ CQ DE QA1AA K\r\n"
                       "a line much longer than the longest word a word list keeps\r\n");
    const PracticeLoad load = loadQsoFile(path);
    ASSERT_EQ(load.status, Status::Ready);
    EXPECT_EQ(load.start.kind, PracticeStart::Kind::Qso);
    EXPECT_EQ(load.start.entries,
              (QList<QByteArray>{"CQ CQ DE QA1AA K", "", "", "599 TU", "CQ CQ DE QA1AA K",
                                 "a line much longer than the longest word a word list keeps"}));
    EXPECT_EQ(load.start.wordsFlag, false);
    EXPECT_EQ(load.start.qsoFlag, true);
    EXPECT_TRUE(load.start.randomEntry);
}

TEST(PracticeLoader, QsoFileWithoutLinesStartsNothing)
{
    MaterialFolder folder;
    const PracticeLoad empty = loadQsoFile(folder.write("empty.txt", ""));
    EXPECT_EQ(empty.status, Status::Empty);
    EXPECT_TRUE(empty.message.isEmpty());
    // One line break is one empty line: a QSO that ends at once, but a session all the same.
    const PracticeLoad blank = loadQsoFile(folder.write("blank.txt", "\n"));
    EXPECT_EQ(blank.status, Status::Ready);
    EXPECT_EQ(blank.start.entries, QList<QByteArray>{""});
}

TEST(PracticeLoader, CommonWordsPicksTheFormByTheWordsFlag)
{
    RandomGenerator random;
    MaterialFolder folder;
    // As words, the trailing blanks go, "hello" repeats "Hello" and the empty line is dropped,
    // leaving one entry. As QSO lines all three remain; the final line break ends the third line
    // and does not open a fourth.
    const QString path = folder.write("x.txt", "Hello \nhello \n\n");
    const PracticeLoad words = loadCommonWords(path, true, WordListSettings{}, random);
    EXPECT_EQ(words.start.kind, PracticeStart::Kind::Words);
    EXPECT_EQ(words.start.entries, QList<QByteArray>{"Hello"});
    const PracticeLoad qso = loadCommonWords(path, false, WordListSettings{}, random);
    EXPECT_EQ(qso.start.kind, PracticeStart::Kind::Qso);
    EXPECT_EQ(qso.start.entries, (QList<QByteArray>{"Hello", "hello", ""}));
}

TEST(PracticeLoader, TextFileKeepsEveryLineExactlyAsRead)
{
    MaterialFolder folder;
    // Mixes the three kinds of line end. A "\r\n" pair is one break, so two pairs in a row give a
    // single empty entry, and a lone "\r" also ends a line.
    const QString path = folder.write("story.txt", "  Once upon\r\n\r\na time,  \rdon't\n \n");
    const PracticeLoad load = loadTextFile(path);
    ASSERT_EQ(load.status, Status::Ready);
    EXPECT_EQ(load.start.kind, PracticeStart::Kind::TextFile);
    EXPECT_EQ(load.start.entries,
              (QList<QByteArray>{"  Once upon", "", "a time,  ", "don't", " "}));
    EXPECT_FALSE(load.start.randomEntry);
    // A text session leaves the words and QSO flags as they were.
    EXPECT_FALSE(load.start.wordsFlag.has_value());
    EXPECT_FALSE(load.start.qsoFlag.has_value());
    EXPECT_TRUE(load.enablesLessonCharacters());
}

TEST(PracticeLoader, EmptyTextFileStillStartsASessionThatEndsAtOnce)
{
    MaterialFolder folder;
    const PracticeLoad load = loadTextFile(folder.write("empty.txt", ""));
    // loadQsoFile reports Empty for the same file, so code that starts a text session must cope
    // with Ready and no entries.
    EXPECT_EQ(load.status, Status::Ready);
    EXPECT_TRUE(load.start.entries.isEmpty());
}

TEST(PracticeLoader, MissingWordOrQsoFileDoesNothingSilently)
{
    RandomGenerator random;
    MaterialFolder folder;
    const QString missing = folder.path() + "/Word Files/none.txt";
    const QString aFolder = folder.path();
    // For these loaders a folder or an empty path counts as no file at all. loadTextFile differs:
    // a missing file or a folder is Unreadable there and brings a message.
    for (const QString &path : {missing, aFolder, QString()}) {
        for (const PracticeLoad &load :
             {loadWordList(path, WordListSettings{}, random), loadQsoFile(path)}) {
            EXPECT_EQ(load.status, Status::NoFile) << path.toStdString();
            EXPECT_FALSE(load.enablesLessonCharacters());
            EXPECT_TRUE(load.message.isEmpty());
            EXPECT_TRUE(load.start.entries.isEmpty());
        }
    }
}

TEST(PracticeLoader, UnreadableTextFileGivesAMessageNamingIt)
{
    RandomGenerator random;
    MaterialFolder folder;
    const QString missing = folder.path() + "/gone away.txt";
    const QString aFolder = folder.path() + "/folder.txt";
    QDir().mkpath(aFolder);
    const QString tooLarge = folder.write("huge & sparse.txt", "");
    {
        QFile file(tooLarge);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // One byte past the limit must already be refused.
        ASSERT_TRUE(file.resize(kMaxMaterialFileBytes + 1)); // sparse: no real disk use
    }
    for (const QString &path : {missing, aFolder, tooLarge}) {
        const PracticeLoad load = loadTextFile(path);
        EXPECT_EQ(load.status, Status::Unreadable) << path.toStdString();
        EXPECT_FALSE(load.enablesLessonCharacters());
        EXPECT_TRUE(load.start.entries.isEmpty());
        // The name has to appear as it is on disk, so the ampersand of "huge & sparse.txt" may not
        // be doubled or escaped.
        EXPECT_TRUE(load.message.contains(QFileInfo(path).fileName()))
            << load.message.toStdString();
    }
    EXPECT_TRUE(loadTextFile(missing).message.contains("does not exist"));
    EXPECT_TRUE(loadTextFile(aFolder).message.contains("folder"));
    EXPECT_TRUE(loadTextFile(tooLarge).message.contains("larger than"));
    // A word list that exists but cannot be read is reported too, not silently dropped.
    const PracticeLoad words = loadWordList(tooLarge, WordListSettings{}, random);
    EXPECT_EQ(words.status, Status::Unreadable);
    EXPECT_FALSE(words.message.isEmpty());
}

TEST(PracticeLoader, NamesWithSpacesAndAmpersandsLoad)
{
    RandomGenerator random;
    MaterialFolder folder;
    const QString path = folder.write("Word Files/Ham & Eggs list.txt", "ham\neggs\n");
    EXPECT_EQ(loadWordList(path, WordListSettings{}, random).start.entries,
              (QList<QByteArray>{"ham", "eggs"}));
    EXPECT_EQ(loadTextFile(path).start.entries, (QList<QByteArray>{"ham", "eggs"}));
}

// Every byte value of a binary file survives; only line ends are taken out.
TEST(PracticeLoader, BinaryFilesLoadWithoutLosingBytes)
{
    RandomGenerator random;
    QByteArray binary;
    for (int round = 0; round < 64; ++round) {
        // 37 is odd, so each round visits all 256 byte values once. Steps of 37, and of 48 between
        // rounds, never put a continuation byte after a UTF-8 lead byte. No sequence is therefore
        // decoded into fewer bytes, which the comparison below relies on.
        for (int b = 0; b < 256; ++b)
            binary.append(static_cast<char>((b * 37 + round * 11) & 0xff));
    }
    MaterialFolder folder;
    const QString path = folder.write("binary.txt", binary);

    const PracticeLoad text = loadTextFile(path);
    ASSERT_EQ(text.status, Status::Ready);
    QByteArray withoutLineEnds = binary;
    withoutLineEnds.replace('\r', "").replace('\n', "");
    // Joining the entries without a separator must give back the file minus its line breaks, so a
    // lost, added or changed byte shows.
    EXPECT_EQ(text.start.entries.join(), withoutLineEnds);
    for (const QByteArray &entry : text.start.entries) {
        EXPECT_FALSE(entry.contains('\r'));
        EXPECT_FALSE(entry.contains('\n'));
    }

    const PracticeLoad qso = loadQsoFile(path);
    EXPECT_EQ(qso.status, Status::Ready);
    // QSO lines are trimmed but not dropped, so the count matches that of the text load.
    EXPECT_EQ(qso.start.entries.size(), text.start.entries.size());

    WordListSettings everything;
    // -1 sets all filter bits, and the length limit exceeds the whole file of 64 * 256 = 16384
    // bytes, so neither setting holds a word back.
    everything.wordFilter = -1;
    everything.maxWordLength = 100000;
    const PracticeLoad words = loadWordList(path, everything, random);
    EXPECT_EQ(words.status, Status::Ready);
    for (const QByteArray &entry : words.start.entries) {
        EXPECT_FALSE(entry.isEmpty());
        // char may be signed, which would make bytes from 0x80 up negative. 32 is the space, so
        // words neither begin nor end with a blank or control byte.
        EXPECT_GT(static_cast<unsigned char>(entry.front()), 32);
        EXPECT_GT(static_cast<unsigned char>(entry.back()), 32);
    }
}

TEST(PracticeLoader, VeryLongLinesStayWhole)
{
    RandomGenerator random;
    const QByteArray longLine(8 * 1024 * 1024, 'e');
    MaterialFolder folder;
    const QString path = folder.write("long.txt", "short\n" + longLine + "\r\nend");
    const PracticeLoad text = loadTextFile(path);
    // A fatal check, because the next lines index entry 1.
    ASSERT_EQ(text.start.entries.size(), 3);
    EXPECT_EQ(text.start.entries[1], longLine);
    EXPECT_EQ(loadQsoFile(path).start.entries[1].size(), longLine.size());
    // The length limit drops it from a word list; the short words stay.
    WordListSettings settings;
    settings.maxWordLength = 100;
    EXPECT_EQ(loadWordList(path, settings, random).start.entries,
              (QList<QByteArray>{"short", "end"}));
}

TEST(PracticeLoader, FilesOfManyMegabytesLoad)
{
    RandomGenerator random;
    // About 30 MB in 2.5 million lines.
    QByteArray big;
    const int lines = 2'500'000;
    // "word", up to seven digits and one or two line end bytes come to about 12 bytes a line, so
    // the buffer hardly has to grow.
    big.reserve(lines * 12);
    for (int i = 0; i < lines; ++i) {
        big += "word";
        big += QByteArray::number(i);
        // Every third line ends in "\r\n"; counting such a pair as two breaks would push the total
        // above the number of lines.
        big += (i % 3 == 0) ? "\r\n" : "\n";
    }
    MaterialFolder folder;
    const QString path = folder.write("big.txt", big);

    const PracticeLoad text = loadTextFile(path);
    ASSERT_EQ(text.status, Status::Ready);
    EXPECT_EQ(text.start.entries.size(), lines);
    EXPECT_EQ(text.start.entries.back(), "word" + QByteArray::number(lines - 1));

    // A fixed seed makes the word selection the same on each run.
    random.seed(1);
    WordListSettings settings;
    settings.commonWordsSize = 3;
    const PracticeLoad words = loadWordList(path, settings, random);
    ASSERT_EQ(words.status, Status::Ready);
    // commonWordsSize is a choice and not a count: 3 gives 100 words here.
    EXPECT_EQ(words.start.entries.size(), 100);
}

} // namespace
