/*
 * Encodes synthetic tones through Mp3Stream into a temporary folder, then reads the files back and
 * checks them byte by byte and frame by frame. A stream is opened with a bit rate index, fed PCM
 * blocks and finished, and finishing is what puts the 128-byte tag after the last audio frame. The
 * parameterized test runs this path for several rates and also decodes the result to compare its
 * length with the input. The remaining tests cover the tag layout, failed opens, a file that can't
 * grow, and a stream dropped without finishing.
 */
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "RecordingTestSupport.h"
#include "recording/LameLibrary.h"
#include "recording/Mp3Stream.h"

using namespace RecordingTest;

namespace {

/// The frame header's version field for each MPEG version.
int headerVersionFor(MpegVersion version)
{
    switch (version) {
    case MpegVersion::Mpeg1:
        return 3;
    case MpegVersion::Mpeg2:
        return 2;
    case MpegVersion::Mpeg2_5:
        return 0;
    }
    // Equals none of the values above, so an unexpected version fails the header comparison
    // instead of passing as a real one.
    return -1;
}

/// Feeds a recording the way a session does: one long character buffer (longer than one
/// encoder piece), many short ones, and one of an odd length. Returns the frames fed.
int feedSession(Mp3Stream &stream)
{
    // Counts sample frames, not bytes: 132300 + 20 * 2205 + 1234 = 177634, about 4.03 seconds at
    // 44100 Hz. The caller compares this with the decoded length.
    int frames = 0;
    const QByteArray longBuffer = tone(132300);
    EXPECT_TRUE(stream.encode(longBuffer.constData(), std::uint32_t(longBuffer.size())));
    frames += 132300;
    const QByteArray shortBuffer = tone(2205, 800.0);
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(stream.encode(shortBuffer.constData(), std::uint32_t(shortBuffer.size())));
        frames += 2205;
    }
    // Leaves the total off an MPEG-1 frame boundary: 177634 = 154 * 1152 + 226, so finishing has a
    // partly filled frame to deal with.
    const QByteArray oddBuffer = tone(1234, 400.0);
    EXPECT_TRUE(stream.encode(oddBuffer.constData(), std::uint32_t(oddBuffer.size())));
    return frames + 1234;
}

class Mp3StreamFixture : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Reports a failed open with the stream's own error text but still returns null, so callers
    // must assert on the result before using it.
    std::unique_ptr<Mp3Stream> open(const QString &file, int bitRateIndex)
    {
        RecordingError error;
        auto stream = Mp3Stream::open(m_lame, file, bitRateIndex, &error);
        EXPECT_TRUE(stream) << error.text.toStdString();
        return stream;
    }
    LameLibrary m_lame;
    QTemporaryDir m_dir;
};

struct RateCase
{
    // Negative means that no rate was chosen.
    int bitRateIndex;
    int bitRate; // kbit/s expected, 0: whatever the encoder chose
    bool fullSampleRate; // 44100 Hz MPEG-1, else a lower rate of MPEG-2 or 2.5
};

class Mp3StreamRateTest : public Mp3StreamFixture, public ::testing::WithParamInterface<RateCase>
{
};

} // namespace

TEST(Mp3StreamBitRateTest, StoredIndexGivesTheBitRate)
{
    // From index 0 on, the rate is 16 * (index + 1) kbit/s, so 7 gives 128. Negative indexes give
    // 0, which leaves the choice to the encoder.
    const struct
    {
        int index;
        int kbps;
    } cases[] = {{-1, 0}, {-5, 0}, {0, 16}, {1, 32}, {2, 48}, {7, 128}};
    for (const auto &c : cases)
        EXPECT_EQ(Mp3Stream::bitRateForIndex(c.index), c.kbps) << c.index;
}

