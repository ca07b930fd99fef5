/*
 * Checks the WAV writer by reading its files back from disk, often while the writer still has them
 * open. By default header and audio agree after each append; in the other mode the header is
 * written once, at the close. A failed write must leave a valid file holding just the whole
 * buffers before it, in both modes. Such failures come from a size limit that lasts only for its
 * block, so the reads after it are not affected.
 */
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "RecordingTestSupport.h"
#include "recording/WavFile.h"

using namespace RecordingTest;

namespace {

/// Checks every field of the 46-byte header at the start of bytes.
void expectHeader(const QByteArray &bytes, std::uint32_t dataSize, std::uint32_t riffSize)
{
    // u32() and u16() read through a raw pointer without a bounds check, so a short file has to
    // stop here. The assertion leaves only this helper; the calling test goes on.
    ASSERT_GE(bytes.size(), WavFile::kHeaderSize);
    struct Text
    {
        int offset;
        const char *text;
    };
    // The tags are four characters each, without a terminating zero in the file; "fmt " is padded
    // with a space.
    for (const Text &t : {Text{0, "RIFF"}, Text{8, "WAVE"}, Text{12, "fmt "}, Text{38, "data"}})
        EXPECT_EQ(bytes.mid(t.offset, 4), QByteArray(t.text)) << "at offset " << t.offset;
    struct Number
    {
        int offset;
        int size;
        std::uint32_t value;
    };
    // The format block is 18 bytes long, with an empty extension size at offset 36, which makes
    // the header 46 bytes and not 44. A frame is 2 channels of 2 bytes, so 4, and 44100 of them
    // make 176400 bytes a second. The RIFF size is a parameter of its own because it is 0, not 38,
    // in a file without audio.
    const Number numbers[] = {
        {4, 4, riffSize}, {16, 4, 18}, {20, 2, 1},  {22, 2, 2}, {24, 4, 44100},
        {28, 4, 176400},  {32, 2, 4},  {34, 2, 16}, {36, 2, 0}, {42, 4, dataSize},
    };
    for (const Number &n : numbers) {
        const std::uint32_t value = n.size == 4 ? u32(bytes, n.offset) : u16(bytes, n.offset);
        EXPECT_EQ(value, n.value) << "at offset " << n.offset;
    }
}

// Each test has a temporary folder to itself, which is removed together with the fixture.
class WavFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(WavFileTest, NewFileIsTheBareHeaderWithBothSizesZero)
{
    const QString file = path("new.wav");
    {
        WavFile wav(file);
        EXPECT_TRUE(wav.isOpen());
        EXPECT_FALSE(wav.failed());
        // Read through a second handle while the writer is open, so the header must have reached
        // the file and not just a buffer.
        const QByteArray bytes = readAll(file);
        EXPECT_EQ(bytes.size(), 46);
        expectHeader(bytes, 0, 0);
    }
    // Closing without any audio leaves the same 46 bytes.
    const QByteArray bytes = readAll(file);
    EXPECT_EQ(bytes.size(), 46);
    expectHeader(bytes, 0, 0);
}

TEST_F(WavFileTest, EveryAppendLeavesACompleteFile)
{
    const QString file = path("take.wav");
    // The two buffers differ in length and pitch, so one that is repeated, swapped or written over
    // the other would show in the comparison of the content.
    const QByteArray first = tone(250); // 1000 bytes
    const QByteArray second = tone(500, 900.0); // 2000 bytes
    {
        WavFile wav(file);
        ASSERT_TRUE(wav.Append(first.constData(), std::uint32_t(first.size())));
        QByteArray bytes = readAll(file);
        EXPECT_EQ(bytes.size(), 1046);
        // The RIFF size is the data size plus 38: 1000 gives 1038, and after the second buffer
        // 3000 gives 3038. Since both are right after each append, a recording that breaks off
        // suddenly can still be played.
        expectHeader(bytes, 1000, 1038);

        ASSERT_TRUE(wav.Append(second.constData(), std::uint32_t(second.size())));
        bytes = readAll(file);
        EXPECT_EQ(bytes.size(), 3046);
        expectHeader(bytes, 3000, 3038);
        EXPECT_EQ(bytes.mid(46), first + second);
        EXPECT_EQ(wav.dataSize(), 3000u);
    }
    const QByteArray bytes = readAll(file);
    EXPECT_EQ(bytes.size(), 3046);
    expectHeader(bytes, 3000, 3038);
}

TEST_F(WavFileTest, ExistingFileIsTruncated)
{
    const QString file = path("old.wav");
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // The old content is much longer than a header, so anything left of it would show in the
        // size. The block closes the file, and so flushes it, before the writer opens it.
        old.write(QByteArray(5000, 'x'));
    }
    WavFile wav(file);
    EXPECT_EQ(QFileInfo(file).size(), 46);
}

