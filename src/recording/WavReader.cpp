/*
 * The constructor opens the file and walks its chunks until the audio begins, leaving the file
 * position at the first frame. readMono() continues from that position, so nothing else may move
 * it between calls. m_frames is the number of frames expected and m_framesRead the number handed
 * out; their difference limits each read. An error at any stage goes through fail(), and the
 * stored message is what isOpen() tests.
 */
#include "recording/WavReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <vector>

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kExtensible = 0xFFFE;
// Rates beyond any sound card's; a header that claims more is damaged.
constexpr std::uint32_t kHighestRate = 768000;

} // namespace

WavReader::WavReader(const QString &fileName)
    : m_fileName(fileName)
    , m_file(fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists()) {
        fail(QCoreApplication::translate("WavReader", "there is no such file"));
        return;
    }
    if (!info.isFile()) {
        fail(QCoreApplication::translate("WavReader", "it is not an ordinary file"));
        return;
    }
    if (!m_file.open(QIODevice::ReadOnly)) {
        fail(m_file.errorString());
        return;
    }
    readFormat();
}

void WavReader::fail(const QString &reason)
{
    // The first reason stays, because a later one would follow from the file being closed already.
    if (!m_errorText.isEmpty())
        return;
    // Both values go into one arg() call, so a file name that itself contains "%2" is not filled
    // in with the reason.
    m_errorText = QCoreApplication::translate("WavReader", "Cannot read %1: %2")
                      .arg(QDir::toNativeSeparators(m_fileName), reason);
    m_file.close();
}

void WavReader::readFormat()
{
    const QByteArray riff = m_file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE") {
        fail(QCoreApplication::translate("WavReader", "it is not a WAV file"));
        return;
    }
    bool haveFormat = false;
    int blockAlign = 0;
    while (true) {
        const QByteArray head = m_file.read(8);
        if (head.size() < 8) {
            fail(haveFormat ? QCoreApplication::translate("WavReader", "it holds no audio")
                            : QCoreApplication::translate("WavReader", "it is not a WAV file"));
            return;
        }
        const auto size = qFromLittleEndian<std::uint32_t>(head.constData() + 4);
        // The step to the next chunk is counted from here, not from the current position, since
        // the format branch reads at most 40 bytes of its chunk. A 5-byte chunk is passed by
        // moving 6 bytes on.
        const qint64 start = m_file.pos();
        if (head.startsWith("fmt ")) {
            const QByteArray format = m_file.read(std::min<qint64>(size, 40));
            if (size < 16 || format.size() < 16) {
                fail(QCoreApplication::translate("WavReader", "it is not a WAV file"));
                return;
            }
            // The extensible form keeps the real format tag in the first two bytes of its
            // sub-format, at offset 24. If the chunk is too short to hold it, the tag stays 0xFFFE
            // and is refused below.
            std::uint16_t tag = qFromLittleEndian<std::uint16_t>(format.constData());
            if (tag == kExtensible && format.size() >= 26)
                tag = qFromLittleEndian<std::uint16_t>(format.constData() + 24);
            m_channels = qFromLittleEndian<std::uint16_t>(format.constData() + 2);
            const auto rate = qFromLittleEndian<std::uint32_t>(format.constData() + 4);
            blockAlign = qFromLittleEndian<std::uint16_t>(format.constData() + 12);
            m_bits = qFromLittleEndian<std::uint16_t>(format.constData() + 14);
            // The block size must match the other fields, 4 for 16-bit stereo. This also keeps it
            // above 0 for the division in the data branch and equal to the frame size readMono()
            // works out.
            if (tag != kPcm || (m_bits != 8 && m_bits != 16) || m_channels < 1 || m_channels > 2
                || rate == 0 || rate > kHighestRate || blockAlign != m_channels * m_bits / 8) {
                fail(QCoreApplication::translate(
                    "WavReader", "only 8- or 16-bit PCM audio, mono or stereo, can be read"));
                return;
            }
            m_rate = static_cast<int>(rate);
            haveFormat = true;
        } else if (head.startsWith("data")) {
            if (!haveFormat) {
                fail(QCoreApplication::translate("WavReader", "it is not a WAV file"));
                return;
            }
            // The smaller of the claimed and the present size counts, rounded down to whole
            // frames: a claim of 1000 bytes with 402 present gives 100 stereo 16-bit frames.
            const qint64 there = m_file.size() - start;
            m_frames = std::min<qint64>(size, there) / blockAlign;
            if (m_frames == 0) {
                fail(QCoreApplication::translate("WavReader", "it holds no audio"));
                return;
            }
            return; // the file now stands at the first frame
        }
        // Chunks are padded to an even size.
        if (!m_file.seek(start + size + (size & 1))) {
            fail(QCoreApplication::translate("WavReader", "it is not a WAV file"));
            return;
        }
    }
}

std::int64_t WavReader::readMono(float *out, std::int64_t maxFrames)
{
    if (!isOpen() || maxFrames <= 0)
        return 0;
    const std::int64_t frames = std::min(maxFrames, m_frames - m_framesRead);
    if (frames <= 0)
        return 0;
    const int bytesPerFrame = m_channels * m_bits / 8;
    // Sized by the frames still left, so a large maxFrames at the end of the audio costs no extra
    // memory.
    std::vector<char> bytes(static_cast<std::size_t>(frames * bytesPerFrame));
    const qint64 got = m_file.read(bytes.data(), static_cast<qint64>(bytes.size()));
    if (got < 0) {
        fail(m_file.errorString());
        return 0;
    }
    const std::int64_t whole = got / bytesPerFrame;
    for (std::int64_t f = 0; f < whole; ++f) {
        // 8-bit samples are unsigned around 128 and 16-bit ones signed, so 0 and -32768 both
        // become -1. A stereo frame of 16384 and 0 gives 0.5 and 0, averaged to 0.25.
        double sum = 0.0;
        for (int c = 0; c < m_channels; ++c) {
            const char *at = bytes.data() + f * bytesPerFrame + c * (m_bits / 8);
            if (m_bits == 8)
                sum += (static_cast<unsigned char>(*at) - 128) / 128.0;
            else
                sum += qFromLittleEndian<std::int16_t>(at) / 32768.0;
        }
        out[f] = static_cast<float>(sum / m_channels);
    }
    // Bytes of an incomplete last frame are dropped. After a short read the total is lowered to
    // what was read, so the next call returns 0.
    m_framesRead += whole;
    if (whole < frames)
        m_frames = m_framesRead; // the file has become shorter since it was opened
    return whole;
}