TEST_P(Mp3StreamRateTest, FramesCarryTheConfiguredHeaderAndTheFileDecodes)
{
    const RateCase c = GetParam();
    ASSERT_TRUE(m_lame.available());
    const QString file = path("lesson.mp3");
    auto stream = open(file, c.bitRateIndex);
    ASSERT_TRUE(stream);

    if (c.bitRate > 0)
        EXPECT_EQ(stream->bitRate(), c.bitRate);
    else
        EXPECT_GT(stream->bitRate(), 0);
    // The requested bit rate wins over the sample rate: at 16 kbit/s the stream must drop below
    // 44100 Hz and leave MPEG-1, rather than raise the bit rate to one that MPEG-1 has.
    if (c.fullSampleRate) {
        EXPECT_EQ(stream->sampleRate(), 44100);
        EXPECT_EQ(stream->mpegVersion(), MpegVersion::Mpeg1);
    } else {
        EXPECT_LT(stream->sampleRate(), 44100);
        EXPECT_NE(stream->mpegVersion(), MpegVersion::Mpeg1);
        EXPECT_EQ(stream->bitRate(), 16);
    }

    const int frames = feedSession(*stream);
    EXPECT_TRUE(stream->finish());
    EXPECT_FALSE(stream->isOpen());
    EXPECT_FALSE(stream->failed());

    const QByteArray bytes = readAll(file);
    // Keeps audioEnd positive and makes sure there is real audio to walk, so the checks below
    // can't pass on a file that holds little more than a tag.
    ASSERT_GT(bytes.size(), Mp3Stream::kTagSize + 1000);
    const qsizetype audioEnd = bytes.size() - Mp3Stream::kTagSize;
    EXPECT_EQ(bytes.mid(audioEnd), Mp3Stream::buildTag(QStringLiteral("lesson")));

    qsizetype stoppedAt = 0;
    // The walk is limited to the bytes before the tag. Ending exactly at audioEnd means that there
    // is no gap between frames and no cut-off frame before the tag.
    const std::vector<FrameHeader> headers = walkFrames(bytes, audioEnd, &stoppedAt);
    EXPECT_EQ(stoppedAt, audioEnd) << "the frames must fill the file up to the tag";
    ASSERT_GT(headers.size(), 10u);
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const FrameHeader &h = headers[i];
        SCOPED_TRACE(testing::Message() << "frame " << i);
        // The headers are compared with what the stream reports about itself, so a rate picked by
        // the encoder is covered without being named here.
        EXPECT_EQ(h.version, headerVersionFor(stream->mpegVersion()));
        EXPECT_EQ(h.layer, 1); // layer III
        EXPECT_TRUE(h.crcProtected);
        EXPECT_EQ(h.bitRate, stream->bitRate());
        EXPECT_EQ(h.sampleRate, stream->sampleRate());
        EXPECT_TRUE(h.privateBit);
        EXPECT_EQ(h.mode, 1); // joint stereo
        EXPECT_TRUE(h.copyright);
        EXPECT_TRUE(h.original);
        EXPECT_EQ(h.emphasis, 0);
        // One wrong setting would repeat in frame after frame, so the loop stops at the first.
        // HasFailure also sees failures from earlier in this test, in which case only frame 0 is
        // looked at.
        if (HasFailure())
            break;
    }

    // Without a VBR header the decoder keeps the encoder's delay and padding: a little more
    // than what went in, never less.
    const double seconds = decodedSeconds(file, path("decoded.wav"));
    // The input is 44100 Hz even when the encoder lowers the rate of the file, so the divisor is
    // the same for all cases. With 177634 frames the decoded length must lie between about 4.018
    // and 4.228 seconds.
    const double fed = frames / 44100.0;
    EXPECT_GT(seconds, fed - 0.01);
    EXPECT_LT(seconds, fed + 0.2);
}

INSTANTIATE_TEST_SUITE_P(BitRates, Mp3StreamRateTest,
                         ::testing::Values(RateCase{1, 32, true}, RateCase{3, 64, true},
                                           RateCase{4, 80, true}, RateCase{7, 128, true},
                                           // MPEG-1 has no 16 kbit/s: the rate stays, the
                                           // sample rate drops.
                                           RateCase{0, 16, false},
                                           // No item chosen: the encoder picks the rate.
                                           RateCase{-1, 0, true}));

