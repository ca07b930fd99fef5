/*
 * Runs a Recorder through recording sessions on real files in a temporary folder and checks the
 * bytes left on disk. A session goes from arm(), which fixes the audio and text names, through
 * record(), which feeds PCM buffers, to finish(), which is handed the copy text. Errors come back
 * only through a callback that appends to m_errors, so the tests check how many there are and in
 * what order. Failures are real ones: a folder that is missing, a file-size limit, a device that
 * is full, or a folder where the text file should go.
 */
#include <cstdint>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "RecordingTestSupport.h"
#include "recording/LameLibrary.h"
#include "recording/Recorder.h"

using namespace RecordingTest;

namespace {

// Gives each test its own folder, encoder library, error list and recorder, so no file or error
// carries over from one test to the next. Tests that loop over cases share these members and clear
// m_errors themselves.
class RecorderTest : public ::testing::Test
{
protected:
    // The recorder is given the address of m_lame and a lambda that writes to m_errors through
    // this. Both must exist before m_recorder does, which the order of the members below ensures.
    RecorderTest()
        : m_recorder(&m_lame, [this](const RecordingError &e) { m_errors.push_back(e); })
    { }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Writes the same tone again for each buffer. The default of 4410 frames is a tenth of a
    // second at 44100 Hz; at 4 bytes a frame that makes 17640 bytes, the number the size checks
    // below count in.
    void record(int buffers, int framesEach = 4410)
    {
        const QByteArray pcm = tone(framesEach);
        for (int i = 0; i < buffers; ++i)
            m_recorder.write(pcm.constData(), std::uint32_t(pcm.size()));
    }
    // Joins the errors as "caption: text", one to a line, so that a failed expectation shows what
    // was reported and not just a wrong count.
    std::string errorTexts() const
    {
        std::string all;
        for (const RecordingError &e : m_errors)
            all += (e.caption + QStringLiteral(": ") + e.text + QLatin1Char('\n')).toStdString();
        return all;
    }

    // Members are destroyed in reverse order: the recorder goes first, while the error list, the
    // library and the folder it works with are still there. Keep m_recorder last.
    QTemporaryDir m_dir;
    LameLibrary m_lame;
    std::vector<RecordingError> m_errors;
    Recorder m_recorder;
};

} // namespace

// Follows one recording from idle to armed and back to idle. While it is armed exactly one of
// wav() and mp3() is set, here wav(); after finish() that pointer and the text name are gone.
TEST_F(RecorderTest, WavRecordingWritesAudioAndCompanionText)
{
    EXPECT_FALSE(m_recorder.isArmed());
    const RecordingNames names = m_recorder.arm(path("take1"), RecordingType::Wav, 1);
    EXPECT_EQ(names.audioFile, path("take1.wav"));
    EXPECT_EQ(names.textFile, path("take1.txt"));
    EXPECT_TRUE(m_recorder.isArmed());
    ASSERT_NE(m_recorder.wav(), nullptr);
    EXPECT_EQ(m_recorder.mp3(), nullptr);
    EXPECT_EQ(m_recorder.companionTextFile(), path("take1.txt"));

    record(3); // 3 x 17640 bytes
    m_recorder.finish(QStringLiteral("PARIS  ABCDE\nK"));

    EXPECT_TRUE(m_errors.empty()) << errorTexts();
    EXPECT_FALSE(m_recorder.isArmed());
    EXPECT_EQ(m_recorder.wav(), nullptr);
    EXPECT_TRUE(m_recorder.companionTextFile().isEmpty());
    const QByteArray wav = readAll(path("take1.wav"));
    // Three buffers are 52920 bytes of audio, so the file has 52966 with its 46-byte header. The
    // data size at offset 42 is 52920, and the RIFF size at offset 4 is 52958, the file size less
    // 8.
    EXPECT_EQ(wav.size(), 46 + 3 * 17640);
    EXPECT_EQ(u32(wav, 42), 3u * 17640);
    EXPECT_EQ(u32(wav, 4), 3u * 17640 + 38);
    // The text is kept as given, double space and inner line break included, and one line break is
    // added at the end.
    EXPECT_EQ(readAll(path("take1.txt")), QByteArray("PARIS  ABCDE\nK\n"));

    // Nothing is pending any more: another session end changes nothing.
    QFile::remove(path("take1.txt"));
    // The text file was removed just before, so a recorder that still held its name would show
    // itself by making the file again.
    m_recorder.finish(QStringLiteral("more"));
    EXPECT_FALSE(QFileInfo::exists(path("take1.txt")));
}

