/*
 * Audio goes behind a 46-byte space kept for the header, and m_dataSize counts the bytes that
 * completed appends put there. Append() writes at 46 + m_dataSize and then moves the counter;
 * writeHeader() turns the counter into the size fields, after each append or at close() as
 * m_writes says. Failures go through fail(), which keeps the message and closes the file, and it
 * is the closed file that makes later calls do nothing.
 */
#include "recording/WavFile.h"

#include <QCoreApplication>

#include <limits>

#include <QtEndian>

#include "audio/PcmFormat.h"
#include "recording/FileWriting.h"

namespace {

void putText(char *at, const char *text)
{
    for (int i = 0; i < 4; ++i)
        at[i] = text[i];
}

} // namespace

WavFile::WavFile(const QString &fileName, int descriptor, HeaderWrites writes)
    : m_fileName(fileName)
    , m_file(fileName)
    , m_writes(writes)
{
    // Unbuffered passes each write straight to the system, so a full disk fails the append that
    // met it and not a later flush.
    const QIODevice::OpenMode mode
        = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered;
    const bool opened = descriptor >= 0
        ? m_file.open(descriptor, mode, QFileDevice::DontCloseHandle)
        : m_file.open(mode);
    if (!opened) {
        fail(QCoreApplication::translate("WavFile", "Cannot create the audio file \"%1\".")
                 .arg(m_fileName),
             FileWriting::reasonOf(m_file));
        return;
    }
    QString reason;
    // The header is written in place once the audio behind it is there, which a device
    // cannot do.
    if (m_file.isSequential())
        reason = QCoreApplication::translate("WavFile", "The audio file must be an ordinary file.");
    if (!reason.isEmpty() || (m_writes == HeaderWrites::EveryAppend && !writeHeader(&reason)))
        fail(QCoreApplication::translate("WavFile", "Cannot create the audio file \"%1\".")
                 .arg(m_fileName),
             reason);
}

WavFile::~WavFile()
{
    close();
}

// One second of audio, 176400 bytes, gives a data size of 176400 at offset 42 and a RIFF size of
// 176438 at offset 4. The format chunk has 18 bytes because an extension size of 0 follows the 16
// bytes of PCM fields.
QByteArray WavFile::header(std::uint32_t dataSize, bool appended)
{
    QByteArray image(kHeaderSize, '\0');
    char *h = image.data();
    putText(h + 0, "RIFF");
    qToLittleEndian<std::uint32_t>(appended ? dataSize + kRiffSizeOverData : 0, h + 4);
    putText(h + 8, "WAVE");
    putText(h + 12, "fmt ");
    qToLittleEndian<std::uint32_t>(18, h + 16);
    qToLittleEndian<std::uint16_t>(1, h + 20);
    qToLittleEndian<std::uint16_t>(Pcm::kChannels, h + 22);
    qToLittleEndian<std::uint32_t>(Pcm::kFramesPerSecond, h + 24);
    qToLittleEndian<std::uint32_t>(Pcm::kBytesPerSecond, h + 28);
    qToLittleEndian<std::uint16_t>(Pcm::kBytesPerFrame, h + 32);
    qToLittleEndian<std::uint16_t>(Pcm::kBitsPerSample, h + 34);
    qToLittleEndian<std::uint16_t>(0, h + 36);
    putText(h + 38, "data");
    qToLittleEndian<std::uint32_t>(dataSize, h + 42);
    return image;
}

bool WavFile::writeHeader(QString *reason)
{
    const QByteArray image = header(m_dataSize, m_appended);
    if (!m_file.seek(0)) {
        *reason = FileWriting::reasonOf(m_file);
        return false;
    }
    return FileWriting::writeAll(m_file, image.constData(), image.size(), reason);
}

bool WavFile::Append(const void *data, std::uint32_t byteCount, const std::vector<Hole> &holes)
{
    if (!m_file.isOpen())
        return false;
    const QString what
        = QCoreApplication::translate(
              "WavFile",
              "Cannot write to the audio file \"%1\". The recording has stopped; the "
              "file holds the audio recorded up to this point.")
              .arg(m_fileName);
    // The two size fields are 32 bits wide; a longer recording would make the file unreadable.
    if (byteCount > std::numeric_limits<std::uint32_t>::max() - kRiffSizeOverData - m_dataSize) {
        // m_dataSize never passes 4294967257 (4294967295 less 38), so the subtraction in this test
        // cannot wrap.
        fail(what,
             QCoreApplication::translate(
                 "WavFile", "The file has reached the largest size a WAV file can have."));
        return false;
    }
    // For the first append this is 46. With AtClose the position is still 0 then, and the seek is
    // what keeps the header's space free.
    const qint64 end = qint64(kHeaderSize) + m_dataSize;
    QString reason;
    // Only a header written since the last append moved the file's position away.
    bool ok = m_file.pos() == end || m_file.seek(end);
    const char *bytes = static_cast<const char *>(data);
    std::uint32_t done = 0;
    // Writes the bytes before each hole and seeks past it. With 12288 bytes and a hole at 4096 of
    // length 4096, bytes 0 to 4095 are written, the position moves to end + 8192, and the write
    // after the loop adds the last 4096.
    for (const Hole &hole : holes) {
        ok = ok && FileWriting::writeAll(m_file, bytes + done, hole.offset - done, &reason)
            && m_file.seek(end + hole.offset + hole.length);
        done = hole.offset + hole.length;
    }
    ok = ok && FileWriting::writeAll(m_file, bytes + done, byteCount - done, &reason);
    // A buffer that ends in a hole still makes the file that much longer.
    if (ok && done == byteCount && !holes.empty())
        ok = m_file.resize(end + byteCount);
    if (!ok && reason.isEmpty())
        reason = FileWriting::reasonOf(m_file);
    if (ok) {
        // The counter must move before writeHeader(), which reads it. If the header then fails,
        // both members go back, so the repair below uses the old size: with 1000 bytes before and
        // 400 in this append, the file is cut to 1046 bytes and the header names 1000.
        const bool appendedBefore = m_appended;
        m_dataSize += byteCount;
        m_appended = true;
        if (m_writes == HeaderWrites::EveryAppend)
            ok = writeHeader(&reason);
        if (!ok) {
            m_dataSize -= byteCount;
            m_appended = appendedBefore;
        }
    }
    if (ok)
        return true;

    // Leave the file as it was after the last complete buffer: the audio cut back to the size
    // the header names, and that header written once more.
    m_file.resize(end);
    QString ignored;
    writeHeader(&ignored);
    fail(what, reason);
    return false;
}

bool WavFile::close()
{
    // The destructor calls this again after an explicit close; the result then still tells whether
    // an earlier step failed.
    if (!m_file.isOpen())
        return !failed();
    QString reason;
    const bool ok = writeHeader(&reason);
    m_file.close();
    if (!ok)
        fail(QCoreApplication::translate("WavFile", "Cannot finish the audio file \"%1\".")
                 .arg(m_fileName),
             reason);
    return ok;
}

void WavFile::fail(const QString &what, const QString &reason)
{
    // The line break keeps the text non-empty even when reason is empty, and failed() depends on
    // that.
    m_errorText = what + QLatin1Char('\n') + reason;
    if (m_file.isOpen())
        m_file.close();
}
