/*
 * Tests the settings store against real files in a temporary folder, and once against a store held
 * in memory. Raw bytes are put in a file, a store is opened on it, and its typed reads are
 * compared with fixed tables of expected values. Other tests write through a store and then look
 * at the file itself, at a second store on it, or at the messages sent to the failure reporter.
 * The later ones cover batches, which hold the file back until they end, and files too large to be
 * used, which must keep their bytes while the store goes on with values in memory.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "TestEnvironment.h"
#include "WrittenBytes.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

namespace {

// A close's worth of values, in the order the main window writes them.
const IntSetting *const kCloseTimeSettings[]
    = {&Setting::Letters,       &Setting::Speed,       &Setting::Delay,
       &Setting::Pitch,         &Setting::Display,     &Setting::FontSize,
       &Setting::DisplayDelay,  &Setting::NoiseLevel,  &Setting::Chirp,
       &Setting::StraightKey,   &Setting::Qrm,         &Setting::SignalLevel,
       &Setting::Qsb,           &Setting::QsbMode,     &Setting::QsbType,
       &Setting::SpeedStep,     &Setting::PitchDither, &Setting::VariableWeighting,
       &Setting::SingleWordOnly};

class SettingsStoreTest : public ::testing::Test
{
protected:
    // Several tests install a reporter that captures their local variables by reference. Those are
    // gone once the test body ends, so the reporter must not outlive it.
    void TearDown() override
    {
        // The reporter is process-wide: leave the default behind for the next test.
        SettingsStore::setWriteFailureReporter([](const QString &) {});
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Replaces the whole content of the file, since opening for writing only truncates it. The
    // file is closed on return, so a store opened afterwards finds the full bytes. A failed open
    // ends this helper but not the calling test.
    void writeRawFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

// One expected row. Section, name and default are spelled out as literals instead of being taken
// from the setting, so an accidental change to a setting's definition fails the test.
struct IntDefault
{
    const IntSetting *setting;
    const char *section;
    const char *name;
    int defaultValue;
};

// Every integer the trainer keeps, with the section, name and default the program must use.
const IntDefault kIntDefaults[] = {
    {&Setting::Pitch, "Setup", "Pitch", 750},
    {&Setting::Letters, "Setup", "Letters", 2},
    {&Setting::Speed, "Setup", "Speed", 2},
    {&Setting::Delay, "Setup", "Delay", 0},
    {&Setting::Display, "Setup", "Display", 1},
    {&Setting::UseMfj, "Setup", "Use MFJ", 0},
    {&Setting::Callback, "Setup", "Callback", 0},
    {&Setting::Port, "Setup", "Port", 0},
    {&Setting::DisplayDelay, "Setup", "Display Delay", 1},
    {&Setting::NoiseLevel, "Setup", "Noise Level", 0},
    {&Setting::Chirp, "Setup", "Chirp", 0},
    {&Setting::StraightKey, "Setup", "Straight Key", 0},
    {&Setting::Qrm, "Setup", "QRM", 0},
    {&Setting::SignalLevel, "Setup", "Signal Level", 7},
    {&Setting::Qsb, "Setup", "QSB", 0},
    {&Setting::QsbMode, "Setup", "QSB Mode", 0},
    {&Setting::QsbType, "Setup", "QSB Type", 0},
    {&Setting::SpeedStep, "Setup", "Speed Step", 0},
    {&Setting::PitchDither, "Setup", "Pitch Dither", 0},
    {&Setting::VariableWeighting, "Setup", "Variable Weighting", 0},
    {&Setting::SpeedDitherSize, "Setup", "Speed Dither Size", 0},
    {&Setting::StraightKeyFist, "Setup", "Straight Key Fist", 0},
    {&Setting::FavourRecent, "Setup", "Favour Recent", 0},
    {&Setting::WordFilter, "Setup", "Word Filter", 0x3FFFFFF},
    {&Setting::SingleWordOnly, "Setup", "Single Word Only", 0},
    {&Setting::MaxWordLength, "Setup", "Max Word Length", 20},
    {&Setting::FontSize, "Setup", "FontSize", 10},
    {&Setting::Session, "Setup", "Session", 5},
    {&Setting::Pause, "Setup", "Pause", 1},
    {&Setting::EffectiveMode, "Setup", "Effective Mode", 0},
    {&Setting::Mp3BitRate, "Setup", "MP3 Bit Rate", 1},
    {&Setting::CommonWordsSize, "Setup", "Common Words Size", 0},
    {&Setting::Session1, "Setup", "Session1", -1},
    {&Setting::Session2, "Setup", "Session2", -1},
    {&Setting::FormMaximized, "FormState", "Maximized", 0},
    {&Setting::FormLeft, "FormState", "Left", 0},
    {&Setting::FormTop, "FormState", "Top", 0},
    {&Setting::FormRight, "FormState", "Right", 0},
    {&Setting::FormBottom, "FormState", "Bottom", 0},
    {&Setting::FormSaved, "FormState", "Saved", 0},
};

// The same kind of row for text settings.
struct StringDefault
{
    const StringSetting *setting;
    const char *section;
    const char *name;
    const char *defaultValue;
};

const StringDefault kStringDefaults[] = {
    {&Setting::CommonWordFile, "Setup", "Common Word File", "Word Files\\1000 Common Words.txt"},
    {&Setting::QsoFile, "Setup", "QSO File", "QSO Files\\QSO.txt"},
    {&Setting::FontName, "Setup", "Font Name", "Arial"},
    {&Setting::PortDevice, "Setup", "Port Device", ""},
};

// Checks two things for each row: that the setting's definition matches the literals, and that the
// store gives the default when read. The second argument names the case in the failure output.
void expectAllDefaults(const SettingsStore &store, const std::string &where)
{
    for (const IntDefault &entry : kIntDefaults) {
        EXPECT_STREQ(entry.setting->section, entry.section) << entry.name;
        EXPECT_STREQ(entry.setting->name, entry.name);
        EXPECT_EQ(entry.setting->defaultValue, entry.defaultValue) << entry.name;
        EXPECT_EQ(store.read(*entry.setting), entry.defaultValue) << entry.name << " " << where;
    }
    for (const StringDefault &entry : kStringDefaults) {
        EXPECT_STREQ(entry.setting->section, entry.section) << entry.name;
        EXPECT_STREQ(entry.setting->name, entry.name);
        EXPECT_STREQ(entry.setting->defaultValue, entry.defaultValue) << entry.name;
        EXPECT_EQ(store.read(*entry.setting), QString::fromLatin1(entry.defaultValue))
            << entry.name << " " << where;
    }
}

TEST_F(SettingsStoreTest, FirstStartGivesEveryDefault)
{
    // The path is only named and no file is made there, so each read has to fall back to its
    // default.
    const SettingsStore store(path("never-written.ini"));
    expectAllDefaults(store, "fresh file");
    EXPECT_FALSE(QFile::exists(path("never-written.ini"))) << "reading creates nothing";
}

TEST_F(SettingsStoreTest, UserStoreLivesInTheConfigFolder)
{
    // A store made without a path picks its own file. Both checks can hold only if XDG_CONFIG_HOME
    // points below the test root, so the test depends on the environment being prepared before it
    // runs.
    const SettingsStore store;
    const QString expected
        = QDir(qEnvironmentVariable("XDG_CONFIG_HOME"))
              .filePath(QStringLiteral("Orvan Software/Pald Morse Trainer.conf"));
    EXPECT_EQ(QDir::cleanPath(store.fileName()), QDir::cleanPath(expected));
    EXPECT_TRUE(store.fileName().startsWith(testRootFolder())) << "never the user's real file";
}

TEST_F(SettingsStoreTest, IntegersAcceptNumbersAndDecimalStrings)
{
    struct Case
    {
        const char *stored; // raw text in the file
        int expected; // read with the default 42
    };
    // Text that is not wholly a decimal number gives the default, as "7x" and "0x10" do, and so
    // does 99999999999, which does not fit in 32 bits. The last two rows are the limits of int;
    // the smallest is written as -2147483647 - 1 because 2147483648 is itself too large for an
    // int.
    const Case cases[] = {
        {"7", 7},
        {"-1", -1},
        {"67108863", 67108863},
        {"\"7\"", 7},
        {" 12 ", 12},
        {"seven", 42},
        {"7x", 42},
        {"0x10", 42},
        {"", 42},
        {"99999999999", 42},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const Case &c : cases) {
        // The text goes into the file unescaped, so quotes and spaces are seen by the parser as a
        // hand edit would leave them.
        writeRawFile(QStringLiteral("raw.ini"), QByteArray("[Setup]\nSession1=") + c.stored + "\n");
        const SettingsStore store(path(QStringLiteral("raw.ini")));
        EXPECT_EQ(store.ReadInteger(QStringLiteral("Setup"), QStringLiteral("Session1"), 42),
                  c.expected)
            << "stored " << c.stored;
    }
}

TEST_F(SettingsStoreTest, SessionMaskStoredAsStringReadsAsItsNumber)
{
    SettingsStore store(path("mask.ini"));
    // The numbers are stored as text on purpose. Both settings default to -1, so 7 and 0 can only
    // come from the stored strings.
    store.WriteString(QStringLiteral("Setup"), QStringLiteral("Session1"), QStringLiteral("7"));
    store.WriteString(QStringLiteral("Setup"), QStringLiteral("Session2"), QStringLiteral("0"));
    EXPECT_EQ(store.read(Setting::Session1), 7);
    EXPECT_EQ(store.read(Setting::Session2), 0);

    store.WriteString(QStringLiteral("Setup"), QStringLiteral("Session1"), QStringLiteral("all"));
    EXPECT_EQ(store.read(Setting::Session1), -1) << "a string that is no number gives the default";

    // An integer write over a string value leaves the decimal text.
    store.write(Setting::Session1, 5);
    EXPECT_EQ(store.ReadString(QStringLiteral("Setup"), QStringLiteral("Session1"), QString()),
              QStringLiteral("5"));
}

TEST_F(SettingsStoreTest, ValuesRoundTripAndAreSeenByEveryStoreOnTheFile)
{
    // Both stores are opened before anything is written, so the reader has to notice each later
    // change instead of relying on what it found when it was opened.
    SettingsStore writer(path("shared.ini"));
    const SettingsStore reader(path("shared.ini"));
    struct Case
    {
        const IntSetting *setting;
        int value;
    };
    // These values are easy to lose: -1 equals the default of Session1, 0x80000000 has only the
    // top bit set and becomes the smallest int, 0 must not be taken for a missing word filter,
    // whose default is 0x3FFFFFF, and window positions may be negative.
    const Case cases[] = {{&Setting::Pitch, 1500},
                          {&Setting::Session1, -1},
                          {&Setting::Session2, static_cast<int>(0x80000000u)},
                          {&Setting::WordFilter, 0},
                          {&Setting::FormLeft, -200}};
    for (const Case &c : cases) {
        writer.write(*c.setting, c.value);
        EXPECT_EQ(reader.read(*c.setting), c.value) << c.setting->name;
    }
    // Backslash, comma, equals sign, semicolon and hash can carry meaning in an INI file, and
    // outer spaces are easily trimmed. All of them have to come back unchanged.
    const QString texts[] = {QStringLiteral("Word Files\\My, own list.txt"),
                             QStringLiteral("a=b;c#d"), QStringLiteral("  spaced  "), QString()};
    for (const QString &text : texts) {
        writer.write(Setting::CommonWordFile, text);
        EXPECT_EQ(reader.read(Setting::CommonWordFile), text);
    }
}

TEST_F(SettingsStoreTest, BooleansAreStoredAsZeroAndOne)
{
    SettingsStore store(path("bool.ini"));
    const QString section = QStringLiteral("FormState");
    for (const bool value : {true, false}) {
        store.WriteBool(section, QStringLiteral("Maximized"), value);
        EXPECT_EQ(store.ReadString(section, QStringLiteral("Maximized"), QStringLiteral("?")),
                  value ? QStringLiteral("1") : QStringLiteral("0"));
        // The default passed is the opposite of the stored value, so the right answer can only
        // come from the store.
        EXPECT_EQ(store.ReadBool(section, QStringLiteral("Maximized"), !value), value);
    }
    struct Case
    {
        const char *stored;
        bool defaultValue;
        bool expected;
    };
    // Any number other than 0 counts as true, also a negative one. Text that is no number gives
    // the caller's default, which is why "yes" is tried with both defaults.
    const Case cases[] = {{"2", false, true},
                          {"-1", false, true},
                          {"0", true, false},
                          {"yes", true, true},
                          {"yes", false, false}};
    for (const Case &c : cases) {
        store.WriteString(section, QStringLiteral("Saved"), QString::fromLatin1(c.stored));
        EXPECT_EQ(store.ReadBool(section, QStringLiteral("Saved"), c.defaultValue), c.expected)
            << c.stored;
    }
    EXPECT_TRUE(store.ReadBool(section, QStringLiteral("Missing"), true));
    EXPECT_FALSE(store.ReadBool(section, QStringLiteral("Missing"), false));
}

TEST_F(SettingsStoreTest, MissingSectionOrValueGivesTheDefault)
{
    SettingsStore store(path("missing.ini"));
    store.write(Setting::Pitch, 900);
    // Pitch exists, but in another section. The name alone must not find it, so the fallback -5
    // comes back and not 900.
    EXPECT_EQ(store.ReadInteger(QStringLiteral("NoSuchSection"), QStringLiteral("Pitch"), -5), -5);
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Setup"), QStringLiteral("NoSuchValue"), 33), 33);
    EXPECT_EQ(store.ReadString(QStringLiteral("MorseLetter9"), QStringLiteral("Content"),
                               QStringLiteral("none")),
              QStringLiteral("none"));
    EXPECT_EQ(store.read(Setting::Pitch), 900);
}

TEST_F(SettingsStoreTest, EraseSectionRemovesAllItsValuesAndNothingElse)
{
    SettingsStore store(path("erase.ini"));
    const QString letter3 = QStringLiteral("MorseLetter3");
    const QString letter4 = QStringLiteral("MorseLetter4");
    store.WriteString(letter3, QStringLiteral("Content"), QStringLiteral(".-.-."));
    store.WriteString(letter3, QStringLiteral("Display"), QStringLiteral("ar"));
    store.WriteString(letter4, QStringLiteral("Content"), QStringLiteral("...-.-"));
    store.write(Setting::Pitch, 600);

    // The neighbouring section and a value in Setup are there to show that the erase stays within
    // the named section.
    store.EraseSection(letter3);
    EXPECT_EQ(store.ReadString(letter3, QStringLiteral("Content"), QStringLiteral("-")),
              QStringLiteral("-"));
    EXPECT_EQ(store.ReadString(letter3, QStringLiteral("Display"), QStringLiteral("-")),
              QStringLiteral("-"));
    EXPECT_EQ(store.ReadString(letter4, QStringLiteral("Content"), QString()),
              QStringLiteral("...-.-"));
    EXPECT_EQ(store.read(Setting::Pitch), 600);

    // Gone from the file too, as another store on it sees.
    const SettingsStore other(path("erase.ini"));
    EXPECT_EQ(other.ReadString(letter3, QStringLiteral("Content"), QString()), QString());
    // Reads the file with QSettings directly, so the check does not depend on the store's own
    // reading. The group itself must be gone, not just its values.
    QSettings raw(path("erase.ini"), QSettings::IniFormat);
    EXPECT_FALSE(raw.childGroups().contains(letter3));

    // Erasing a section that does not exist must leave the other values as they are.
    store.EraseSection(QStringLiteral("NeverWritten")); // harmless
    EXPECT_EQ(store.read(Setting::Pitch), 600);
}

TEST_F(SettingsStoreTest, CorruptOrUnreadableFileGivesTheDefaults)
{
    QByteArray garbage;
    // A fixed formula gives the same bytes in each run, so a failure can be repeated. The factor
    // 7919 is odd, so every 256 steps go through all byte values once; the sequence starts 13,
    // 252, 235.
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 7919 + 13) % 256));
    struct Case
    {
        const char *what;
        QByteArray bytes;
    };
    // None of these contents holds a usable trainer setting. The last one does parse into a
    // section, but into one the trainer does not read.
    const Case cases[] = {
        {"binary garbage", garbage},
        {"values without section header lines", QByteArray("=\n==\n[\n]\n\\\n\"\n")},
        {"truncated quoted value", QByteArray("[Other]\nx=\"abc\n")},
    };
    for (const Case &c : cases) {
        writeRawFile(QStringLiteral("corrupt.ini"), c.bytes);
        const SettingsStore store(path(QStringLiteral("corrupt.ini")));
        expectAllDefaults(store, c.what);
    }

    // A folder where the file should be: nothing can be read from it.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("folder.ini")));
    const SettingsStore folderStore(path(QStringLiteral("folder.ini")));
    expectAllDefaults(folderStore, "folder");
}

// Two different causes are tried: a parent that is a regular file, so no folder can be made there,
// and a folder that already has the file's name.
TEST_F(SettingsStoreTest, UnwritableFileIsReportedOnceAndTheProgramGoesOn)
{
    writeRawFile(QStringLiteral("plain-file"), "not a folder");
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("a-folder.ini")));
    struct Case
    {
        const char *what;
        QString file;
    };
    const Case cases[] = {
        {"path below a regular file", path(QStringLiteral("plain-file/settings.ini"))},
        {"path is a folder", path(QStringLiteral("a-folder.ini"))},
    };
    for (const Case &c : cases) {
        int reports = 0;
        QString message;
        // Installed before the store is made, so no report can be missed. The store is declared
        // after the counter and the message and is therefore destroyed first, which keeps both
        // valid if it reports while it goes away.
        SettingsStore::setWriteFailureReporter([&](const QString &m) {
            ++reports;
            message = m;
        });
        SettingsStore store(c.file);
        // Five changing calls of different kinds follow, and together they may give one report
        // only. The message must name the file, so the user can tell which one is meant.
        store.write(Setting::Pitch, 1200);
        store.write(Setting::Letters, 10);
        store.WriteString(QStringLiteral("MorseLetter1"), QStringLiteral("Content"),
                          QStringLiteral(".-"));
        store.EraseSection(QStringLiteral("MorseLetter2"));
        store.WriteBool(QStringLiteral("FormState"), QStringLiteral("Saved"), true);
        EXPECT_EQ(reports, 1) << c.what;
        EXPECT_TRUE(message.contains(c.file)) << c.what << ": " << message.toStdString();
        // The single report does not hide the state: sync still says that the values did not reach
        // the file.
        EXPECT_FALSE(store.sync()) << c.what;
        // The run goes on with the values it wrote; only the file misses them.
        EXPECT_EQ(store.read(Setting::Pitch), 1200) << c.what;
        EXPECT_EQ(store.read(Setting::Letters), 10) << c.what;
    }
}

// The first failed write of every store is told, however many stores failed before.
TEST_F(SettingsStoreTest, EveryStoreReportsItsOwnFirstFailedWrite)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("a-folder.ini")));
    int reports = 0;
    SettingsStore::setWriteFailureReporter([&](const QString &) { ++reports; });
    // Both stores use the same unwritable path. The second one must still report, which rules out
    // remembering the failure per file or for the whole process.
    SettingsStore first(path(QStringLiteral("a-folder.ini")));
    first.write(Setting::Pitch, 1200);
    first.write(Setting::Pitch, 1300);
    EXPECT_EQ(reports, 1);
    SettingsStore second(path(QStringLiteral("a-folder.ini")));
    second.write(Setting::Pitch, 1200);
    second.write(Setting::Letters, 10);
    EXPECT_EQ(reports, 2);
    // After the second store has reported, the first stays silent: its own report was already
    // made.
    first.write(Setting::Letters, 10);
    EXPECT_EQ(reports, 2);
}

TEST_F(SettingsStoreTest, WritableFileReportsNothing)
{
    int reports = 0;
    SettingsStore::setWriteFailureReporter([&](const QString &) { ++reports; });
    SettingsStore store(path(QStringLiteral("fine.ini")));
    for (const auto *setting : kCloseTimeSettings)
        store.write(*setting, setting->defaultValue);
    // A true result with no report is the counterpart of the failure tests, where sync gives false
    // and one report arrives.
    EXPECT_TRUE(store.sync());
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("fine.ini"))));
}

// The writes of a window's close: the placement, then the close-time values.
void writeCloseSequence(SettingsStore &store)
{
    const QString form = QStringLiteral("FormState");
    store.WriteBool(form, QStringLiteral("Maximized"), false);
    store.WriteInteger(form, QStringLiteral("Left"), 40);
    store.WriteInteger(form, QStringLiteral("Top"), 30);
    store.WriteInteger(form, QStringLiteral("Right"), 740);
    store.WriteInteger(form, QStringLiteral("Bottom"), 590);
    store.WriteBool(form, QStringLiteral("Saved"), true);
    // Counting up gives each setting a different value, so a mix-up would show. Letters, the
    // first, gets 3, and Single Word Only, the nineteenth, gets 21; later tests look for both
    // numbers. Changing the list's order or length changes them.
    int value = 3;
    for (const IntSetting *setting : kCloseTimeSettings)
        store.write(*setting, value++);
    store.write(Setting::FontName, QStringLiteral("Courier New"));
}

TEST_F(SettingsStoreTest, ABatchWritesTheSameFileAsWritesOneByOne)
{
    // Files as earlier runs, other programs or hand edits leave them.
    const QByteArray starts[] = {
        QByteArray(),
        QByteArray("[Setup]\nPitch=900\nSession1=\"7\"\nLetters=5\n"),
        QByteArray("[MorseLetter1]\nContent=.-.-.\nDisplay=ar\n\n[FormState]\nTop=5\n\n"
                   "[Setup]\nZebra=1\nChirp=2\nSpeed=4\n"),
    };
    // Both files begin with identical bytes, one takes the writes singly and the other in a batch,
    // and the results must match byte for byte. The starts include a quoted number, an unknown key
    // and sections in another order, which a rewrite has to treat alike both ways.
    for (const QByteArray &start : starts) {
        writeRawFile(QStringLiteral("single.ini"), start);
        writeRawFile(QStringLiteral("batch.ini"), start);
        {
            // The inner block destroys the store before the files are compared, so nothing it
            // might still hold back is missing from the result.
            SettingsStore single(path(QStringLiteral("single.ini")));
            writeCloseSequence(single);
        }
        {
            SettingsStore batched(path(QStringLiteral("batch.ini")));
            // Reads the file itself, past the store, to show what another program would see at
            // that moment. It gives empty bytes if the file cannot be opened.
            const auto onDisk = [this] {
                QFile file(path(QStringLiteral("batch.ini")));
                return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            };
            {
                // The batch lasts until the end of this block; its destructor is what lets the
                // writes go to the file.
                const SettingsStore::Batch batch(batched);
                writeCloseSequence(batched);
                // Reads in the batch see its writes; the file waits for its end.
                EXPECT_EQ(batched.read(Setting::SingleWordOnly), 21);
                // The file still has its starting bytes although 26 writes have been made.
                EXPECT_EQ(onDisk(), start);
            }
            // The store still exists here, so it is the end of the batch that wrote the file and
            // not the store's destruction. Spaces in a key are stored as %20 in an INI file.
            EXPECT_TRUE(onDisk().contains("Single%20Word%20Only=21"));
        }
        QFile single(path(QStringLiteral("single.ini")));
        QFile batched(path(QStringLiteral("batch.ini")));
        ASSERT_TRUE(single.open(QIODevice::ReadOnly));
        ASSERT_TRUE(batched.open(QIODevice::ReadOnly));
        EXPECT_EQ(batched.readAll(), single.readAll()) << start.toStdString();
    }
}

TEST_F(SettingsStoreTest, ABatchRewritesALargeFileOnceWhereSingleWritesRewriteItEachTime)
{
    if (!WrittenBytes::available())
        GTEST_SKIP() << "this system does not count the bytes a process writes";
    // Large, but still a settings file the store works on.
    QByteArray padding("[Padding]\n");
    // Grows the file to at least 614400 bytes, so that its size outweighs the few bytes the
    // settings add and the byte counts below show the number of rewrites.
    for (int i = 0; padding.size() < 600 * 1024; ++i)
        padding += "Entry" + QByteArray::number(i) + "=" + QByteArray(40, 'x') + "\n";
    writeRawFile(QStringLiteral("large.ini"), padding);
    const qint64 size = QFileInfo(path(QStringLiteral("large.ini"))).size();
    SettingsStore store(path(QStringLiteral("large.ini")));
    // The size must stay below the store's limit. On a refused file the writes would stay in
    // memory and the counts would mean nothing.
    ASSERT_FALSE(store.fileRefused());

    const WrittenBytes single;
    writeCloseSequence(store);
    const qint64 singleBytes = single.sinceStart();

    // Created only after the first count has been taken, so the bytes of the single writes are not
    // counted again for the batch.
    const WrittenBytes batched;
    {
        const SettingsStore::Batch batch(store);
        writeCloseSequence(store);
    }
    const qint64 batchedBytes = batched.sinceStart();

    // One rewrite is the file's size once; each write on its own costs that again.
    EXPECT_GE(batchedBytes, size);
    EXPECT_LT(batchedBytes, 2 * size);
    EXPECT_GT(singleBytes, 10 * size);
}

TEST_F(SettingsStoreTest, AnAbsurdlyLargeFileIsRefusedWithAMessageAndLeftUntouched)
{
    // The file holds a valid Pitch of 900 ahead of the padding. The default is 750, so reading 750
    // later proves that the content was not used.
    QByteArray huge("[Setup]\nPitch=900\n[Padding]\n");
    while (huge.size() <= 3 * SettingsStore::kMaxFileBytes)
        huge += "Entry" + QByteArray::number(huge.size()) + "=" + QByteArray(60, 'y') + "\n";
    writeRawFile(QStringLiteral("huge.ini"), huge);
    const QString file = path(QStringLiteral("huge.ini"));
    const QDateTime modified = QFileInfo(file).lastModified();

    QStringList messages;
    // All messages are kept, not just counted, because the test checks both their number and that
    // the file is named.
    SettingsStore::setWriteFailureReporter([&](const QString &m) { messages << m; });
    {
        SettingsStore store(file);
        EXPECT_TRUE(store.fileRefused());
        EXPECT_EQ(store.fileName(), file);
        // The message has to come from opening the store, before any read or write is made.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().contains(file)) << messages.first().toStdString();
        // The run starts from the defaults and keeps what it writes until it ends.
        expectAllDefaults(store, "refused file");
        store.write(Setting::Pitch, 1200);
        {
            // A batch on a refused file must work as well: its values can be read afterwards,
            // while the file stays untouched when the batch ends.
            const SettingsStore::Batch batch(store);
            writeCloseSequence(store);
        }
        EXPECT_EQ(store.read(Setting::Letters), 3);
        // Sync succeeds here, unlike on an unwritable file, since keeping the values in memory is
        // the intended outcome and no write has failed.
        EXPECT_TRUE(store.sync());
    }
    // Checked after the store is gone, so its destruction must not add a message either.
    EXPECT_EQ(messages.size(), 1) << "nothing failed to be written";
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The contents are compared inside EXPECT_TRUE because EXPECT_EQ would print both of them on
    // failure, and they are very large.
    EXPECT_TRUE(kept.readAll() == huge);
    EXPECT_EQ(QFileInfo(file).lastModified(), modified);

    // A file of the largest usable size is still read.
    writeRawFile(QStringLiteral("fits.ini"),
                 huge.left(SettingsStore::kMaxFileBytes - 1) + QByteArray("\n"));
    // The file is cut to one byte below the limit and ended with a newline, so it has exactly
    // kMaxFileBytes bytes. The limit itself therefore still counts as usable.
    const SettingsStore fits(path(QStringLiteral("fits.ini")));
    EXPECT_FALSE(fits.fileRefused());
    EXPECT_EQ(fits.read(Setting::Pitch), 900);
    EXPECT_EQ(messages.size(), 1);
}

// A file that grows past the limit while a store works on it (another program appends to it)
// is from then on neither reread nor rewritten: it keeps every byte it has, also what the
// trainer knows nothing of, and the run goes on with the values it had.
TEST_F(SettingsStoreTest, AFileThatGrowsTooLargeWhileInUseIsLeftAsItIs)
{
    // The comment line and the foreign section stand for content the trainer does not own; they
    // must survive in the file.
    const QByteArray start("; kept by hand\n[Setup]\nPitch=900\nLetters=12\n"
                           "[Elsewhere]\nOther=1\n");
    // A second Setup section with Pitch=1400 is appended, so a store that reread the file could
    // show 1400 instead of 900.
    QByteArray grown = start + "[Setup]\nPitch=1400\nnot a setting at all\n[Padding]\n";
    while (grown.size() <= 2 * SettingsStore::kMaxFileBytes)
        grown += "Entry" + QByteArray::number(grown.size()) + "=" + QByteArray(60, 'z') + "\n";
    // The action by which the store first meets the grown file: a read, a single write, or a write
    // made while a batch is open.
    enum class Then
    {
        Read,
        Write,
        WriteInABatch,
    };
    for (const Then then : {Then::Read, Then::Write, Then::WriteInABatch}) {
        SCOPED_TRACE(static_cast<int>(then));
        writeRawFile(QStringLiteral("growing.ini"), start);
        const QString file = path(QStringLiteral("growing.ini"));
        QStringList messages;
        SettingsStore::setWriteFailureReporter([&](const QString &m) { messages << m; });
        {
            SettingsStore store(file);
            ASSERT_FALSE(store.fileRefused());
            EXPECT_EQ(store.read(Setting::Pitch), 900);
            // Held by pointer so the batch can be opened in one case only and ended at a chosen
            // point. It is declared after the store, so it also goes first if a failed assertion
            // leaves the block early.
            std::unique_ptr<SettingsStore::Batch> batch;
            if (then == Then::WriteInABatch) {
                batch = std::make_unique<SettingsStore::Batch>(store);
                // Written before the file grows and still waiting in the batch. The value 13 must
                // survive although it can no longer reach the file.
                store.write(Setting::Letters, 13);
            }
            // Grows the file behind the store's back by writing it directly. The modification time
            // is taken afterwards, so any later write by the store would show.
            writeRawFile(QStringLiteral("growing.ini"), grown);
            const QDateTime modified = QFileInfo(file).lastModified();
            if (then != Then::Read)
                store.write(Setting::Pitch, 1000);
            // Ends the batch, the moment at which its waiting writes would go to the file. In the
            // other two cases the pointer is empty and this does nothing.
            batch.reset();
            // What the run had, never the grown file's values.
            EXPECT_EQ(store.read(Setting::Pitch), then == Then::Read ? 900 : 1000);
            EXPECT_EQ(store.read(Setting::Letters), then == Then::WriteInABatch ? 13 : 12);
            EXPECT_EQ(
                store.ReadString(QStringLiteral("Elsewhere"), QStringLiteral("Other"), QString()),
                QStringLiteral("1"));
            // The store was accepted when it was opened, so this state can change during a run and
            // must not be remembered from the start.
            EXPECT_TRUE(store.fileRefused());
            store.write(Setting::Pitch, 1100);
            // The erase applies to the values in memory only; the comparison below shows that the
            // file keeps its Elsewhere section.
            store.EraseSection(QStringLiteral("Elsewhere"));
            EXPECT_EQ(store.read(Setting::Pitch), 1100);
            EXPECT_TRUE(store.sync());
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages.first().contains(file)) << messages.first().toStdString();
            QFile kept(file);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_TRUE(kept.readAll() == grown);
            EXPECT_EQ(QFileInfo(file).lastModified(), modified);
        }
        // Compared a second time after the store's destruction, since values still held in memory
        // could be written out at that point.
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_TRUE(kept.readAll() == grown) << "nothing is written when the store goes";
    }
}

} // namespace

// A store in memory reads and writes as one on a file does, starting from the values it was
// given, and writes nothing anywhere.
TEST_F(SettingsStoreTest, StoreInMemoryBehavesAsOneOnAFileAndWritesNoFile)
{
    // The starting values are given as text under keys of the form section/name. The padded " 6 "
    // must read as 6, the same leniency that the file tests expect.
    const std::unique_ptr<SettingsStore> store = SettingsStore::inMemory(
        {{QStringLiteral("Setup/Pitch"), QStringLiteral("650")},
         {QStringLiteral("Setup/Session"), QStringLiteral(" 6 ")},
         {QStringLiteral("MorseLetter3/Content"), QStringLiteral(".-.-.")},
         {QStringLiteral("MorseLetter3/Display"), QStringLiteral("ar")},
         {QStringLiteral("MorseLetter30/Content"), QStringLiteral("...")}});
    EXPECT_EQ(store->read(Setting::Pitch), 650);
    EXPECT_EQ(store->read(Setting::Session), 6);
    // Letters was not among the starting values, so its default applies, as it does for a value
    // missing from a file.
    EXPECT_EQ(store->read(Setting::Letters), Setting::Letters.defaultValue);
    store->write(Setting::Pitch, 700);
    store->write(Setting::Letters, 9);
    EXPECT_EQ(store->read(Setting::Pitch), 700);
    EXPECT_EQ(store->read(Setting::Letters), 9);
    // A value held as text stays text, as in a file.
    store->write(Setting::Session, 3);
    EXPECT_EQ(store->ReadString(QStringLiteral("Setup"), QStringLiteral("Session"), QString()),
              QStringLiteral("3"));

    // MorseLetter30 begins with the same characters as MorseLetter3. An erase that compared only
    // the start of the key would remove both, so the section name has to match as a whole.
    store->EraseSection(QStringLiteral("MorseLetter3"));
    EXPECT_EQ(store->ReadString(QStringLiteral("MorseLetter3"), QStringLiteral("Content"),
                                QStringLiteral("-")),
              QStringLiteral("-"));
    EXPECT_EQ(
        store->ReadString(QStringLiteral("MorseLetter30"), QStringLiteral("Content"), QString()),
        QStringLiteral("..."));
    // Sync has no file to fail on and succeeds, and the empty file name tells callers that there
    // is none.
    EXPECT_TRUE(store->sync());
    EXPECT_TRUE(store->fileName().isEmpty());
}
