#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include "../app/AppTestSupport.h"
#include "../recording/RecordingTestSupport.h"
#include "RenderFixture.h"
#include "material/CallsignGenerator.h"
#include "material/CallsignTable.h"
#include "morse/CharacterList.h"
#include "recording/LameLibrary.h"
#include "recording/Recorder.h"
#include "render/PlannedLength.h"
#include "render/RenderCommand.h"
#include "session/SessionEngine.h"
#include "session/TextFeed.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "signal/KeyingEffects.h"
#include "signal/MorseCode.h"
#include "signal/SignalConditions.h"
#include "signal/SignalControls.h"
#include "util/RandomGenerator.h"

namespace {

constexpr int kWavHeader = 46;

std::uint32_t dataSizeOf(const QByteArray &wav)
{
    return wav.size() >= kWavHeader ? qFromLittleEndian<std::uint32_t>(wav.constData() + 42) : 0;
}

class RenderCommandTest : public RenderFixture
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString writeText(const QString &name, const QByteArray &text) const
    {
        const QString file = path(name);
        EXPECT_TRUE(writeBytes(file, text));
        return file;
    }

    RenderOptions options(const QStringList &args) const
    {
        RenderOptions o;
        QString error;
        EXPECT_TRUE(parseRenderOptions(args, &o, &error)) << qPrintable(error);
        return o;
    }

    // Renders in this process; before the session starts, the engine's own recorder is armed
    // on recordedName (when given), so that the render and a recording of the same session
    // can be compared.
    RenderResult render(const QStringList &args, const QString &recordedName = {},
                        RecordingType type = RecordingType::Wav) const
    {
        SessionRenderer renderer(options(args));
        if (!recordedName.isEmpty()) {
            renderer.setBeforeStart([recordedName, type](SessionEngine &engine) {
                engine.recorder().arm(recordedName, type, 1);
            });
        }
        return renderer.run();
    }
};

// Counts the events the application delivers while it exists, by type.
class EventCounter : public QObject
{
public:
    EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    /// Events posted to the event loop: queued calls and the sound voices' own notices.
    int posted() const { return m_posted; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall || event->type() >= QEvent::User)
            ++m_posted;
        return false;
    }

private:
    int m_posted = 0;
};

} // namespace

// Without interfering stations the listener hears the practice signal alone, so the render
// holds exactly what a recording of the same session holds, audio and copy text alike.
TEST_F(RenderCommandTest, TextFileRenderIsTheRecordingOfTheSession)
{
    const QString text = writeText(QStringLiteral("talk.txt"), "PARIS CQ\nDE TEST 73\n");
    const RenderResult r
        = render({QStringLiteral("-o"), path(QStringLiteral("out.wav")), QStringLiteral("--text"),
                  text, QStringLiteral("--seed"), QStringLiteral("11")},
                 path(QStringLiteral("recorded.wav")));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.message);
    EXPECT_EQ(r.audioFile, path(QStringLiteral("out.wav")));
    EXPECT_EQ(r.textFile, path(QStringLiteral("out.txt")));

    const QByteArray wav = readBytes(r.audioFile);
    const QByteArray recorded = readBytes(path(QStringLiteral("recorded.wav")));
    ASSERT_GT(wav.size(), kWavHeader + 44100);
    EXPECT_TRUE(wav == recorded) << wav.size() << " vs " << recorded.size();
    EXPECT_EQ(dataSizeOf(wav), std::uint32_t(wav.size() - kWavHeader));
    EXPECT_EQ(r.frames * 4, std::int64_t(dataSizeOf(wav)));

    // The copy text is what was sent: the display texts, one word gap between the lines.
    const QByteArray copy = readBytes(r.textFile);
    EXPECT_EQ(copy, QByteArray("paris cq de test 73\n"));
    EXPECT_EQ(copy, readBytes(path(QStringLiteral("recorded.txt"))));
    EXPECT_EQ(entriesOf(m_dir.path()).size(), 5) << "no work folder may stay behind";
}