TEST(Mp3StreamTagTest, TagHoldsTheTitleAndTheFixedTexts)
{
    // The titles cover a short text, an empty one, one of exactly 30 characters and one of 36,
    // which must be cut after the 30th.
    const struct
    {
        const char *title;
        const char *field; // the 30 title bytes expected, zero-padded
    } cases[] = {
        {"lesson", "lesson"},
        {"", ""},
        {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwxyz0123"},
        {"abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz0123"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const QByteArray tag = Mp3Stream::buildTag(QString::fromLatin1(c.title));
        ASSERT_EQ(tag.size(), 128);
        // Pads the expected title to the field's width: "lesson" gets 24 zero bytes, a
        // 30-character title none.
        QByteArray title(c.field);
        title.append(QByteArray(30 - title.size(), '\0'));
        // The fields lie end to end: 3 + 30 + 30 + 30 + 4 + 30 + 1 = 128 bytes. A field of the
        // wrong width would shift all that follow it.
        EXPECT_EQ(tag.mid(0, 3), QByteArray("TAG"));
        EXPECT_EQ(tag.mid(3, 30), title);
        EXPECT_EQ(tag.mid(33, 30), QByteArray("Brenic Morse") + QByteArray(18, '\0'));
        EXPECT_EQ(tag.mid(63, 30), QByteArray("Learning Morse") + QByteArray(16, '\0'));
        EXPECT_EQ(tag.mid(93, 4), QByteArray("2006"));
        EXPECT_EQ(tag.mid(97, 30), QByteArray("Using Orvan Pald Method") + QByteArray(7, '\0'));
        EXPECT_EQ(std::uint8_t(tag[127]), 255);
    }
}

TEST_F(Mp3StreamFixture, LongFileNameFillsTheTitleField)
{
    // 30 characters of title and ".mp3": 34 characters of file name.
    const QString name = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123.mp3");
    ASSERT_EQ(name.size(), 34);
    auto stream = open(path(name), 1);
    ASSERT_TRUE(stream);
    const QByteArray pcm = tone(44100);
    EXPECT_TRUE(stream->encode(pcm.constData(), std::uint32_t(pcm.size())));
    EXPECT_TRUE(stream->finish());
    const QByteArray bytes = readAll(path(name));
    const QByteArray tag = bytes.right(128);
    EXPECT_TRUE(tag.startsWith("TAG"));
    // A full title has no zero byte after it; the next field starts directly at offset 33. The
    // title is the file name without its extension.
    EXPECT_EQ(tag.mid(3, 30), QByteArray("abcdefghijklmnopqrstuvwxyz0123"));
    EXPECT_EQ(tag.mid(33, 12), QByteArray("Brenic Morse"));
    EXPECT_EQ(std::uint8_t(tag[127]), 255);
}

TEST_F(Mp3StreamFixture, OpenFailuresAreReturnedToTheCaller)
{
    RecordingError error;
    const LameLibrary missing(QStringLiteral("libpald-no-such-encoder.so.0"));
    const QString file = path("never.mp3");
    EXPECT_FALSE(Mp3Stream::open(missing, file, 1, &error));
    EXPECT_EQ(error.text, QStringLiteral("Error opening MP3 encoding stream"));
    EXPECT_EQ(error.caption, QStringLiteral("Cannot continue with MP3 Recording"));
    // With no encoder the open must fail before it creates the file, or an empty recording would
    // be left behind.
    EXPECT_FALSE(QFileInfo::exists(file));

    // Both failures carry the same caption, so without this reset the first error could satisfy
    // the second check.
    error = {};
    const QString badFile = path("no such folder/never.mp3");
    EXPECT_FALSE(Mp3Stream::open(m_lame, badFile, 1, &error));
    EXPECT_EQ(error.caption, QStringLiteral("Cannot continue with MP3 Recording"));
    EXPECT_TRUE(error.text.contains(badFile)) << error.text.toStdString();
}

TEST_F(Mp3StreamFixture, WriteFailureStopsTheRecordingWithWholeFramesKept)
{
    const QString file = path("full.mp3");
    auto stream = open(file, 1);
    ASSERT_TRUE(stream);
    const QByteArray pcm = tone(2205);
    int accepted = 0;
    {
        // The limit lives only in this block, around the encode calls. At 32 kbit/s an MPEG-1
        // frame takes 104 or 105 bytes, so 3000 bytes hold 28 whole frames and the limit falls
        // inside the next one.
        FileSizeLimit limit(3000);
        // All 200 blocks would make 10 seconds, or about 40000 bytes, so the limit is certain to
        // be hit before the loop runs out.
        for (int i = 0; i < 200 && stream->encode(pcm.constData(), std::uint32_t(pcm.size())); ++i)
            ++accepted;
    }
    EXPECT_LT(accepted, 200);
    // A failed write closes the stream for good: later calls to encode and finish return false
    // even though the limit's block has ended.
    EXPECT_TRUE(stream->failed());
    EXPECT_FALSE(stream->isOpen());
    EXPECT_TRUE(stream->errorText().contains(file));
    EXPECT_FALSE(stream->encode(pcm.constData(), std::uint32_t(pcm.size())));
    EXPECT_FALSE(stream->finish());

    const QByteArray bytes = readAll(file);
    EXPECT_LE(bytes.size(), 3000);
    EXPECT_GT(bytes.size(), 0);
    qsizetype stoppedAt = 0;
    // The walk covers the whole file because a failed stream gets no tag.
    walkFrames(bytes, bytes.size(), &stoppedAt);
    EXPECT_EQ(stoppedAt, bytes.size()) << "no part of a write may stay in the file";
}

TEST_F(Mp3StreamFixture, UnfinishedRecordingHasNoTag)
{
    const QString file = path("armed.mp3");
    {
        // The stream is destroyed at the end of this block without finish(), as when a recording
        // is abandoned. What was written must still be whole frames, with no tag after them.
        auto stream = open(file, 1);
        ASSERT_TRUE(stream);
        const QByteArray pcm = tone(44100);
        EXPECT_TRUE(stream->encode(pcm.constData(), std::uint32_t(pcm.size())));
    }
    const QByteArray bytes = readAll(file);
    ASSERT_GT(bytes.size(), 128);
    EXPECT_FALSE(bytes.right(128).startsWith("TAG"));
    qsizetype stoppedAt = 0;
    EXPECT_FALSE(walkFrames(bytes, bytes.size(), &stoppedAt).empty());
    EXPECT_EQ(stoppedAt, bytes.size());
}
