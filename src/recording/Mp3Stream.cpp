/*
 * Turns PCM into MP3 data through LAME and writes it to a file that ends in a fixed-size tag.
 * open() configures an encoder, then opens the file; encode() feeds the encoder piece by piece,
 * and finish() flushes it and appends the tag. Frames encoded elsewhere can come in through
 * writeEncoded() instead, after dropEncoder(). All output passes through write(), which counts the
 * complete bytes and, on an error, closes both file and encoder so that later calls are refused.
 */
#include "recording/Mp3Stream.h"

#include <algorithm>
#include <cstring>

#include <QCoreApplication>

#include "audio/PcmFormat.h"
#include "recording/FileWriting.h"
#include "recording/RecordingNames.h"

QString Mp3Stream::openErrorText()
{
    return QCoreApplication::translate("Mp3Stream", "Error opening MP3 encoding stream");
}

QString Mp3Stream::openErrorCaption()
{
    return QCoreApplication::translate("Mp3Stream", "Cannot continue with MP3 Recording");
}

namespace {

/// The lowest bit rate MPEG-1 layer III has.
constexpr int kLowestMpeg1BitRate = 32;

// Text longer than width is cut and gets no terminator; shorter text leaves the rest of the field
// as it was. The caller keeps offset + width inside the tag.
void putField(QByteArray &tag, int offset, int width, const QByteArray &text)
{
    std::memcpy(tag.data() + offset, text.constData(), std::min<qsizetype>(width, text.size()));
}

} // namespace

int Mp3Stream::bitRateForIndex(int index)
{
    // Index 0 gives 16, 1 gives 32 and 7 gives 128 kbit/s.
    return index < 0 ? 0 : 16 * (index + 1);
}

QByteArray Mp3Stream::buildTag(const QString &title)
{
    // The zero fill pads the fields that are shorter than their width. The fields lie end to end,
    // 3 + 30 + 30 + 30 + 4 + 30 bytes, which leaves byte 127 for the genre.
    QByteArray tag(kTagSize, '\0');
    putField(tag, 0, 3, "TAG");
    putField(tag, 3, 30, title.toLatin1());
    putField(tag, 33, 30, "Brenic Morse");
    putField(tag, 63, 30, "Learning Morse");
    putField(tag, 93, 4, "2006");
    putField(tag, 97, 30, "Using Orvan Pald Method");
    // 255 means that no genre is set.
    tag[127] = char(255);
    return tag;
}

LameApi::Handle Mp3Stream::openEncoder(const LameApi &api, int bitRateIndex)
{
    LameApi::Handle handle = api.init();
    if (!handle)
        return nullptr;
    const int kbps = bitRateForIndex(bitRateIndex);
    api.setInSamplerate(handle, Pcm::kFramesPerSecond);
    api.setNumChannels(handle, Pcm::kChannels);
    // Left alone, LAME resamples low bit rates down to MPEG-2 rates; the recording stays
    // MPEG-1 at 44100 Hz wherever MPEG-1 has the rate. 16 kbit/s exists only in MPEG-2 and
    // 2.5, so there (and when the encoder chooses the rate) it picks the sample rate itself.
    api.setOutSamplerate(handle, kbps >= kLowestMpeg1BitRate ? Pcm::kFramesPerSecond : 0);
    api.setMode(handle, LameApi::kJointStereo);
    api.setBrate(handle, kbps);
    api.setVbr(handle, LameApi::kVbrOff);
    // A VBR header would be an additional frame at the start of the stream. ParallelMp3Stream
    // counts frames to cut its pieces, so such a frame would shift every cut.
    api.setWriteVbrTag(handle, 0);
    api.setErrorProtection(handle, 1);
    api.setExtension(handle, 1);
    api.setCopyright(handle, 1);
    api.setOriginal(handle, 1);
    // Without the reservoir no frame borrows space from earlier ones, so frames from separate
    // encoders can be joined.
    api.setDisableReservoir(handle, 1);
    api.setQuality(handle, LameApi::kNormalQuality);
    // The settings above take effect here, so they must all come before this call. On refusal the
    // handle is closed here, as the caller gets only null.
    if (api.initParams(handle) < 0) {
        api.close(handle);
        return nullptr;
    }
    return handle;
}

std::unique_ptr<Mp3Stream> Mp3Stream::open(const LameLibrary &lame, const QString &fileName,
                                           int bitRateIndex, RecordingError *error, int descriptor)
{
    const RecordingError openError{openErrorCaption(), openErrorText(), true};
    if (!lame.available()) {
        *error = openError;
        return nullptr;
    }
    const LameApi &api = lame.api();
    // The encoder comes before the file, so refused settings leave an existing file of that name
    // untouched.
    LameApi::Handle handle = openEncoder(api, bitRateIndex);
    if (!handle) {
        *error = openError;
        return nullptr;
    }

    // The stream owns the handle from here on; if the file cannot be opened, its destructor closes
    // the encoder.
    std::unique_ptr<Mp3Stream> stream(new Mp3Stream(api, handle, fileName));
    // Unbuffered, so that a failure shows at the write that caused it and m_written matches what
    // reached the file.
    const QIODevice::OpenMode mode
        = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered;
    const bool opened = descriptor >= 0
        ? stream->m_file.open(descriptor, mode, QFileDevice::DontCloseHandle)
        : stream->m_file.open(mode);
    if (!opened) {
        *error
            = {openErrorCaption(),
               QCoreApplication::translate("Mp3Stream", "Cannot create the audio file \"%1\".\n%2")
                   .arg(fileName, FileWriting::reasonOf(stream->m_file)),
               true};
        return nullptr;
    }
    return stream;
}

