#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>

/// Writes the PCM stream of a recording (16-bit stereo, 44100 frames/s) as a RIFF/WAVE file
/// that is complete and playable after every buffer: each append writes the audio at the end
/// and then the 46-byte header with the new sizes at offset 0. A file that nobody sees before
/// it is complete (a render's) may instead have its header written once, when it is closed.
///
/// A writer whose file cannot be created, or whose file stopped taking data, is inert: it
/// keeps the reason in errorText() and ignores further buffers. After a write failure the
/// file is cut back to the last buffer that was written completely, so it stays valid.
/// Main thread only.
class WavFile
{
public:
    /// Size of the header in front of the audio: RIFF chunk, 18-byte format chunk, data id.
    static constexpr int kHeaderSize = 46;
    /// The RIFF size is the data size plus this (the header less the RIFF id and size).
    static constexpr std::uint32_t kRiffSizeOverData = 38;
    /// When the header with the sizes is written.
    enum class HeaderWrites
    {
        /// At creation (both sizes 0) and after every append: the file is always complete.
        EveryAppend,
        /// Only at close; until then the file is audio behind a 46-byte hole.
        AtClose,
    };

    /// Creates (or truncates) fileName and, with EveryAppend, writes the header with both
    /// sizes 0. On failure the writer is inert and errorText() says why. With a descriptor
    /// (an empty file open for writing, which stays the caller's) it writes there and fileName
    /// is only the name its messages show. Main thread only.
    explicit WavFile(const QString &fileName, int descriptor = -1,
                     HeaderWrites writes = HeaderWrites::EveryAppend);
    /// Writes the final header and closes the file if it is still open. Main thread only.
    ~WavFile();
    WavFile(const WavFile &) = delete;
    WavFile &operator=(const WavFile &) = delete;

    /// A stretch of an appended buffer that is all zero bytes and is left as a hole in the
    /// file instead of being written (it reads back as zeros): bytes from the buffer's start.
    struct Hole
    {
        std::uint32_t offset;
        std::uint32_t length;
    };

    /// Appends byteCount bytes of PCM and (EveryAppend) rewrites the header. The holes (in
    /// order, within the buffer, all zero bytes there) are skipped rather than written.
    /// Returns false when the bytes were not recorded: the writer was already inert, or this
    /// write failed (the file is then cut back, closed, and errorText() is set). One thread
    /// at a time: the recording's main thread, or a render's writer thread while it owns the
    /// file.
    bool Append(const void *data, std::uint32_t byteCount, const std::vector<Hole> &holes = {});

    /// Writes the final header and closes the file; false (with errorText()) when the header
    /// could not be written. Harmless on an inert or closed writer. Main thread only.
    bool close();

    /// True while the file is open and takes buffers.
    bool isOpen() const { return m_file.isOpen(); }
    /// True once creating or writing the file failed.
    bool failed() const { return !m_errorText.isEmpty(); }
    /// The message for the user about the failure, empty while none happened.
    QString errorText() const { return m_errorText; }
    QString fileName() const { return m_fileName; }
    /// Bytes of audio recorded so far.
    std::uint32_t dataSize() const { return m_dataSize; }

    /// The 46-byte header image for a given amount of audio; the RIFF size stays 0 until the
    /// first append, as in a file just created. Any thread.
    static QByteArray header(std::uint32_t dataSize, bool appended = true);

private:
    bool writeHeader(QString *reason);
    void fail(const QString &what, const QString &reason);

    QString m_fileName;
    QFile m_file;
    HeaderWrites m_writes = HeaderWrites::EveryAppend;
    std::uint32_t m_dataSize = 0;
    bool m_appended = false;
    QString m_errorText;
};