// The audio is exactly the characters and word gaps sent, one after another, each as long as
// its synthesis says: nothing is lost, added or padded between them.
TEST_F(RenderCommandTest, AudioLengthIsTheSumOfTheCharactersPlayed)
{
    const QByteArray sent = "CQ DE TEST";
    const QString text = writeText(QStringLiteral("cq.txt"), sent + '\n');
    const RenderResult r
        = render({QStringLiteral("-o"), path(QStringLiteral("sent.wav")), QStringLiteral("--text"),
                  text, QStringLiteral("--wpm"), QStringLiteral("30"), QStringLiteral("--pitch"),
                  QStringLiteral("600")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.message);

    SettingsStore store(path(QStringLiteral("expected.ini")));
    store.write(Setting::Speed, 3);
    store.write(Setting::Pitch, 600);
    const SignalControls controls = SignalControls::fromSettings(store);
    CharacterList list;
    list.buildCharacterList(false, store);
    CopyDisplay copy;
    RandomGenerator random;
    const TextFeed feed(list, copy, random, {});
    std::int64_t expected = 0;
    for (const char c : sent) {
        const int position = c == ' ' ? 0 : feed.lookUp(c);
        ASSERT_GE(position, 0);
        ASSERT_LT(position, list.size());
        const int spacing = characterSpacing(position, controls, false, 0);
        const MorseCode code(list.at(position), controls.speed.charSpeed, controls.pitch, spacing,
                             KeyingEffects{}, random);
        expected += code.playedBytes(false);
    }
    EXPECT_EQ(std::int64_t(dataSizeOf(readBytes(r.audioFile))), expected);
}

TEST_F(RenderCommandTest, SameSeedGivesTheSameFilesAndAnotherSeedDoesNot)
{
    const QStringList effects{QStringLiteral("--minutes"),       QStringLiteral("1"),
                              QStringLiteral("--lesson"),        QStringLiteral("12"),
                              QStringLiteral("--noise"),         QStringLiteral("S5"),
                              QStringLiteral("--qsb"),           QStringLiteral("fast-deep"),
                              QStringLiteral("--straight-key"),  QStringLiteral("bad"),
                              QStringLiteral("--weighting"),     QStringLiteral("--pitch-dither"),
                              QStringLiteral("--speed-dither"),  QStringLiteral("10"),
                              QStringLiteral("--favour-recent"), QStringLiteral("--qrm")};
    QByteArray audio[3];
    QByteArray copy[3];
    const char *seeds[3] = {"42", "42", "43"};
    for (int i = 0; i < 3; ++i) {
        const QString out = path(QStringLiteral("run%1.wav").arg(i));
        const RenderResult r = render(QStringList{QStringLiteral("-o"), out,
                                                  QStringLiteral("--seed"), QLatin1String(seeds[i])}
                                      + effects);
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.message);
        audio[i] = readBytes(out);
        copy[i] = readBytes(r.textFile);
    }
    ASSERT_GT(audio[0].size(), 60 * 176400);
    EXPECT_TRUE(audio[0] == audio[1]);
    EXPECT_EQ(copy[0], copy[1]);
    EXPECT_FALSE(audio[0] == audio[2]);
    EXPECT_NE(copy[0], copy[2]);
}

// With QRM the listener hears the interfering stations too; the recording holds only the
// practice signal, so the two differ in content but not in length.
TEST_F(RenderCommandTest, QrmIsInTheRenderButNotInTheRecording)
{
    const RenderResult r
        = render({QStringLiteral("-o"), path(QStringLiteral("qrm.wav")),
                  QStringLiteral("--minutes"), QStringLiteral("1"), QStringLiteral("--qrm"),
                  QStringLiteral("--seed"), QStringLiteral("5")},
                 path(QStringLiteral("plain.wav")));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.message);
    const QByteArray mixed = readBytes(r.audioFile);
    const QByteArray plain = readBytes(path(QStringLiteral("plain.wav")));
    ASSERT_GT(plain.size(), kWavHeader);
    EXPECT_EQ(mixed.size(), plain.size());
    EXPECT_FALSE(mixed == plain);
    EXPECT_EQ(readBytes(r.textFile), readBytes(path(QStringLiteral("plain.txt"))));
}

