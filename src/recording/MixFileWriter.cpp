#include "recording/MixFileWriter.h"

#include <algorithm>
#include <cstring>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include "audio/PcmFormat.h"
#include "recording/LameLibrary.h"
#include "recording/ParallelMp3Stream.h"
#include "recording/WavFile.h"

MixFileWriter::MixFileWriter() = default;

MixFileWriter::~MixFileWriter()
{
    // Frames still in the filling block are dropped here; only finish() flushes them. The thread
    // must be joined, since destroying a joinable std::thread ends the program.
    stopWriter();
}

void MixFileWriter::writeBlocks()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_handed; });
        if (!m_handed)
            return;
        // Taken at once, so that the next block can be handed over while this one is written
        // and the writer goes on to it without waiting for the main thread.
        const std::int16_t *block = m_handed;
        const std::uint32_t bytes = m_handedBytes;
        const std::vector<WavFile::Hole> &holes = m_holes[block == m_blocks[0].get() ? 0 : 1];
        m_writing = block;
        m_handed = nullptr;
        m_wake.notify_all();
        lock.unlock();
        // Only this thread touches the WAV file until the writer is stopped.
        if (!m_failed.load() && !m_wav->Append(block, bytes, holes))
            m_failed.store(true);
        startWriteBack();
        lock.lock();
        m_writing = nullptr;
        m_wake.notify_all();
    }
}

void MixFileWriter::startWriteBack()
{
#if defined(Q_OS_LINUX)
    // The finished file is put on the disk before it is put in place (RenderOutput::commit):
    // what has been written is sent on its way as it goes, in the background, so that the
    // last sync finds little left to wait for and the dirty pages never pile up. The pages
    // near the end, which the next block still fills, are left for later.
    const std::int64_t written = WavFile::kHeaderSize + std::int64_t(m_wav->dataSize());
    const std::int64_t until = (written - kWriteBackBytes) & ~std::int64_t((1 << 20) - 1);
    if (m_writeBack && m_descriptor >= 0 && until - m_writeBackFrom >= kWriteBackBytes) {
        ::sync_file_range(m_descriptor, m_writeBackFrom, until - m_writeBackFrom,
                          SYNC_FILE_RANGE_WRITE);
        m_writeBackFrom = until;
    }
#endif
}

void MixFileWriter::reserve(std::int64_t bytes)
{
#if defined(Q_OS_LINUX)
    // Only where no data is touched to reserve it: tmpfs, for one, would clear every page
    // only to have it written again.
    if (!m_wav || bytes <= 0
        || (m_fileSystem != EXT4_SUPER_MAGIC && m_fileSystem != XFS_SUPER_MAGIC))
        return;
    (void)::fallocate(m_descriptor, FALLOC_FL_KEEP_SIZE, 0, bytes);
#else
    (void)bytes;
#endif
}

void MixFileWriter::findHoles(const std::int16_t *block, std::uint32_t bytes)
{
    std::vector<WavFile::Hole> &holes = m_holes[m_filling];
    holes.clear();
#if defined(Q_OS_LINUX)
    // Only in memory (tmpfs): on a disk, holes cost more than the pages they leave out.
    if (m_fileSystem != TMPFS_MAGIC)
        return;
#else
    return;
#endif
    // Whole pages of the file: the block starts where the audio before it ends.
    static const char kZeros[kPageBytes] = {};
    const auto *data = reinterpret_cast<const char *>(block);
    const std::int64_t start = WavFile::kHeaderSize + m_bytesTaken - bytes;
    std::uint32_t page = static_cast<std::uint32_t>((kPageBytes - start % kPageBytes) % kPageBytes);
    std::uint32_t runStart = 0;
    std::uint32_t runLength = 0;
    const auto endRun = [&] {
        if (runLength >= kShortestHole)
            holes.push_back({runStart, runLength});
        runLength = 0;
    };
    for (; page + kPageBytes <= bytes; page += kPageBytes) {
        if (std::memcmp(data + page, kZeros, kPageBytes) != 0) {
            endRun();
            continue;
        }
        if (runLength == 0)
            runStart = page;
        runLength += kPageBytes;
    }
    endRun();
}

void MixFileWriter::stopWriter()
{
    // There is no thread for MP3 or after an earlier stop, so the destructor can follow finish().
    if (!m_writer.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    m_writer.join();
}

bool MixFileWriter::open(const QString &fileName, RecordingType type, const LameLibrary *lame,
                         int bitRateIndex, QString *error, int descriptor)
{
    const std::size_t blockValues = static_cast<std::size_t>(kBlockFrames) * Pcm::kChannels;
    m_blocks[0].reset(new std::int16_t[blockValues]);
    if (type == RecordingType::Wav) {
        // Nobody sees the file before it is complete (RenderOutput): its header is written
        // once, at the end.
        m_wav = std::make_unique<WavFile>(fileName, descriptor, WavFile::HeaderWrites::AtClose);
        m_descriptor = descriptor;
#if defined(Q_OS_LINUX)
        struct statfs system = {};
        if (descriptor >= 0 && ::fstatfs(descriptor, &system) == 0)
            m_fileSystem = system.f_type;
#endif
        if (m_wav->failed()) {
            *error = m_wav->errorText();
            return false;
        }
        m_blocks[1].reset(new std::int16_t[blockValues]);
        m_writer = std::thread([this] { writeBlocks(); });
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

void MixFileWriter::write(const void *data, std::uint32_t byteCount)
{
    const auto *samples = static_cast<const std::int16_t *>(data);
    int frames = static_cast<int>(byteCount / Pcm::kBytesPerFrame);
    // 600000 frames go as 262144, 262144 and 75712.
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
    // A request is never split: with 262000 frames in use, asking for 200 sends the block out 144
    // frames short.
    if (m_blockValues + values > kBlockValues)
        flush();
    m_bytesTaken += static_cast<std::int64_t>(values) * 2;
    std::int16_t *room = m_blocks[m_filling].get() + m_blockValues;
    m_blockValues += values;
    return room;
}

bool MixFileWriter::flush()
{
    if (m_blockValues > 0 && !m_failed.load()) {
        const auto bytes = static_cast<std::uint32_t>(m_blockValues * sizeof(std::int16_t));
        if (m_wav) {
            // Found here, where the block was just filled and is still in this core's cache.
            findHoles(m_blocks[m_filling].get(), bytes);
            // The writer takes this block while the other one fills, which it may still be
            // writing.
            std::unique_lock<std::mutex> lock(m_lock);
            m_wake.wait(lock, [this] { return m_handed == nullptr; });
            m_handed = m_blocks[m_filling].get();
            m_handedBytes = bytes;
            m_wake.notify_all();
            m_filling = 1 - m_filling;
            const std::int16_t *next = m_blocks[m_filling].get();
            m_wake.wait(lock, [this, next] { return m_writing != next; });
        } else if (m_mp3 && !m_mp3->encode(m_blocks[m_filling].get(), bytes)) {
            m_failed.store(true);
        }
    }
    m_blockValues = 0;
    return !m_failed.load();
}

bool MixFileWriter::finish(QString *error)
{
    flush();
    stopWriter(); // after the last block is written
    if (m_wav) {
        // close() comes first in the test so that the file is closed even when an earlier write
        // failed.
        if (!m_wav->close() || m_failed.load()) {
            *error = m_wav->errorText();
            return false;
        }
        return true;
    }
    if (m_mp3) {
        if (!m_mp3->finish() || m_failed.load()) {
            *error = m_mp3->errorText();
            return false;
        }
        return true;
    }
    *error = QStringLiteral("no audio file was open");
    return false;
}
