/*
 * Builds WAV files byte by byte in a temporary folder and checks what WavReader makes of them. The
 * free helpers assemble headers and samples, the fixture writes them to disk and drains a reader
 * in small pieces, and the tests compare the rate, the channels and the mono samples, or the
 * reason for a refusal. One test takes its input from WavFile instead, so that writer and reader
 * are checked against each other.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include "recording/WavFile.h"
#include "recording/WavReader.h"

// Reading the audio of WAV files: the trainer's own recordings and other programs' files.

namespace {

QByteArray le16(int v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<std::uint16_t>(static_cast<std::uint16_t>(v), b.data());
    return b;
}

QByteArray le32(std::uint32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<std::uint32_t>(v, b.data());
    return b;
}

// A WAV file: the format chunk (tag, channels, rate, bits; extensible adds the sub-format),
// chunks put before the audio, and the audio with the size its header claims.
QByteArray wav(int tag, int channels, std::uint32_t rate, int bits, const QByteArray &audio,
               const QByteArray &before = {}, qint64 claimedSize = -1)
{
    // After the rate come the bytes per second and the bytes per frame: 44100 Hz with 2 channels
    // of 16 bits gives 176400 and 4.
    QByteArray format = le16(tag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8)
        + le16(channels * bits / 8) + le16(bits);
    // The 22 counts the bytes that follow it: 2 for the bits, 4 for the channel mask, 2 for the
    // tag of the samples themselves and 14 of filler. With the count's own 2 bytes the chunk grows
    // from 16 to 40.
    if (tag == 0xFFFE)
        format += le16(22) + le16(bits) + le32(3) + le16(1) + QByteArray(14, '\x01');
    // Only the size of the data chunk can be made to lie; the RIFF size below is taken from the
    // bytes really present.
    const QByteArray body = "WAVE" + QByteArray("fmt ") + le32(format.size()) + format + before
        + "data" + le32(claimedSize < 0 ? audio.size() : static_cast<std::uint32_t>(claimedSize))
        + audio;
    return "RIFF" + le32(body.size()) + body;
}

QByteArray samples16(const std::vector<int> &values)
{
    QByteArray b;
    for (const int v : values)
        b += le16(v);
    return b;
}

class WavReaderTest : public ::testing::Test
{
protected:
    // Each call takes the next number, so the files of one test do not overwrite each other. The
    // QFile closes on return, which flushes the bytes before a reader opens the path.
    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1.wav").arg(m_count++));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Reads until readMono returns 0 and keeps only the n samples of each call, as the last piece
    // may be short. With the default piece of 3, a file of four samples needs a second read that
    // goes on where the first stopped.
    static std::vector<float> readAll(WavReader &r, std::int64_t piece = 3)
    {
        std::vector<float> all, buffer(static_cast<std::size_t>(piece));
        while (const std::int64_t n = r.readMono(buffer.data(), piece))
            all.insert(all.end(), buffer.begin(), buffer.begin() + n);
        return all;
    }

    QTemporaryDir m_dir;
    int m_count = 0;
};

} // namespace

TEST_F(WavReaderTest, ReadsEveryFormatAsMonoSamples)
{
    // A 16-bit value is divided by 32768. An 8-bit one is unsigned, so 128 is taken off first:
    // 0xc0 is 192, and 64 / 128 gives 0.5. Stereo frames are averaged: 16384 and 0 make 8192, or
    // 0.25. The LIST chunk of 3 bytes is followed by a pad byte that its size does not count. The
    // file cut short claims 1000 bytes but holds 5, so two frames come out and the odd byte is
    // dropped.
    const struct
    {
        const char *name;
        QByteArray file;
        int rate, channels;
        std::vector<float> expected;
    } cases[] = {
        {"16-bit mono",
         wav(1, 1, 8000, 16, samples16({0, 16384, -32768, 32767})),
         8000,
         1,
         {0.0f, 0.5f, -1.0f, 32767 / 32768.0f}},
        {"16-bit stereo, channels averaged",
         wav(1, 2, 44100, 16, samples16({16384, 0, -8192, -8192})),
         44100,
         2,
         {0.25f, -0.25f}},
        {"8-bit mono",
         wav(1, 1, 11025, 8, QByteArray("\x80\xc0\x00", 3)),
         11025,
         1,
         {0.0f, 0.5f, -1.0f}},
        {"8-bit stereo", wav(1, 2, 22050, 8, QByteArray("\xc0\x40", 2)), 22050, 2, {0.0f}},
        {"extensible PCM", wav(0xFFFE, 1, 48000, 16, samples16({8192})), 48000, 1, {0.25f}},
        {"an odd chunk before the audio",
         wav(1, 1, 8000, 16, samples16({8192, 8192}),
             "LIST" + le32(3) + "abc" + QByteArray(1, '\0')),
         8000,
         1,
         {0.25f, 0.25f}},
        {"a size past the end (cut short), half a frame at the end",
         wav(1, 1, 8000, 16, samples16({8192, 8192}) + "x", {}, 1000),
         8000,
         1,
         {0.25f, 0.25f}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WavReader r(write(c.file));
        ASSERT_TRUE(r.isOpen()) << qPrintable(r.errorText());
        EXPECT_EQ(r.sampleRate(), c.rate);
        EXPECT_EQ(r.channels(), c.channels);
        // The floats can be compared exactly because each expected value is a fraction over a
        // power of two, which a float holds without rounding.
        EXPECT_EQ(readAll(r), c.expected);
    }
}

TEST_F(WavReaderTest, ReadsTheTrainersOwnRecordings)
{
    const QString path = m_dir.filePath(QStringLiteral("own.wav"));
    {
        WavFile file(path);
        // Left and right alternate, so six values are three frames, and 1000 with 3000 averages to
        // 2000. The inner block destroys the WavFile before the reader opens the same path.
        const QByteArray pcm = samples16({1000, 3000, -4000, -2000, 0, 0});
        ASSERT_TRUE(file.Append(pcm.constData(), static_cast<std::uint32_t>(pcm.size())));
    }
    WavReader r(path);
    ASSERT_TRUE(r.isOpen()) << qPrintable(r.errorText());
    EXPECT_EQ(r.sampleRate(), 44100);
    EXPECT_EQ(r.frames(), 3);
    EXPECT_EQ(readAll(r, 1000), (std::vector<float>{2000 / 32768.0f, -3000 / 32768.0f, 0.0f}));
}

TEST_F(WavReaderTest, RefusesWhatItCannotReadWithOneReason)
{
    const QString fifo = m_dir.filePath(QStringLiteral("fifo.wav"));
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // reader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reason is a fragment to be found in the message. In the last case the audio is empty, so
    // chopping 8 bytes removes exactly the tag and size of the data chunk and the file ends after
    // its format.
    const struct
    {
        const char *name;
        QString path;
        const char *reason;
    } cases[] = {
        {"missing", m_dir.filePath(QStringLiteral("none.wav")), "there is no such file"},
        {"a folder", m_dir.path(), "not an ordinary file"},
        {"a FIFO, not waited for", fifo, "not an ordinary file"},
        {"text", write("hello, this is not audio"), "not a WAV file"},
        {"empty", write({}), "not a WAV file"},
        {"no format chunk", write("RIFF" + le32(12) + "WAVEdata" + le32(0)), "not a WAV file"},
        {"float samples", write(wav(3, 1, 8000, 32, QByteArray(8, '\0'))), "PCM"},
        {"24-bit samples", write(wav(1, 1, 8000, 24, QByteArray(6, '\0'))), "PCM"},
        {"six channels", write(wav(1, 6, 8000, 16, QByteArray(24, '\0'))), "PCM"},
        {"rate 0", write(wav(1, 1, 0, 16, QByteArray(4, '\0'))), "PCM"},
        {"no audio", write(wav(1, 1, 8000, 16, {})), "no audio"},
        {"a format without audio", write(wav(1, 1, 8000, 16, {}).chopped(8)), "no audio"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WavReader r(c.path);
        EXPECT_FALSE(r.isOpen());
        EXPECT_TRUE(r.errorText().contains(QLatin1String(c.reason))) << qPrintable(r.errorText());
        EXPECT_TRUE(r.errorText().contains(QFileInfo(c.path).fileName()));
        EXPECT_FALSE(r.errorText().contains(QLatin1Char('\n')));
        // A refused reader must still answer a read with 0 samples, so that a loop such as readAll
        // ends at once.
        float sample = 0;
        EXPECT_EQ(r.readMono(&sample, 1), 0);
    }
}