TEST_F(RenderCommandTest, OptionsChangeWhatIsRendered)
{
    const QString text = writeText(QStringLiteral("t.txt"), "THE QUICK BROWN FOX\n");
    std::uint32_t sizes[2] = {};
    const char *speeds[2] = {"15", "40"};
    for (int i = 0; i < 2; ++i) {
        const RenderResult r = render({QStringLiteral("-o"), path(QStringLiteral("s%1.wav").arg(i)),
                                       QStringLiteral("--text"), text, QStringLiteral("--wpm"),
                                       QLatin1String(speeds[i])});
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.message);
        sizes[i] = dataSizeOf(readBytes(r.audioFile));
    }
    // 40 wpm plays the same text in 15/40 of the time, give or take the rounding of a unit.
    EXPECT_NEAR(double(sizes[1]) / sizes[0], 15.0 / 40.0, 0.01);

    // Random groups end after the session length, with the characters in flight played out.
    const RenderResult r = render({QStringLiteral("-o"), path(QStringLiteral("m.wav")),
                                   QStringLiteral("--minutes"), QStringLiteral("2")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.message);
    EXPECT_GE(r.frames, 120 * 44100);
    EXPECT_LT(r.frames, 122 * 44100);
}

TEST_F(RenderCommandTest, Mp3RenderHasFramesAndTheTag)
{
    if (!LameLibrary().available())
        GTEST_SKIP() << "the LAME library is not installed";
    const RenderResult r = render({QStringLiteral("-o"), path(QStringLiteral("lesson.mp3")),
                                   QStringLiteral("--minutes"), QStringLiteral("1"),
                                   QStringLiteral("--seed"), QStringLiteral("9")},
                                  path(QStringLiteral("recorded.mp3")), RecordingType::Mp3);
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.message);
    const QByteArray mp3 = readBytes(r.audioFile);
    ASSERT_GT(mp3.size(), 1000);
    // A frame header: sync, MPEG-1 Layer III with CRC, 32 kbit/s, 44100 Hz.
    EXPECT_EQ(std::uint8_t(mp3[0]), 0xff);
    EXPECT_EQ(std::uint8_t(mp3[1]), 0xfa);
    EXPECT_EQ(std::uint8_t(mp3[2]) >> 4, 1);
    const QByteArray tag = mp3.right(128);
    EXPECT_TRUE(tag.startsWith("TAG"));
    EXPECT_EQ(tag.mid(3, 30), QByteArray("lesson").leftJustified(30, '\0'));
    EXPECT_EQ(std::uint8_t(tag[127]), 255);
    // The session's length at 32 kbit/s, give or take the encoder's delay of two frames.
    EXPECT_NEAR(double(mp3.size() - 128), r.frames / 44100.0 * 32000 / 8, 2 * 105.0);
    // The render encodes pieces on all cores; a recording of the session encodes in one go.
    // Both have the same frames (every header of the same kind, at the same place) and decode
    // to the same samples but for a few frames next to the cuts, where the quantiser of a
    // fresh encoder may choose differently.
    const QByteArray recorded = readBytes(path(QStringLiteral("recorded.mp3")));
    ASSERT_EQ(mp3.size(), recorded.size());
    qsizetype renderedEnd = 0;
    qsizetype recordedEnd = 0;
    const auto renderedFrames = RecordingTest::walkFrames(mp3, mp3.size() - 128, &renderedEnd);
    const auto recordedFrames
        = RecordingTest::walkFrames(recorded, recorded.size() - 128, &recordedEnd);
    EXPECT_EQ(renderedEnd, mp3.size() - 128);
    ASSERT_EQ(renderedFrames.size(), recordedFrames.size());
    for (std::size_t i = 0; i < renderedFrames.size(); ++i) {
        ASSERT_EQ(renderedFrames[i].padding, recordedFrames[i].padding) << "frame " << i;
        ASSERT_EQ(renderedFrames[i].mode, 1) << "frame " << i;
        ASSERT_TRUE(renderedFrames[i].crcProtected && renderedFrames[i].privateBit
                    && renderedFrames[i].copyright && renderedFrames[i].original)
            << "frame " << i;
    }
    EXPECT_EQ(recorded.right(128).mid(3, 30), QByteArray("recorded").leftJustified(30, '\0'));
    const auto rendered = RecordingTest::decodedSamples(r.audioFile, path(QStringLiteral("a.wav")));
    const auto single = RecordingTest::decodedSamples(path(QStringLiteral("recorded.mp3")),
                                                      path(QStringLiteral("b.wav")));
    if (rendered.empty() || single.empty())
        GTEST_SKIP() << "the lame command is needed to decode the files";
    ASSERT_EQ(rendered.size(), single.size());
    const RecordingTest::DecodedDifference d = RecordingTest::compareDecoded(rendered, single);
    EXPECT_LE(d.differingBlocks, 0.02);
    EXPECT_LE(d.rms, 40.0);
}

