#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QString>

#include "recording/RecordingNames.h"
#include "recording/SessionAudioWriter.h"
#include "recording/WavFile.h"

class LameLibrary;
class ParallelMp3Stream;

/// Writes the mixed output of the virtual back end to an audio file, as the recording
/// writers do: a WAV file through WavFile, an MP3 file with its tag, encoded on all cores
/// (ParallelMp3Stream). The mix arrives in small pieces and is handed on in large blocks, which
/// gives the same file with far fewer writes. A WAV block is written by a thread of its own
/// while the next one fills, and with a descriptor (a render's file, which is synced before it
/// is put in place) what is written is sent on to the disk as it goes, unless the caller says
/// the file will not be synced (setWriteBack). In a file in memory (tmpfs) the silences of a
/// WAV block, whole pages of zero bytes, are left as holes: they read back the same and take
/// no memory. Main thread only.
class MixFileWriter final : public SessionAudioWriter
{
public:
    /// Frames collected before a block goes to the file: 2 MiB, which a file on the disk
    /// takes faster than blocks of 1 MiB.
    static constexpr int kBlockFrames = 1 << 19;
    /// Bytes of a WAV file sent on to the disk at a time, as far as this much behind the end.
    static constexpr std::int64_t kWriteBackBytes = 8 << 20;
    /// The file system's page, and the shortest run of zero pages left as a hole (shorter
    /// ones cost more in extra writes than they save).
    static constexpr std::uint32_t kPageBytes = 4096;
    static constexpr std::uint32_t kShortestHole = 4 * kPageBytes;

    MixFileWriter();
    ~MixFileWriter() override;

    /// Creates fileName, or with a descriptor writes to that open file under the name
    /// fileName. lame must be available for MP3 and outlive the writer; bitRateIndex is the
    /// stored "MP3 Bit Rate" index. False with a reason in *error on failure.
    bool open(const QString &fileName, RecordingType type, const LameLibrary *lame,
              int bitRateIndex, QString *error, int descriptor = -1);
    /// Takes the first bytes of a WAV file given by descriptor on the disk at once, where the
    /// file system keeps such space as extents still to be written: filling them then costs
    /// far less than growing the file block by block. The file's size is unchanged; give no
    /// more than will surely be written. Where nothing can be reserved (another file system,
    /// a full disk) the writes go on as without it. Call after open(). Main thread only.
    void reserve(std::int64_t bytes);
    /// False: a WAV file given by descriptor is left to the system's own write-back (it will
    /// not be synced). Call after open(), before the first write. Main thread only.
    void setWriteBack(bool on) { m_writeBack = on; }
    /// Takes byteCount bytes of interleaved stereo frames. Main thread only.
    void write(const void *data, std::uint32_t byteCount) override;
    /// Room for frames (at most kBlockFrames) interleaved stereo frames, to be filled before
    /// the next call: the mix written straight into the file's block. Main thread only.
    std::int16_t *space(int frames);
    /// Writes what is left, the final header (WAV) or the last frames and the tag (MP3), and
    /// closes the file. False with a reason in *error when any write failed.
    bool finish(QString *error) override;
    /// Bytes of PCM taken so far.
    std::int64_t bytesTaken() const { return m_bytesTaken; }
    /// True once a write failed; the reason comes with finish().
    bool failed() const { return m_failed.load(); }

private:
    bool flush();
    void findHoles(const std::int16_t *block, std::uint32_t bytes);
    void writeBlocks();
    void stopWriter();
    void startWriteBack();

    std::unique_ptr<WavFile> m_wav;
    std::unique_ptr<ParallelMp3Stream> m_mp3;
    std::unique_ptr<std::int16_t[]> m_blocks[2]; // kBlockFrames frames each
    int m_filling = 0; // the block being filled; the other may be with the writer
    std::size_t m_blockValues = 0; // values of the filling block in use
    std::int64_t m_bytesTaken = 0;
    std::atomic<bool> m_failed{false};

    // The WAV writer thread, the block it writes and the one handed to it next.
    std::thread m_writer;
    std::mutex m_lock;
    std::condition_variable m_wake;
    const std::int16_t *m_writing = nullptr;
    const std::int16_t *m_handed = nullptr;
    std::uint32_t m_handedBytes = 0;
    std::vector<WavFile::Hole> m_holes[2]; // of each block, as it was handed over
    long m_fileSystem = 0; // the type of the WAV file's, when it was given by descriptor
    bool m_stop = false;
    int m_descriptor = -1; // the WAV file's, when it was given one
    bool m_writeBack = true;
    std::int64_t m_writeBackFrom = 0; // the file's bytes before this are on their way
};