// handle must already have passed initParams, because the bit rate, sample rate and version read
// here are the ones the encoder settled on. Below 16000 Hz, for example at 12000, the stream is
// MPEG-2.5; 16000, 22050 and 24000 Hz are MPEG-2.
Mp3Stream::Mp3Stream(const LameApi &api, LameApi::Handle handle, const QString &fileName)
    : m_api(api)
    , m_handle(handle)
    , m_fileName(fileName)
    , m_file(fileName)
    , m_pcm(std::size_t(kFramesPerPiece) * Pcm::kChannels)
    , m_output(kOutputBufferSize)
    , m_tag(buildTag(RecordingNaming::tagTitle(fileName)))
    , m_bitRate(api.getBrate(handle))
    , m_sampleRate(api.getOutSamplerate(handle))
{
    // LAME reports 1 for MPEG-1 and 0 for both MPEG-2 and MPEG-2.5; the sample rate tells
    // those two apart.
    if (api.getVersion(handle) == LameApi::kMpeg1)
        m_mpegVersion = MpegVersion::Mpeg1;
    else
        m_mpegVersion = m_sampleRate < 16000 ? MpegVersion::Mpeg2_5 : MpegVersion::Mpeg2;
}

Mp3Stream::~Mp3Stream()
{
    closeEncoder();
}

void Mp3Stream::closeEncoder()
{
    // Clearing the handle makes repeated calls harmless: finish(), a failed write and the
    // destructor may all come here for one stream.
    if (m_handle) {
        m_api.close(m_handle);
        m_handle = nullptr;
    }
}

bool Mp3Stream::write(const unsigned char *bytes, int count)
{
    QString reason;
    if (FileWriting::writeAll(m_file, reinterpret_cast<const char *>(bytes), count, &reason)) {
        // Counted only after a complete write. If 5000 bytes are in and the next 400 fail halfway,
        // the file is cut back to 5000.
        m_written += count;
        return true;
    }
    // Keep only what was written completely, and stop.
    m_file.resize(m_written);
    // Closing makes isOpen() false, which is what turns away later calls to encode() and
    // writeEncoded().
    m_file.close();
    closeEncoder();
    m_errorText = QCoreApplication::translate("Mp3Stream",
                                              "Cannot write to the audio file \"%1\". The "
                                              "recording has stopped; the file holds the audio "
                                              "recorded up to this point.\n%2")
                      .arg(m_fileName, reason);
    return false;
}

bool Mp3Stream::writeEncoded(const unsigned char *bytes, int count)
{
    if (!isOpen())
        return false;
    // An empty piece counts as success, but only while the stream is open.
    return count <= 0 || write(bytes, count);
}

void Mp3Stream::dropEncoder()
{
    closeEncoder();
}

bool Mp3Stream::encode(const void *data, std::uint32_t byteCount)
{
    // The handle is null after dropEncoder(), so a stream fed through writeEncoded() refuses PCM.
    if (!isOpen() || !m_handle)
        return false;
    const char *bytes = static_cast<const char *>(data);
    std::uint32_t frames = byteCount / Pcm::kBytesPerFrame;
    // 20000 frames go as 8192, 8192 and 3616, since m_pcm and m_output are sized for one piece.
    // LAME may return 0 while it holds samples back; they come out with a later call or the flush.
    while (frames > 0) {
        const int piece = int(std::min<std::uint32_t>(frames, kFramesPerPiece));
        const std::size_t pieceBytes = std::size_t(piece) * Pcm::kBytesPerFrame;
        // A copy keeps the samples aligned for the encoder whatever the caller's buffer is.
        std::memcpy(m_pcm.data(), bytes, pieceBytes);
        const int produced = m_api.encodeBufferInterleaved(m_handle, m_pcm.data(), piece,
                                                           m_output.data(), int(m_output.size()));
        // An encoder error loses only this piece's output.
        if (produced > 0 && !write(m_output.data(), produced))
            return false;
        bytes += pieceBytes;
        frames -= std::uint32_t(piece);
    }
    return true;
}

bool Mp3Stream::finish()
{
    // A closed stream was either finished already, which gives true, or stopped by a write error,
    // which gives false.
    if (!isOpen())
        return !failed();
    // After dropEncoder() there is nothing to flush and only the tag follows.
    if (m_handle) {
        const int produced = m_api.encodeFlush(m_handle, m_output.data(), int(m_output.size()));
        closeEncoder();
        if (produced > 0 && !write(m_output.data(), produced))
            return false;
    }
    // The tag must come after the last audio, because readers look for it in the final 128 bytes
    // of the file. If this write fails, write() cuts the file back to the audio alone.
    if (!write(reinterpret_cast<const unsigned char *>(m_tag.constData()), kTagSize))
        return false;
    m_file.close();
    return true;
}