// A learner who defined "é" hears it in a text file whether the file is UTF-8 or Latin-1: it
// is sent with the code of that character, exactly as a "!" defined with the same code; "ß",
// which no one defined, parts the words as a word gap. The copy text is UTF-8.
TEST_F(RenderCommandTest, AccentedLetterOfTheLearnerIsSentFromUtf8AndLatin1Files)
{
    const auto define = [](const QString &display) {
        QSettings settings = userSettings();
        settings.setValue(QStringLiteral("MorseLetter1/Content"), QStringLiteral("..-.."));
        settings.setValue(QStringLiteral("MorseLetter1/Display"), display);
        settings.sync();
    };
    const auto renderText = [this](const QString &name, const QByteArray &bytes) {
        const QString text = writeText(name + QStringLiteral("-sent.txt"), bytes);
        const RenderResult r = render({QStringLiteral("-o"), path(name + QStringLiteral(".wav")),
                                       QStringLiteral("--text"), text});
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.message);
        return std::make_pair(readBytes(r.audioFile), readBytes(r.textFile));
    };

    define(QStringLiteral("\u00e9"));
    const auto utf8 = renderText(QStringLiteral("utf8"), "Caf\xc3\xa9\xc3\x9fok\n");
    const auto latin1 = renderText(QStringLiteral("latin1"), "CAF\xc9\xdfOK\r\n");
    EXPECT_EQ(utf8.second, QByteArray("caf\xc3\xa9 ok\n"));
    EXPECT_EQ(latin1.second, utf8.second);
    ASSERT_GT(utf8.first.size(), kWavHeader + 44100);
    EXPECT_TRUE(latin1.first == utf8.first);

    define(QStringLiteral("!"));
    const auto mark = renderText(QStringLiteral("mark"), "caf! ok\n");
    EXPECT_EQ(mark.second, QByteArray("caf! ok\n"));
    EXPECT_TRUE(mark.first == utf8.first) << "the accented letter must sound as its code";

    // Undefined, the accented letter is no character either: a gap, like the "ß".
    {
        QSettings settings = userSettings();
        settings.remove(QStringLiteral("MorseLetter1"));
        settings.sync();
    }
    EXPECT_EQ(renderText(QStringLiteral("plain"), "Caf\xc3\xa9\xc3\x9fok\n").second,
              QByteArray("caf ok\n"));
}

TEST_F(RenderCommandTest, UserSettingsAreNeverWrittenBack)
{
    {
        QSettings settings = userSettings();
        settings.setValue(QStringLiteral("Setup/Letters"), QStringLiteral("5"));
        settings.setValue(QStringLiteral("Setup/Pitch"), QStringLiteral("600"));
        settings.setValue(QStringLiteral("Setup/Session1"), QStringLiteral("6"));
        settings.setValue(QStringLiteral("Setup/Pause"), QStringLiteral("3"));
        settings.sync();
    }
    const QString file = userSettings().fileName();
    const QByteArray before = readBytes(file);
    ASSERT_FALSE(before.isEmpty());
    const QString text = writeText(QStringLiteral("t.txt"), "ABC\n");
    // The text file sets every lesson character and --lesson changes the lesson, which
    // write lesson masks in the window; none of it may reach the user's store.
    for (const QStringList &extra :
         {QStringList{QStringLiteral("--text"), text},
          QStringList{QStringLiteral("--lesson"), QStringLiteral("9"), QStringLiteral("--minutes"),
                      QStringLiteral("1"), QStringLiteral("--pitch"), QStringLiteral("900"),
                      QStringLiteral("--alternative-order")}}) {
        const TrainerRun run
            = runTrainer(QStringList{QStringLiteral("render"), QStringLiteral("-o"),
                                     path(QStringLiteral("r.wav"))}
                         + extra);
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("Wrote "))) << qPrintable(run.out);
        EXPECT_EQ(readBytes(file), before);
    }
}

