#pragma once

#include <QFile>
#include <QString>

/// Small helpers the recording writers share for unbuffered files whose write errors must be
/// seen at once.
namespace FileWriting {

/// Writes all bytes, retrying after a short write so that the system's reason for the failure
/// is known. Returns false on failure with the reason in *reason. Main thread only.
bool writeAll(QFile &file, const char *data, qint64 bytes, QString *reason);

/// The reason a file could not be opened or written, as the user should read it.
QString reasonOf(const QFile &file);

/// Saves the copy text at path as a recording's text file: single bytes (the copy display
/// shows them as Latin-1), every line ended. Returns false with the reason in *reason.
/// Main thread only.
bool writeCopyText(const QString &path, const QString &copyText, QString *reason);

/// The same into a file already open for writing (text mode). Main thread only.
bool writeCopyText(QFile &file, const QString &copyText, QString *reason);

} // namespace FileWriting
