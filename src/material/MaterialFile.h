#pragma once

#include <QByteArray>
#include <QString>

/// Largest material file the trainer loads. Larger files would take several times their size
/// in memory as a practice list; they are refused with a message instead.
inline constexpr qint64 kMaxMaterialFileBytes = 256LL * 1024 * 1024;

/// The outcome of reading a practice-material file.
struct MaterialFileRead
{
    enum class Status
    {
        Read, // bytes holds the whole file
        Missing, // no file at the path (a folder does not count as a file)
        Unreadable, // the file exists but could not be read; message says why
    };
    Status status = Status::Missing;
    QByteArray bytes;
    QString message;
};

/// True when a regular file (or a link to one) exists at path.
/// Main thread only (touches the file system).
bool isExistingFile(const QString &path);

/// Reads the whole file as bytes, unchanged. Only a regular file of at most maxBytes is read
/// (so a device, a FIFO or a huge file is refused, never waited for or held in memory);
/// message names the file and the reason. Main thread only (blocking file read).
MaterialFileRead readMaterialFile(const QString &path, qint64 maxBytes = kMaxMaterialFileBytes);