TEST_F(RenderCommandTest, StoredSettingsAreTheStartingPoint)
{
    {
        QSettings settings = userSettings();
        settings.setValue(QStringLiteral("Setup/Speed"), QStringLiteral("5")); // 40 wpm
        settings.sync();
    }
    const QString text = writeText(QStringLiteral("t.txt"), "THE QUICK BROWN FOX\n");
    const RenderResult stored = render(
        {QStringLiteral("-o"), path(QStringLiteral("a.wav")), QStringLiteral("--text"), text});
    const RenderResult given
        = render({QStringLiteral("-o"), path(QStringLiteral("b.wav")), QStringLiteral("--text"),
                  text, QStringLiteral("--wpm"), QStringLiteral("40")});
    ASSERT_EQ(stored.exitCode, 0) << qPrintable(stored.message);
    ASSERT_EQ(given.exitCode, 0) << qPrintable(given.message);
    EXPECT_TRUE(readBytes(stored.audioFile) == readBytes(given.audioFile));
}

// A write that fails half-way leaves neither a part of the audio nor the copy text.
TEST_F(RenderCommandTest, FailedWriteLeavesNothingBehind)
{
    const QString out = path(QStringLiteral("big.wav"));
    RenderResult r;
    {
        const RecordingTest::FileSizeLimit limit(2 * 1024 * 1024);
        r = render({QStringLiteral("-o"), out, QStringLiteral("--minutes"), QStringLiteral("1")});
    }
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("render: cannot write")))
        << qPrintable(r.message);
    EXPECT_FALSE(r.message.contains(QLatin1Char('\n')));
    EXPECT_TRUE(entriesOf(m_dir.path()).isEmpty()) << qPrintable(entriesOf(m_dir.path()).join(' '));
}

TEST_F(RenderCommandTest, ExistingOutputIsReplacedOnlyWhenTheRenderSucceeds)
{
    const QString out = path(QStringLiteral("keep.wav"));
    ASSERT_TRUE(writeBytes(out, "old"));
    const RenderResult bad = render(
        {QStringLiteral("-o"), out, QStringLiteral("--text"), path(QStringLiteral("none.txt"))});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(readBytes(out), QByteArray("old"));
    const RenderResult good
        = render({QStringLiteral("-o"), out, QStringLiteral("--minutes"), QStringLiteral("1")});
    ASSERT_EQ(good.exitCode, 0) << qPrintable(good.message);
    EXPECT_TRUE(readBytes(out).startsWith("RIFF"));
}

TEST_F(RenderCommandTest, WordListsAndQsoFilesPlayRandomEntries)
{
    const QString data = QStringLiteral(PALD_SOURCE_DIR "/data/");
    struct Case
    {
        const char *option;
        QString file;
    };
    const Case cases[] = {
        {"--words", data + QStringLiteral("Word Files/Q Codes.txt")},
        {"--qso", data + QStringLiteral("QSO Files/QSO.txt")},
    };
    for (const Case &c : cases) {
        const RenderResult r
            = render({QStringLiteral("-o"), path(QStringLiteral("m.wav")), QLatin1String(c.option),
                      c.file, QStringLiteral("--minutes"), QStringLiteral("1"),
                      QStringLiteral("--seed"), QStringLiteral("1")});
        ASSERT_EQ(r.exitCode, 0) << c.option << qPrintable(r.message);
        EXPECT_GT(readBytes(r.textFile).size(), 20) << c.option;
        EXPECT_GT(r.frames, 44100) << c.option;
    }
}

