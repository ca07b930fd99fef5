#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QSet>

#include "material/MaterialFile.h"
#include "material/MaterialLocator.h"
#include "material/PracticeLoader.h"
#include "material/TextEncoding.h"
#include "morse/LearningOrder.h"
#include "util/RandomGenerator.h"

namespace {

const QString kShippedData = QStringLiteral(PALD_SOURCE_DIR "/data");

// The lists of other languages: their accented letters sound once the learner defines them.
const QString kAccentedLetters = QStringLiteral("äöüßáéíóúñ");

// Every character of the shipped material is one the trainer sends (a built-in character, the
// word gap or the run-together marker) in both learning orders, or one of the accented letters
// of the lists of other languages; files are UTF-8.
void expectSendable(const QString &path)
{
    const MaterialFileRead read = readMaterialFile(path);
    ASSERT_EQ(read.status, MaterialFileRead::Status::Read) << path.toStdString();
    ASSERT_FALSE(read.bytes.isEmpty()) << path.toStdString();
    ASSERT_EQ(QString::fromUtf8(read.bytes).toUtf8(), read.bytes)
        << "not UTF-8: " << path.toStdString();
    int line = 1;
    for (const char c : practiceBytesOfFile(read.bytes)) {
        if (c == '\n') {
            ++line;
            continue;
        }
        if (kAccentedLetters.contains(QChar(static_cast<unsigned char>(c))))
            continue;
        for (const bool useMfj : {false, true}) {
            EXPECT_NE(LookupTextCharacter(c, useMfj), LearningOrder::kNoPosition)
                << path.toStdString() << " line " << line << " byte " << int(c);
        }
    }
}

TEST(ShippedMaterial, EveryFileHoldsOnlySendableCharacters)
{
    const MaterialLocator locator({kShippedData});
    int files = 0;
    for (const char *folder : {kWordFilesFolder, kQsoFilesFolder}) {
        for (const QString &name : locator.listTextFiles(folder)) {
            expectSendable(kShippedData + "/" + folder + "/" + name);
            ++files;
        }
    }
    EXPECT_GE(files, 3);
}

TEST(ShippedMaterial, DefaultStoredValuesFindTheShippedFiles)
{
    const MaterialLocator locator({kShippedData});
    EXPECT_FALSE(locator.resolve("Word Files\\1000 Common Words.txt").isEmpty());
    EXPECT_FALSE(locator.resolve("QSO Files\\QSO.txt").isEmpty());
}

TEST(ShippedMaterial, CommonWordsHoldAThousandDistinctWords)
{
    RandomGenerator random;
    WordListSettings all;
    all.maxWordLength = 100;
    const PracticeLoad load
        = loadWordList(kShippedData + "/Word Files/1000 Common Words.txt", all, random);
    ASSERT_EQ(load.status, PracticeLoad::Status::Ready);
    EXPECT_EQ(load.start.entries.size(), 1000);
    // One word per line, letters only.
    for (const QByteArray &word : load.start.entries) {
        for (const char c : word)
            EXPECT_TRUE(QChar(c).isLetter()) << word.toStdString();
    }
    // With the default settings the list still gives a full session.
    EXPECT_GT(loadWordList(kShippedData + "/Word Files/1000 Common Words.txt", {}, random)
                  .start.entries.size(),
              950);
}

// The German and Spanish lists: a thousand distinct words each, most frequent first, that the
// default settings keep almost whole (accented first letters count as their base letter).
TEST(ShippedMaterial, GermanAndSpanishListsHoldAThousandWords)
{
    RandomGenerator random;
    const struct
    {
        const char *name;
        const char *first; // the most frequent word, in UTF-8
        const char *accented; // a frequent word with an accented letter
    } lists[] = {{"1000 German Words.txt", "ich", "f\xc3\xbcr"},
                 {"1000 Spanish Words.txt", "que", "s\xc3\xad"}};
    for (const auto &list : lists) {
        const QString path = kShippedData + "/Word Files/" + list.name;
        WordListSettings all;
        all.maxWordLength = 100;
        const PracticeLoad load = loadWordList(path, all, random);
        ASSERT_EQ(load.status, PracticeLoad::Status::Ready) << list.name;
        EXPECT_EQ(load.start.entries.size(), 1000) << list.name;
        EXPECT_EQ(load.start.entries.front(), QByteArray(list.first)) << list.name;
        EXPECT_TRUE(load.start.entries.contains(QString::fromUtf8(list.accented).toLatin1()))
            << list.name;
        EXPECT_GT(loadWordList(path, {}, random).start.entries.size(), 990) << list.name;
    }
}

TEST(ShippedMaterial, AmateurWordListsPassTheDefaultFilter)
{
    RandomGenerator random;
    for (const char *name : {"CW Abbreviations.txt", "Q Codes.txt"}) {
        const QString path = kShippedData + "/Word Files/" + name;
        const MaterialFileRead read = readMaterialFile(path);
        ASSERT_EQ(read.status, MaterialFileRead::Status::Read) << name;
        const PracticeLoad load = loadWordList(path, WordListSettings{}, random);
        ASSERT_EQ(load.status, PracticeLoad::Status::Ready) << name;
        // Nothing of what was written is lost to the default starting-letter filter.
        EXPECT_EQ(load.start.entries.size(), read.bytes.count('\n')) << name;
    }
}

TEST(ShippedMaterial, QsoFileHoldsManyNonEmptyContacts)
{
    const PracticeLoad load = loadQsoFile(kShippedData + "/QSO Files/QSO.txt");
    ASSERT_EQ(load.status, PracticeLoad::Status::Ready);
    EXPECT_GE(load.start.entries.size(), 100);
    QSet<QByteArray> distinct;
    for (const QByteArray &qso : load.start.entries) {
        EXPECT_GE(qso.size(), 20);
        distinct.insert(qso);
    }
    EXPECT_EQ(distinct.size(), load.start.entries.size());
}

} // namespace
