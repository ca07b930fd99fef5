#pragma once

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/resource.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#include "WavData.h"

// Helpers shared by the recording tests: PCM to record, file contents, a file-size limit that
// makes writes fail for real, and readers for the MPEG frames and WAV files written.
namespace RecordingTest {

/// frames of a stereo sine tone (16-bit, 44100 Hz), the left and right channels equal.
inline QByteArray tone(int frames, double hz = 600.0, int amplitude = 12000)
{
    QByteArray pcm(frames * 4, '\0');
    auto *samples = reinterpret_cast<std::int16_t *>(pcm.data());
    for (int i = 0; i < frames; ++i) {
        const auto value = std::int16_t(amplitude * std::sin(2.0 * M_PI * hz * i / 44100.0));
        samples[2 * i] = value;
        samples[2 * i + 1] = value;
    }
    return pcm;
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline std::uint32_t u32(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<std::uint32_t>(bytes.constData() + offset);
}

inline std::uint16_t u16(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<std::uint16_t>(bytes.constData() + offset);
}

/// While alive, files of this process cannot grow beyond maxBytes: writes past it fail with
/// EFBIG (also for root, unlike a missing permission).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t maxBytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = maxBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

/// One MPEG audio frame header, decoded.
struct FrameHeader
{
    int version = -1; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layer = 0; // 1 means layer III
    bool crcProtected = false;
    int bitRate = 0; // kbit/s
    int sampleRate = 0; // Hz
    bool padding = false;
    bool privateBit = false;
    int mode = -1; // 1 joint stereo
    bool copyright = false;
    bool original = false;
    int emphasis = -1;
    int length = 0; // bytes of the whole frame
};

/// Reads the frame header at offset; false when there is no valid one.
inline bool parseFrame(const QByteArray &bytes, qsizetype offset, FrameHeader *frame)
{
    if (offset + 4 > bytes.size())
        return false;
    const auto b = [&](int i) {
        return std::uint8_t(bytes[offset + i]);
    };
    if (b(0) != 0xFF || (b(1) & 0xE0) != 0xE0)
        return false;
    FrameHeader f;
    f.version = (b(1) >> 3) & 3;
    f.layer = (b(1) >> 1) & 3;
    f.crcProtected = (b(1) & 1) == 0;
    const int bitRateIndex = b(2) >> 4;
    const int rateIndex = (b(2) >> 2) & 3;
    f.padding = (b(2) >> 1) & 1;
    f.privateBit = b(2) & 1;
    f.mode = b(3) >> 6;
    f.copyright = (b(3) >> 3) & 1;
    f.original = (b(3) >> 2) & 1;
    f.emphasis = b(3) & 3;
    static const int kMpeg1Rates[]
        = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
    static const int kMpeg2Rates[]
        = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1};
    static const int kSampleRates[4][3]
        = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    if (f.version == 1 || f.layer != 1 || rateIndex == 3 || bitRateIndex == 0 || bitRateIndex == 15)
        return false;
    f.bitRate = f.version == 3 ? kMpeg1Rates[bitRateIndex] : kMpeg2Rates[bitRateIndex];
    f.sampleRate = kSampleRates[f.version][rateIndex];
    f.length = (f.version == 3 ? 144000 : 72000) * f.bitRate / f.sampleRate + (f.padding ? 1 : 0);
    *frame = f;
    return true;
}

/// The frames from the start of bytes up to end; stops at the first place without a frame.
/// *stoppedAt tells where the walk ended.
inline std::vector<FrameHeader> walkFrames(const QByteArray &bytes, qsizetype end,
                                           qsizetype *stoppedAt)
{
    std::vector<FrameHeader> frames;
    qsizetype offset = 0;
    FrameHeader frame;
    while (offset < end && parseFrame(bytes, offset, &frame) && offset + frame.length <= end) {
        frames.push_back(frame);
        offset += frame.length;
    }
    *stoppedAt = offset;
    return frames;
}

/// Decodes an MP3 file with the lame command line tool and returns the length of the audio
/// in seconds, or a negative value when decoding fails.
inline double decodedSeconds(const QString &mp3, const QString &wav)
{
    QProcess lame;
    lame.start(QStringLiteral("lame"),
               {QStringLiteral("--quiet"), QStringLiteral("--decode"), mp3, wav});
    if (!lame.waitForFinished(60000) || lame.exitStatus() != QProcess::NormalExit
        || lame.exitCode() != 0)
        return -1.0;
    const QByteArray bytes = readAll(wav);
    if (bytes.size() < 12 || !bytes.startsWith("RIFF"))
        return -1.0;
    int bytesPerSecond = 0;
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const std::uint32_t size = u32(bytes, int(at + 4));
        if (id == "fmt ")
            bytesPerSecond = int(u32(bytes, int(at + 16)));
        if (id == "data" && bytesPerSecond > 0) {
            // lame leaves the size open when it writes to a pipe; take the rest of the file.
            const qsizetype data = std::min<qsizetype>(size, bytes.size() - at - 8);
            return double(data) / bytesPerSecond;
        }
        at += 8 + size + (size & 1);
    }
    return -1.0;
}

/// The 16-bit samples of an MP3 file as the lame command line tool decodes it (wav is a
/// scratch file), or an empty vector when decoding fails.
inline std::vector<std::int16_t> decodedSamples(const QString &mp3, const QString &wav)
{
    if (decodedSeconds(mp3, wav) < 0)
        return {};
    return wavSamples(readAll(wav));
}

/// How far two decodings differ: the share of 1152-frame blocks that are not identical, the
/// largest difference of one sample and the RMS difference over all samples.
struct DecodedDifference
{
    double differingBlocks = 0.0;
    int largest = 0;
    double rms = 0.0;
};

inline DecodedDifference compareDecoded(const std::vector<std::int16_t> &a,
                                        const std::vector<std::int16_t> &b)
{
    DecodedDifference d;
    const std::size_t n = std::min(a.size(), b.size());
    constexpr std::size_t kBlock = 2 * 1152;
    std::size_t blocks = 0;
    std::size_t differing = 0;
    double sum = 0.0;
    for (std::size_t start = 0; start < n; start += kBlock, ++blocks) {
        bool differs = false;
        for (std::size_t i = start; i < std::min(n, start + kBlock); ++i) {
            const int e = std::abs(int(a[i]) - int(b[i]));
            differs = differs || e != 0;
            d.largest = std::max(d.largest, e);
            sum += double(e) * e;
        }
        differing += differs ? 1 : 0;
    }
    d.differingBlocks = blocks ? double(differing) / double(blocks) : 0.0;
    d.rms = n ? std::sqrt(sum / double(n)) : 0.0;
    return d;
}

} // namespace RecordingTest