// --callsigns plays calls in real formats as the words of a word list: every word of the copy
// is a call whose prefix belongs to the shipped table, a seed repeats them, and the option
// does not go with another material.
TEST_F(RenderCommandTest, CallsignsPlayAsWordsInRealFormats)
{
    const auto run = [this](const QString &name) {
        return render({QStringLiteral("-o"), path(name), QStringLiteral("--callsigns"),
                       QStringLiteral("--minutes"), QStringLiteral("1"), QStringLiteral("--seed"),
                       QStringLiteral("7")});
    };
    const RenderResult r = run(QStringLiteral("calls.wav"));
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.message);
    const QStringList calls
        = QString::fromLatin1(readBytes(r.textFile)).toUpper().simplified().split(u' ');
    ASSERT_GE(calls.size(), 8);
    const CallsignTable table = CallsignTable::shipped();
    for (const QString &call : calls) {
        const std::optional<CallsignParts> parts = splitCallsign(call);
        ASSERT_TRUE(parts) << qPrintable(call);
        EXPECT_NE(table.seriesOfPrefix(parts->prefix), nullptr) << qPrintable(call);
        EXPECT_GE(call.size(), CallsignGenerator::kShortest);
        EXPECT_LE(call.size(), CallsignGenerator::kLongest);
    }
    EXPECT_EQ(readBytes(run(QStringLiteral("again.wav")).textFile), readBytes(r.textFile));

    const RenderResult both = render({QStringLiteral("-o"), path(QStringLiteral("both.wav")),
                                      QStringLiteral("--callsigns"), QStringLiteral("--words"),
                                      QStringLiteral("Q Codes.txt")});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_TRUE(both.message.contains(QStringLiteral("--callsigns"))) << qPrintable(both.message);
}

// A list named without a folder is found where the window finds its lists, in the material
// folder of its kind; a name with a slash is a path and is not looked for anywhere else.
TEST_F(RenderCommandTest, MaterialNamedAloneIsFoundInTheMaterialFolders)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Word Files")));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/QSO Files")));
    ASSERT_TRUE(writeBytes(data + QStringLiteral("/Word Files/My Words.txt"), "KILO\nLIMA\n"));
    ASSERT_TRUE(writeBytes(data + QStringLiteral("/QSO Files/My QSO.txt"), "CQ DE TEST K\n"));
    const struct
    {
        const char *option;
        const char *name;
        const char *copyHolds; // empty: refused
    } cases[] = {
        {"--words", "My Words.txt", "kilo"},
        {"--qso", "My QSO.txt", "cq de test k"},
        // Each kind in its own folder only.
        {"--qso", "My Words.txt", ""},
        {"--words", "./My Words.txt", ""},
        {"--words", "Word Files/My Words.txt", "lima"},
    };
    for (const auto &c : cases) {
        const RenderResult r
            = render({QStringLiteral("-o"), path(QStringLiteral("m.wav")), QLatin1String(c.option),
                      QString::fromUtf8(c.name), QStringLiteral("--minutes"), QStringLiteral("1")});
        if (*c.copyHolds) {
            ASSERT_EQ(r.exitCode, 0) << c.name << qPrintable(r.message);
            EXPECT_TRUE(readBytes(r.textFile).contains(c.copyHolds)) << c.name;
        } else {
            EXPECT_EQ(r.exitCode, 2) << c.name;
            EXPECT_TRUE(r.message.contains(QLatin1String(c.name))) << qPrintable(r.message);
        }
    }
    QDir(data).removeRecursively();
}

// Sessions nobody types along with keep no sound end per character, and the engine's
// memory of them stays empty however long the session; with typing on they are all kept.
TEST_F(RenderCommandTest, SoundEndsAreKeptOnlyForACopyTypedWhileListening)
{
    for (const bool typing : {false, true}) {
        {
            QSettings settings = userSettings();
            settings.setValue(QStringLiteral("Setup/Type While Listening"), typing ? 1 : 0);
            settings.sync();
        }
        std::size_t kept = 0;
        SessionRenderer renderer(options({QStringLiteral("-o"), path(QStringLiteral("t.wav")),
                                          QStringLiteral("--minutes"), QStringLiteral("1")}));
        SessionEngine *seen = nullptr;
        renderer.setBeforeStart([&seen](SessionEngine &engine) { seen = &engine; });
        renderer.setProgressHandler(
            [&seen, &kept](std::int64_t, std::int64_t) { kept = seen->soundEnds().size(); });
        const RenderResult r = renderer.run();
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.message);
        if (typing)
            EXPECT_GT(kept, 50u);
        else
            EXPECT_EQ(kept, 0u);
    }
}

