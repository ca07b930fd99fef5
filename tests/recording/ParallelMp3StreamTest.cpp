#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "RecordingTestSupport.h"
#include "recording/LameLibrary.h"
#include "recording/Mp3Stream.h"
#include "recording/ParallelMp3Stream.h"

namespace {

using namespace RecordingTest;

// Tone bursts of 100 to 400 ms with gaps of 60 to 300 ms between them, at changing pitches,
// so that cuts land in gaps and some pieces end or begin near a tone. A minute and a half
// holds several pieces. From unequalFrom on the right channel is quieter than the left, so
// that pieces whose channels differ are encoded as well as those whose channels are equal.
QByteArray bursts(int seconds = 90, int unequalFrom = -1)
{
    QByteArray pcm;
    int k = 0;
    while (pcm.size() < seconds * 44100 * 4) {
        pcm += tone(4410 + (k * 7919) % 13230, 500.0 + 37 * (k % 11), 9000 + 500 * (k % 7));
        pcm += QByteArray(4 * (2646 + (k * 104729) % 10584), '\0');
        ++k;
    }
    auto *samples = reinterpret_cast<std::int16_t *>(pcm.data());
    for (qsizetype i = std::max(0, unequalFrom); unequalFrom >= 0 && i < pcm.size() / 4; ++i)
        samples[2 * i + 1] = std::int16_t(samples[2 * i + 1] * 3 / 4);
    return pcm;
}

// The bytes of the first count frames of an MP3 stream.
QByteArray firstFrames(const QByteArray &mp3, int count)
{
    qsizetype end = 0;
    const auto frames = walkFrames(mp3, mp3.size(), &end);
    qsizetype length = 0;
    for (int i = 0; i < count && i < int(frames.size()); ++i)
        length += frames[std::size_t(i)].length;
    return mp3.left(length);
}

class ParallelMp3StreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_lame.available())
            GTEST_SKIP() << "the LAME library is not installed";
        ASSERT_TRUE(m_dir.isValid());
    }

    // Writes pcm through a stream of workers threads, handed over in blocks of blockFrames.
    QByteArray encode(const QString &name, const QByteArray &pcm, int workers, int blockFrames,
                      int bitRateIndex = 1, bool *parallel = nullptr)
    {
        RecordingError error;
        auto stream = ParallelMp3Stream::open(m_lame, m_dir.filePath(name), bitRateIndex, &error,
                                              -1, workers);
        EXPECT_TRUE(stream) << qPrintable(error.text);
        if (!stream)
            return {};
        if (parallel)
            *parallel = stream->parallel();
        const int block = blockFrames * 4;
        for (qsizetype at = 0; at < pcm.size(); at += block)
            EXPECT_TRUE(stream->encode(pcm.constData() + at,
                                       std::uint32_t(std::min<qsizetype>(block, pcm.size() - at))));
        EXPECT_TRUE(stream->finish());
        return readAll(m_dir.filePath(name));
    }

    // Writes pcm through one encoder, as a recording from the window does.
    QByteArray encodeInOne(const QString &name, const QByteArray &pcm, int bitRateIndex)
    {
        RecordingError error;
        auto stream = Mp3Stream::open(m_lame, m_dir.filePath(name), bitRateIndex, &error);
        EXPECT_TRUE(stream) << qPrintable(error.text);
        if (!stream)
            return {};
        EXPECT_TRUE(stream->encode(pcm.constData(), std::uint32_t(pcm.size())));
        EXPECT_TRUE(stream->finish());
        return readAll(m_dir.filePath(name));
    }

    LameLibrary m_lame;
    QTemporaryDir m_dir;
};

TEST_F(ParallelMp3StreamTest, PiecesJoinIntoTheStreamOfOneEncoder)
{
    // One encoder, as a recording writes it, against pieces handed over in blocks of several
    // sizes (a block shorter than a piece, and one far longer), at the default 32 kbit/s and
    // at 128, with equal channels and with channels that differ from the middle on.
    struct Case
    {
        int bitRateIndex;
        int blockFrames;
        int workers;
        int unequalFrom;
    };
    for (const Case c : {Case{1, 1000, 4, -1}, Case{1, 262144, 3, 45 * 44100},
                         Case{7, 65536, 4, 20 * 44100 + 17}}) {
        SCOPED_TRACE(testing::Message() << c.bitRateIndex << " " << c.blockFrames);
        const QByteArray pcm = bursts(90, c.unequalFrom);
        const QByteArray single = encodeInOne(QStringLiteral("single.mp3"), pcm, c.bitRateIndex);
        ASSERT_GT(single.size(), 1000);
        const std::vector<std::int16_t> reference
            = decodedSamples(m_dir.filePath(QStringLiteral("single.mp3")),
                             m_dir.filePath(QStringLiteral("single.wav")));
        bool parallel = false;
        const QByteArray joined = encode(QStringLiteral("joined.mp3"), pcm, c.workers,
                                         c.blockFrames, c.bitRateIndex, &parallel);
        EXPECT_TRUE(parallel);
        ASSERT_EQ(joined.size(), single.size());
        // The same tag but for the title, which is the file's name.
        EXPECT_EQ(joined.right(Mp3Stream::kTagSize - 33), single.right(Mp3Stream::kTagSize - 33));
        EXPECT_EQ(joined.right(Mp3Stream::kTagSize).left(33),
                  QByteArray("TAGjoined").leftJustified(33, '\0'));
        qsizetype joinedEnd = 0;
        qsizetype singleEnd = 0;
        const auto joinedFrames = walkFrames(joined, joined.size() - 128, &joinedEnd);
        const auto singleFrames = walkFrames(single, single.size() - 128, &singleEnd);
        EXPECT_EQ(joinedEnd, joined.size() - 128);
        ASSERT_EQ(joinedFrames.size(), singleFrames.size());
        for (std::size_t i = 0; i < joinedFrames.size(); ++i) {
            ASSERT_EQ(joinedFrames[i].version, 3) << i;
            ASSERT_EQ(joinedFrames[i].sampleRate, 44100) << i;
            ASSERT_EQ(joinedFrames[i].padding, singleFrames[i].padding) << i;
        }
        if (reference.empty())
            GTEST_SKIP() << "the lame command is needed to decode the files";
        const std::vector<std::int16_t> decoded
            = decodedSamples(m_dir.filePath(QStringLiteral("joined.mp3")),
                             m_dir.filePath(QStringLiteral("joined.wav")));
        ASSERT_EQ(decoded.size(), reference.size());
        const DecodedDifference d = compareDecoded(decoded, reference);
        EXPECT_LE(d.differingBlocks, 0.02);
        EXPECT_LE(d.rms, 40.0);
    }
}