TEST_F(RecorderTest, Mp3RecordingEndsWithTheTagAndWritesTheText)
{
    // The test needs an encoder library that can be loaded; without one it fails here instead of
    // later with less telling errors.
    ASSERT_TRUE(m_recorder.mp3Offered());
    const RecordingNames names = m_recorder.arm(path("LESSON.MP3"), RecordingType::Mp3, 7);
    // The extension is matched without regard to case, so the name stays as typed and no second
    // ".mp3" is added. The text name swaps those four characters for a lower-case ".txt".
    EXPECT_EQ(names.audioFile, path("LESSON.MP3"));
    EXPECT_EQ(names.textFile, path("LESSON.txt"));
    ASSERT_NE(m_recorder.mp3(), nullptr);
    EXPECT_EQ(m_recorder.mp3()->bitRate(), 128);
    // Twenty buffers are two seconds, about 32000 bytes at 128 kbit/s, far above the 1000 bytes
    // asked for below.
    record(20);
    m_recorder.finish(QString::fromLatin1("CQ DE \xC4\xD6"));

    EXPECT_TRUE(m_errors.empty()) << errorTexts();
    const QByteArray mp3 = readAll(path("LESSON.MP3"));
    ASSERT_GT(mp3.size(), 1000);
    // The tag takes up the last 128 bytes, so it has to be written after the encoder's final
    // frames. Its title is the file name without the extension.
    EXPECT_EQ(mp3.right(128), Mp3Stream::buildTag(QStringLiteral("LESSON")));
    FrameHeader first;
    // A valid header at offset 0 shows that the file starts directly with an audio frame.
    ASSERT_TRUE(parseFrame(mp3, 0, &first));
    EXPECT_EQ(first.bitRate, 128);
    // The copy text is written in UTF-8, accented letters included.
    EXPECT_EQ(readAll(path("LESSON.txt")), QByteArray("CQ DE \xC3\x84\xC3\x96\n"));
}

