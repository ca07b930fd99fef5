#include "app/MixFileWriter.h"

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
    m_block.reserve(static_cast<std::size_t>(kBlockFrames) * Pcm::kChannels);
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
    const std::size_t values = static_cast<std::size_t>(frames) * Pcm::kChannels;
    m_bytesTaken += static_cast<std::int64_t>(values) * 2;
    const std::size_t old = m_block.size();
    m_block.resize(old + values);
    std::memcpy(m_block.data() + old, samples, values * sizeof(std::int16_t));
    if (m_block.size() >= static_cast<std::size_t>(kBlockFrames) * Pcm::kChannels)
        flush();
}

bool MixFileWriter::flush()
{
    if (!m_block.empty() && !m_failed) {
        const auto bytes = static_cast<std::uint32_t>(m_block.size() * sizeof(std::int16_t));
        if (m_wav)
            m_failed = !m_wav->Append(m_block.data(), bytes);
        else if (m_mp3)
            m_failed = !m_mp3->encode(m_block.data(), bytes);
    }
    m_block.clear();
    return !m_failed;
}

bool MixFileWriter::finish(QString *error)
{
    flush();
    if (m_wav) {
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