TEST_F(ParallelMp3StreamTest, CutsInsideATonePlayAsOneEncodersStream)
{
    // Half a minute of unbroken tone, so that every cut falls inside it. The first piece's
    // encoder starts where the single one does, so up to its cut its frames are the single
    // encoder's to the bit: it is fed what its last frames look ahead to. The other cuts
    // differ only a little when decoded.
    QByteArray pcm;
    for (int k = 0; pcm.size() < 30 * 44100 * 4; ++k)
        pcm += tone(22050, 450.0 + 90 * (k % 5), 8000 + 700 * (k % 3));
    const QByteArray single = encodeInOne(QStringLiteral("single.mp3"), pcm, 1);
    const QByteArray joined = encode(QStringLiteral("joined.mp3"), pcm, 3, 65536);
    ASSERT_EQ(joined.size(), single.size());
    EXPECT_TRUE(firstFrames(joined, ParallelMp3Stream::kPieceMp3Frames)
                == firstFrames(single, ParallelMp3Stream::kPieceMp3Frames));
    const std::vector<std::int16_t> reference = decodedSamples(
        m_dir.filePath(QStringLiteral("single.mp3")), m_dir.filePath(QStringLiteral("single.wav")));
    if (reference.empty())
        GTEST_SKIP() << "the lame command is needed to decode the files";
    const std::vector<std::int16_t> decoded = decodedSamples(
        m_dir.filePath(QStringLiteral("joined.mp3")), m_dir.filePath(QStringLiteral("joined.wav")));
    ASSERT_EQ(decoded.size(), reference.size());
    const DecodedDifference d = compareDecoded(decoded, reference);
    EXPECT_LE(d.differingBlocks, 0.02);
    EXPECT_LE(d.rms, 40.0);
}

TEST_F(ParallelMp3StreamTest, TheFileIsTheSameForAnyNumberOfWorkers)
{
    // Where the pieces are cut depends on the audio alone, so a machine with one core writes
    // the file that one with many writes, whatever blocks the audio comes in.
    const QByteArray pcm = bursts(60, 30 * 44100);
    const QByteArray one = encode(QStringLiteral("one.mp3"), pcm, 1, 262144);
    ASSERT_GT(one.size(), 1000);
    for (const int workers : {2, 7}) {
        SCOPED_TRACE(workers);
        const QByteArray many = encode(QStringLiteral("many.mp3"), pcm, workers, 3000 * workers);
        EXPECT_TRUE(many.chopped(Mp3Stream::kTagSize) == one.chopped(Mp3Stream::kTagSize));
    }
}

TEST_F(ParallelMp3StreamTest, LowRatesEncodeInOrderAndAShortStreamIsOneEncoders)
{
    const QByteArray pcm = tone(3 * 44100);
    const QByteArray single = encodeInOne(QStringLiteral("single.mp3"), pcm, 1);
    // 16 kbit/s is an MPEG-2 rate, whose frames are not 1152 input frames long.
    bool parallel = true;
    const QByteArray low = encode(QStringLiteral("low.mp3"), pcm, 4, 4096, 0, &parallel);
    EXPECT_FALSE(parallel);
    EXPECT_GT(low.size(), 128);
    // Shorter than one piece: the joined stream is the one encoder's, byte for byte.
    for (const int workers : {1, 4}) {
        const QByteArray joined
            = encode(QStringLiteral("joined.mp3"), pcm, workers, 4096, 1, &parallel);
        EXPECT_TRUE(parallel);
        EXPECT_EQ(joined.chopped(Mp3Stream::kTagSize), single.chopped(Mp3Stream::kTagSize))
            << workers;
    }
}

TEST_F(ParallelMp3StreamTest, AJoinedFilePlaysItsWholeLengthInMpg123)
{
    const QString mpg123 = QStandardPaths::findExecutable(QStringLiteral("mpg123"));
    if (mpg123.isEmpty())
        GTEST_SKIP() << "mpg123 is not installed (Debian package mpg123)";
    const QByteArray pcm = bursts();
    encode(QStringLiteral("joined.mp3"), pcm, 4, 65536);
    QProcess decoder;
    decoder.start(
        mpg123,
        {QStringLiteral("-q"), QStringLiteral("-s"), m_dir.filePath(QStringLiteral("joined.mp3"))});
    ASSERT_TRUE(decoder.waitForFinished(60000));
    EXPECT_EQ(decoder.exitCode(), 0) << decoder.readAllStandardError().constData();
    const QByteArray decoded = decoder.readAllStandardOutput();
    // mpg123 plays the encoder's delay and the padding of the last frame, too.
    EXPECT_GE(decoded.size(), pcm.size());
    EXPECT_LT(decoded.size(), pcm.size() + 3 * 1152 * 4);
}

} // namespace