// Goes from WAV to MP3 and back to WAV without a finish() in between, so arm() has to close an
// open file of either type by itself.
TEST_F(RecorderTest, ArmingAgainFinishesTheEarlierFileFirst)
{
    m_recorder.arm(path("first"), RecordingType::Wav, 1);
    record(2);
    m_recorder.arm(path("second"), RecordingType::Mp3, 1);
    // The first file is complete and gets nothing more.
    const QByteArray first = readAll(path("first.wav"));
    // Two buffers are 35280 bytes, and the file has 35326 with its header. Both sizes are already
    // right before the session ends.
    EXPECT_EQ(first.size(), 46 + 2 * 17640);
    EXPECT_EQ(u32(first, 42), 2u * 17640);
    EXPECT_EQ(m_recorder.wav(), nullptr);
    ASSERT_NE(m_recorder.mp3(), nullptr);
    EXPECT_EQ(m_recorder.companionTextFile(), path("second.txt"));

    record(10);
    m_recorder.arm(path("third.wav"), RecordingType::Wav, 1);
    EXPECT_EQ(m_recorder.mp3(), nullptr);
    // The tag comes after the last frames, so finding it here shows that arm() completed the MP3
    // and did not just let go of it.
    EXPECT_TRUE(readAll(path("second.mp3")).right(128).startsWith("TAG"));
    record(1);
    m_recorder.finish(QStringLiteral("text"));

    EXPECT_TRUE(m_errors.empty()) << errorTexts();
    // Compared with the copy read right after the switch: a later buffer sent to the old file, or
    // a header written again, would show up as a difference.
    EXPECT_EQ(readAll(path("first.wav")), first);
    EXPECT_EQ(readAll(path("third.wav")).size(), 46 + 17640);
    // Only the recording the session ended writes the copy text.
    EXPECT_FALSE(QFileInfo::exists(path("first.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("second.txt")));
    EXPECT_EQ(readAll(path("third.txt")), QByteArray("text\n"));
}

// Both types meet the same missing folder, but each reports it under its own caption.
TEST_F(RecorderTest, AudioFileThatCannotBeMadeIsReportedAndTheTextStillWritten)
{
    const struct
    {
        const char *name;
        RecordingType type;
        const char *caption;
    } cases[] = {
        {"no such folder/take", RecordingType::Wav, "Record Audio File"},
        {"no such folder/take", RecordingType::Mp3, "Cannot continue with MP3 Recording"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by the cases, and the count of one below must not include the error
        // of the case before.
        m_errors.clear();
        const RecordingNames names = m_recorder.arm(path(c.name), c.type, 1);
        ASSERT_EQ(m_errors.size(), 1u);
        EXPECT_EQ(m_errors[0].caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(m_recorder.wav(), nullptr);
        EXPECT_EQ(m_recorder.mp3(), nullptr);
        // The recorder counts as armed although it has no audio file, because the copy text is
        // still to be written at the end.
        EXPECT_TRUE(m_recorder.isArmed());
        record(5);
        // Buffers without an open audio file are dropped silently. One error for each buffer would
        // flood the user during a session.
        EXPECT_EQ(m_errors.size(), 1u);
        // The folder appears before the session ends: the text file finds it.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("no such folder"));
        m_recorder.finish(QStringLiteral("copy"));
        EXPECT_EQ(m_errors.size(), 1u) << errorTexts();
        EXPECT_EQ(readAll(names.textFile), QByteArray("copy\n"));
        // The folder exists by now, so the missing audio file shows that finish() does not try to
        // create it a second time.
        EXPECT_FALSE(QFileInfo::exists(names.audioFile));
        // Takes the folder away again, since the next case depends on it being absent when arm()
        // is called.
        ASSERT_TRUE(QDir(path("no such folder")).removeRecursively());
    }
}

TEST_F(RecorderTest, Mp3WithoutTheEncoderIsReportedAndRecordsNothing)
{
    // There are two ways to have no encoder: no library object at all, and an object whose library
    // cannot be loaded. Both must act alike. The cast below gives the two list entries one common
    // type, without which the loop would not compile.
    const LameLibrary missing(QStringLiteral("libpald-no-such-encoder.so.0"));
    for (const LameLibrary *lame : {static_cast<const LameLibrary *>(nullptr), &missing}) {
        m_errors.clear();
        // The library is passed at construction, so each case needs a recorder of its own; its
        // errors go to the fixture's list all the same.
        Recorder recorder(lame, [this](const RecordingError &e) { m_errors.push_back(e); });
        EXPECT_FALSE(recorder.mp3Offered());
        recorder.arm(path("lesson"), RecordingType::Mp3, 1);
        ASSERT_EQ(m_errors.size(), 1u);
        EXPECT_EQ(m_errors[0].text, QStringLiteral("Error opening MP3 encoding stream"));
        EXPECT_EQ(m_errors[0].caption, QStringLiteral("Cannot continue with MP3 Recording"));
        // The failed start must not leave an empty MP3 file behind, while the copy text is still
        // written on finish().
        EXPECT_FALSE(QFileInfo::exists(path("lesson.mp3")));
        recorder.finish(QStringLiteral("text"));
        EXPECT_EQ(readAll(path("lesson.txt")), QByteArray("text\n"));
    }
}

TEST_F(RecorderTest, WriteFailureIsReportedOnceAndTheFileStaysValid)
{
    m_recorder.arm(path("full"), RecordingType::Wav, 1);
    {
        // The limit is 53066 bytes: the header, three whole buffers and 100 bytes of the fourth.
        // It holds for every file of the process, so it is lifted before the text is written.
        FileSizeLimit limit(46 + 3 * 17640 + 100);
        record(10);
    }
    // The fourth buffer fails and is reported; the six after it fall on a recorder that has
    // already dropped its file, so they add no errors.
    ASSERT_EQ(m_errors.size(), 1u) << errorTexts();
    EXPECT_EQ(m_errors[0].caption, QStringLiteral("Record Audio File"));
    EXPECT_TRUE(m_errors[0].text.contains(path("full.wav")));
    EXPECT_EQ(m_recorder.wav(), nullptr);
    // There is room again by now, but a recording that has stopped must not resume and leave a gap
    // in the audio.
    record(3);
    m_recorder.finish(QStringLiteral("copy"));
    EXPECT_EQ(m_errors.size(), 1u) << errorTexts();

    const QByteArray wav = readAll(path("full.wav"));
    // Any part of the fourth buffer that reached the disk has been cut off, and both header sizes
    // count just the three whole buffers, 52920 bytes.
    EXPECT_EQ(wav.size(), 46 + 3 * 17640);
    EXPECT_EQ(u32(wav, 42), 3u * 17640);
    EXPECT_EQ(u32(wav, 4), 3u * 17640 + 38);
    EXPECT_EQ(readAll(path("full.txt")), QByteArray("copy\n"));
}

TEST_F(RecorderTest, DeviceThatTakesNoDataIsReportedOnce)
{
    // /dev/full can be opened, but every write to it fails for lack of space. The link gives it a
    // name in the test folder, so the text file has a place beside it.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path("device.wav")));
    m_recorder.arm(path("device.wav"), RecordingType::Wav, 1);
    record(5);
    m_recorder.finish(QStringLiteral("copy"));
    ASSERT_EQ(m_errors.size(), 1u) << errorTexts();
    // The message names the path that was chosen, not the device the link leads to.
    EXPECT_TRUE(m_errors[0].text.contains(path("device.wav")));
    EXPECT_EQ(readAll(path("device.txt")), QByteArray("copy\n"));
}

TEST_F(RecorderTest, FinishingRunsEveryStepInOrderDespiteFailures)
{
    m_recorder.arm(path("order"), RecordingType::Mp3, 1);
    record(10);
    // The text file cannot be written: a folder has its name.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("order.txt"));
    // The size so far becomes the limit below, so the file cannot grow by a single byte. The
    // braces there keep the declaration of limit from being read as that of a function.
    const qint64 encoded = QFileInfo(path("order.mp3")).size();
    {
        // The final frames and the tag find no room.
        FileSizeLimit limit{rlim_t(encoded)};
        m_recorder.finish(QStringLiteral("copy"));
    }
    // The order matters: the audio is finished first and the text written second, and a failure of
    // the first step does not keep the second from running.
    ASSERT_EQ(m_errors.size(), 2u) << errorTexts();
    EXPECT_TRUE(m_errors[0].text.contains(path("order.mp3"))) << errorTexts();
    EXPECT_TRUE(m_errors[1].text.contains(path("order.txt"))) << errorTexts();
    EXPECT_FALSE(m_recorder.isArmed());
    EXPECT_EQ(QFileInfo(path("order.mp3")).size(), encoded);

    // A WAV recording is closed before its text fails, and the text failure is reported.
    m_errors.clear();
    // "order.wav" leads to the same text name as before, "order.txt", and the folder of that name
    // is still in the way.
    m_recorder.arm(path("order.wav"), RecordingType::Wav, 1);
    record(2);
    m_recorder.finish(QStringLiteral("copy"));
    ASSERT_EQ(m_errors.size(), 1u) << errorTexts();
    EXPECT_TRUE(m_errors[0].text.contains(path("order.txt")));
    EXPECT_EQ(u32(readAll(path("order.wav")), 42), 2u * 17640);
    EXPECT_FALSE(m_recorder.isArmed());
}

// A name that keeps the type's extension and ends in ".txt" would give the copy text the
// audio's own name; such a name is refused before anything is touched, and a recording
// already armed goes on as it was.
TEST_F(RecorderTest, CopyTextNeverTakesTheAudiosName)
{
    // This recording stays armed while the next arm() is refused. It gets one buffer now and one
    // afterwards, which add up to the two counted in its header below.
    m_recorder.arm(path("earlier"), RecordingType::Wav, 1);
    record(1);
    // The link is made before its target exists; the loop creates the target. The two names differ
    // as strings, yet text written to "precious.txt" would land in the audio file.
    ASSERT_TRUE(QFile::link(path("precious.mp3"), path("precious.txt")));
    const struct
    {
        const char *name;
        RecordingType type;
    } cases[] = {
        // The text name is a link to the audio file.
        {"precious.mp3", RecordingType::Mp3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString chosen = path(QString::fromLatin1(c.name));
        const QString audio = chosen.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)
            ? chosen
            : path(QStringLiteral("precious.mp3"));
        QFile file(audio);
        // Puts known content where the recording would go, so that even a mere truncation can be
        // seen.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("precious audio");
        file.close();
        m_errors.clear();
        const RecordingNames names = m_recorder.arm(chosen, c.type, 1);
        ASSERT_EQ(m_errors.size(), 1u) << errorTexts();
        EXPECT_EQ(m_errors[0].caption, QStringLiteral("Record Audio File"));
        EXPECT_TRUE(m_errors[0].text.contains(QLatin1String(".txt"))) << errorTexts();
        // A refused arm() returns two empty names, which lets the caller tell it from a file that
        // could not be made, where the names are still filled in.
        EXPECT_TRUE(names.audioFile.isEmpty());
        EXPECT_TRUE(names.textFile.isEmpty());
        EXPECT_EQ(readAll(audio), QByteArray("precious audio"));
    }
    m_errors.clear();
    // Goes to "earlier.wav": the refusal came before the armed recording was closed.
    record(1);
    m_recorder.finish(QStringLiteral("copy"));
    EXPECT_TRUE(m_errors.empty()) << errorTexts();
    EXPECT_EQ(u32(readAll(path("earlier.wav")), 42), 2u * 17640);
    EXPECT_EQ(readAll(path("earlier.txt")), QByteArray("copy\n"));

    // A name ending in ".txt" does not end in the audio's extension: the recording gets it
    // added, and the file of the name chosen is left as it was.
    for (const auto &[name, type, audio] :
         {std::tuple{"same.mp3.txt", RecordingType::Wav, "same.mp3.txt.wav"},
          std::tuple{"SAME.WAV.TXT", RecordingType::Wav, "SAME.WAV.TXT.wav"}}) {
        SCOPED_TRACE(name);
        const QString chosen = path(QString::fromLatin1(name));
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("precious text");
        file.close();
        m_errors.clear();
        const RecordingNames names = m_recorder.arm(chosen, type, 1);
        EXPECT_TRUE(m_errors.empty()) << errorTexts();
        EXPECT_EQ(names.audioFile, path(QString::fromLatin1(audio)));
        // For "same.mp3.txt" the audio becomes "same.mp3.txt.wav" and the text "same.mp3.txt.txt",
        // so neither one is the file that was chosen.
        EXPECT_EQ(names.textFile, chosen + QStringLiteral(".txt"));
        m_recorder.finish(QStringLiteral("copy"));
        EXPECT_EQ(readAll(chosen), QByteArray("precious text"));
    }
    // Checked once more at the very end, after the later sessions have written their own files and
    // texts.
    EXPECT_EQ(readAll(path("precious.mp3")), QByteArray("precious audio"));
}