// The length planned from the text and the timing, before any sound is made, is the length
// the render then plays, in either timing, at a slower effective speed in both of its modes,
// with run-together marks and bytes that part words.
TEST_F(RenderCommandTest, PlannedLengthIsTheLengthPlayed)
{
    const QString text = writeText(QStringLiteral("plan-sent.txt"),
                                   "CQ CQ DE ^AR TEST, K\n\nTHE QUICK'BROWN FOX 73\n");
    const QStringList timings[] = {
        {},
        {QStringLiteral("--wpm"), QStringLiteral("40"), QStringLiteral("--effective"),
         QStringLiteral("1/4")},
        {QStringLiteral("--effective"), QStringLiteral("1/2"), QStringLiteral("--effective-mode"),
         QStringLiteral("characters")},
        {QStringLiteral("--timing"), QStringLiteral("standard"), QStringLiteral("--effective"),
         QStringLiteral("3/8")},
        {QStringLiteral("--timing"), QStringLiteral("standard"), QStringLiteral("--wpm"),
         QStringLiteral("80"), QStringLiteral("--keying-edge"), QStringLiteral("2")},
    };
    for (const QStringList &timing : timings) {
        const QString shown = timing.join(QLatin1Char(' '));
        SessionRenderer renderer(
            options(QStringList{QStringLiteral("-o"), path(QStringLiteral("plan.wav")),
                                QStringLiteral("--text"), text}
                    + timing));
        SessionEngine *engine = nullptr;
        renderer.setBeforeStart([&engine](SessionEngine &e) { engine = &e; });
        std::int64_t planned = -1;
        renderer.setProgressHandler([&](std::int64_t, std::int64_t) {
            if (planned < 0) {
                const PlannedLength plan(*engine, timing.contains(QStringLiteral("characters")));
                planned = plan.textFileFrames(engine->textFeed().practiceList());
            }
        });
        const RenderResult r = renderer.run();
        ASSERT_EQ(r.exitCode, 0) << qPrintable(shown) << qPrintable(r.message);
        ASSERT_GT(r.frames, 44100) << qPrintable(shown);
        if (timing.contains(QStringLiteral("standard")))
            EXPECT_NEAR(double(planned), double(r.frames), 2.0) << qPrintable(shown);
        else
            EXPECT_EQ(planned, r.frames) << qPrintable(shown);
    }
}

// A render drives the virtual back end by a queue of its own: no event passes through the
// event loop, and the session is the one the window's way (the event loop, window messages)
// plays, to the byte, also where the interfering stations draw from the same generator.
TEST_F(RenderCommandTest, RenderWithoutTheEventLoopPlaysTheSameSession)
{
    const QString text = writeText(QStringLiteral("talk.txt"),
                                   "cq cq de test test k\nrst 5nn in the lazy dog = tu 73\n");
    const QList<QStringList> sessions{
        {"--minutes", "1", "--lesson", "40", "--noise", "S9", "--qsb", "fast-deep",
         "--straight-key", "bad", "--weighting", "--speed-dither", "10", "--qrm", "--seed", "3"},
        {"--minutes", "1", "--timing", "standard", "--qrm", "--seed", "4"},
        {"--text", text, "--qrm", "--effective", "1/2", "--seed", "5"},
    };
    for (const QStringList &session : sessions) {
        SCOPED_TRACE(qPrintable(session.join(QLatin1Char(' '))));
        QByteArray audio[2];
        QByteArray copy[2];
        int posted[2] = {};
        for (int way = 0; way < 2; ++way) {
            const QString out = path(QStringLiteral("way%1.wav").arg(way));
            SessionRenderer renderer(options(QStringList{QStringLiteral("-o"), out} + session));
            renderer.setThroughEventLoop(way == 0);
            const EventCounter events;
            const RenderResult r = renderer.run();
            ASSERT_EQ(r.exitCode, 0) << qPrintable(r.message);
            posted[way] = events.posted();
            audio[way] = readBytes(out);
            copy[way] = readBytes(r.textFile);
        }
        ASSERT_GT(audio[0].size(), 10 * 176400);
        EXPECT_TRUE(audio[0] == audio[1]);
        EXPECT_EQ(copy[0], copy[1]);
        EXPECT_GT(posted[0], 100);
        EXPECT_EQ(posted[1], 0);
    }
}