TEST_F(WavFileTest, FileThatCannotBeCreatedIsReportedAndRecordsNothing)
{
    const QString file = path("no such folder/take.wav");
    WavFile wav(file);
    EXPECT_FALSE(wav.isOpen());
    EXPECT_TRUE(wav.failed());
    EXPECT_TRUE(wav.errorText().contains(file)) << wav.errorText().toStdString();
    const QByteArray pcm = tone(100);
    // An append without an open file returns false and does not try to create the file again.
    EXPECT_FALSE(wav.Append(pcm.constData(), std::uint32_t(pcm.size())));
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(WavFileTest, DeviceThatTakesNoDataIsReportedAtCreation)
{
    // The device can be opened but refuses every write. The constructor already writes the header,
    // so the failure is known before any audio arrives.
    WavFile wav(QStringLiteral("/dev/full"));
    EXPECT_TRUE(wav.failed());
    EXPECT_FALSE(wav.isOpen());
    EXPECT_FALSE(wav.errorText().isEmpty());
    const QByteArray pcm = tone(100);
    EXPECT_FALSE(wav.Append(pcm.constData(), std::uint32_t(pcm.size())));
}

TEST_F(WavFileTest, WriteFailureStopsTheRecordingAndKeepsTheFileValid)
{
    const QString file = path("full.wav");
    const QByteArray pcm = tone(250); // 1000 bytes
    WavFile wav(file);
    {
        // Room for the header, two buffers and half of a third.
        FileSizeLimit limit(46 + 2500);
        EXPECT_TRUE(wav.Append(pcm.constData(), 1000));
        EXPECT_TRUE(wav.Append(pcm.constData(), 1000));
        // Just 500 of these 1000 bytes fit. The append has to take back what it wrote, correct the
        // sizes and close the file before it returns false.
        EXPECT_FALSE(wav.Append(pcm.constData(), 1000));
    }
    EXPECT_TRUE(wav.failed());
    EXPECT_FALSE(wav.isOpen());
    EXPECT_TRUE(wav.errorText().contains(file));
    // Once stopped it stays stopped, even with room again.
    EXPECT_FALSE(wav.Append(pcm.constData(), 1000));
    // close() also returns false after a failure, so a caller that looks only at the end still
    // learns of it.
    EXPECT_FALSE(wav.close());

    const QByteArray bytes = readAll(file);
    // 46 bytes of header and two buffers of 1000; nothing of the third remains.
    EXPECT_EQ(bytes.size(), 2046);
    expectHeader(bytes, 2000, 2038);
    EXPECT_EQ(bytes.mid(46), pcm + pcm);
}

// A render's file is out of sight until it is complete: its header is written once, at the
// close, and the file it leaves is the one a recording leaves, also after a failed write.
TEST_F(WavFileTest, HeaderWrittenAtCloseGivesTheSameFile)
{
    const QByteArray pcm = tone(250); // 1000 bytes
    struct Case
    {
        const char *name;
        rlim_t limit; // 0: none
        int appends;
    };
    // "plain" appends three buffers without a limit, "none" closes without any audio, and "full"
    // fails in the middle of the third buffer, as in the test above.
    for (const Case &c : {Case{"plain", 0, 3}, Case{"none", 0, 0}, Case{"full", 46 + 2500, 3}}) {
        SCOPED_TRACE(c.name);
        const QString every = path(QStringLiteral("every-%1.wav").arg(c.name));
        const QString atClose = path(QStringLiteral("close-%1.wav").arg(c.name));
        for (const QString &file : {every, atClose}) {
            const bool once = file == atClose;
            WavFile wav(file, -1,
                        once ? WavFile::HeaderWrites::AtClose : WavFile::HeaderWrites::EveryAppend);
            {
                // Held by a pointer so that the limit is set just for the case that has one. It
                // ends with this block, before the file is read and closed.
                std::unique_ptr<FileSizeLimit> limit;
                if (c.limit)
                    limit = std::make_unique<FileSizeLimit>(c.limit);
                for (int i = 0; i < c.appends; ++i)
                    wav.Append(pcm.constData(), std::uint32_t(pcm.size()));
            }
            // Left out after a failure, because the writer has then already closed the file with
            // its header in place.
            if (once && !wav.failed() && c.appends > 0) {
                // The audio is in place behind the header's room, which is still untouched.
                const QByteArray open = readAll(file);
                EXPECT_EQ(open.size(), 46 + c.appends * 1000);
                EXPECT_EQ(open.left(46), QByteArray(46, '\0'));
            }
            wav.close();
        }
        const QByteArray bytes = readAll(atClose);
        EXPECT_EQ(bytes, readAll(every));
        // In the limited case two of the three buffers fit, 2000 bytes. Without appends both sizes
        // stay 0, the same as in a new file.
        const std::uint32_t audio = c.limit ? 2000 : std::uint32_t(c.appends * 1000);
        expectHeader(bytes, audio, c.appends > 0 ? audio + 38 : 0);
    }
}

// Stretches of zeros left as holes read back as the zeros written would, wherever they lie in
// a buffer (a hole at its end still lengthens the file); a write that fails behind a hole cuts
// the file back to the buffers before it, as without holes.
TEST_F(WavFileTest, HolesReadBackAsTheZerosTheyStandFor)
{
    // 1000 bytes of tone, 3000 of zeros, 1000 of tone and 2000 of zeros: 7000 bytes in all.
    const QByteArray pcm = tone(250) + QByteArray(3000, '\0') + tone(250) + QByteArray(2000, '\0');
    // A hole is given as its offset and length in bytes, counted from the start of the buffer. The
    // second starts at 5000 and runs to the buffer's end at 7000.
    const std::vector<WavFile::Hole> holes = {{1000, 3000}, {4000 + 1000, 2000}};
    struct Case
    {
        const char *name;
        rlim_t limit; // 0: none
    };
    // The limit lets 4500 bytes of the second buffer through: 1000 of tone, the 3000 of the first
    // hole and 500 of the next tone. The write thus fails just behind a hole.
    for (const Case &c : {Case{"plain", 0}, Case{"full", 46 + 7000 + 4500}}) {
        SCOPED_TRACE(c.name);
        const QString written = path(QStringLiteral("written-%1.wav").arg(c.name));
        const QString holed = path(QStringLiteral("holed-%1.wav").arg(c.name));
        for (const QString &file : {written, holed}) {
            WavFile wav(file, -1, WavFile::HeaderWrites::AtClose);
            {
                std::unique_ptr<FileSizeLimit> limit;
                if (c.limit)
                    limit = std::make_unique<FileSizeLimit>(c.limit);
                // The buffer is appended twice, so its closing hole is once followed by more audio
                // and once the end of the file.
                for (int i = 0; i < 2; ++i)
                    wav.Append(pcm.constData(), std::uint32_t(pcm.size()),
                               file == holed ? holes : std::vector<WavFile::Hole>{});
            }
            EXPECT_EQ(wav.failed(), c.limit != 0);
            wav.close();
        }
        const QByteArray bytes = readAll(holed);
        EXPECT_EQ(bytes, readAll(written));
        // With the limit just the first buffer of 7000 bytes is left; without it there are two,
        // 14000.
        const std::uint32_t audio = c.limit ? 7000 : 14000;
        EXPECT_EQ(bytes.size(), 46 + int(audio));
        expectHeader(bytes, audio, audio + 38);
    }
}
