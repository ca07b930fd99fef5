/*
 * Collects 16-bit samples in one block and writes them to a WAV file or an MP3 stream, whichever
 * open made. open must come first, as it also makes the block. take copies samples in, through
 * space, which lends room in the block and calls flush when too little is left; finish writes the
 * rest and closes the file. A failed write is remembered in m_failed and reported at finish.
 */
#include "app/MixFileWriter.h"

#include <algorithm>
#include <cstring>

#include "audio/PcmFormat.h"
#include "recording/LameLibrary.h"
#include "recording/ParallelMp3Stream.h"
#include "recording/WavFile.h"

MixFileWriter::MixFileWriter() = default;

MixFileWriter::~MixFileWriter() = default;

bool MixFileWriter::open(const QString &fileName, RecordingType type, const LameLibrary *lame,
                         int bitRateIndex, QString *error, int descriptor)
{
    m_block.reset(new std::int16_t[static_cast<std::size_t>(kBlockFrames) * Pcm::kChannels]);
    if (type == RecordingType::Wav) {
        m_wav = std::make_unique<WavFile>(fileName, descriptor);
        if (m_wav->failed()) {
            *error = m_wav->errorText();
            return false;
        }
        return true;
    }
    if (!lame || !lame->available()) {
        *error = QStringLiteral("MP3 needs the LAME encoder library, which is not installed");
        return false;
    }
    RecordingError failure;
    m_mp3 = ParallelMp3Stream::open(*lame, fileName, bitRateIndex, &failure, descriptor);
    if (!m_mp3) {
        *error = failure.text;
        return false;
    }
    return true;
}

void MixFileWriter::take(const std::int16_t *samples, int frames)
{
    // Cut to block size because space can lend one block at most: two and a half blocks go in
    // three rounds. A count of zero or less does nothing.
    while (frames > 0) {
        const int n = std::min(frames, kBlockFrames);
        std::memcpy(space(n), samples, static_cast<std::size_t>(n) * Pcm::kBytesPerFrame);
        samples += static_cast<std::size_t>(n) * Pcm::kChannels;
        frames -= n;
    }
}

std::int16_t *MixFileWriter::space(int frames)
{
    constexpr std::size_t kBlockValues = static_cast<std::size_t>(kBlockFrames) * Pcm::kChannels;
    const std::size_t values = static_cast<std::size_t>(frames) * Pcm::kChannels;
    // The caller fills the room after this returns, so a block that is exactly full waits for the
    // next call or for finish. That next call may reuse the memory, so the pointer holds only
    // until then.
    if (m_blockValues + values > kBlockValues)
        flush();
    m_bytesTaken += static_cast<std::int64_t>(values) * 2;
    std::int16_t *room = m_block.get() + m_blockValues;
    m_blockValues += values;
    return room;
}

bool MixFileWriter::flush()
{
    if (m_blockValues > 0 && !m_failed) {
        const auto bytes = static_cast<std::uint32_t>(m_blockValues * sizeof(std::int16_t));
        if (m_wav)
            m_failed = !m_wav->Append(m_block.get(), bytes);
        else if (m_mp3)
            m_failed = !m_mp3->encode(m_block.get(), bytes);
    }
    // Emptied after a failure too, so space still has room and callers can carry on until finish.
    m_blockValues = 0;
    return !m_failed;
}

bool MixFileWriter::finish(QString *error)
{
    flush();
    if (m_wav) {
        // close() stands first in the test so that it runs even when an earlier write has failed.
        if (!m_wav->close() || m_failed) {
            *error = m_wav->errorText();
            return false;
        }
        return true;
    }
    if (m_mp3) {
        if (!m_mp3->finish() || m_failed) {
            *error = m_mp3->errorText();
            return false;
        }
        return true;
    }
    *error = QStringLiteral("no audio file was open");
    return false;
}
