#include "recording/FileWriting.h"

#include <QCoreApplication>

namespace FileWriting {

bool writeAll(QFile &file, const char *data, qint64 bytes, QString *reason)
{
    qint64 done = 0;
    while (done < bytes) {
        const qint64 written = file.write(data + done, bytes - done);
        if (written <= 0) {
            if (reason)
                *reason = reasonOf(file);
            return false;
        }
        done += written;
    }
    return true;
}

QString reasonOf(const QFile &file)
{
    const QString text = file.errorString();
    // After a short write without a system error Qt's text is only "Unknown error".
    if (file.error() == QFileDevice::NoError || text.isEmpty())
        return QCoreApplication::translate(
            "FileWriting", "The file could not be written completely (the disk may be full).");
    return text;
}

bool writeCopyText(const QString &path, const QString &copyText, QString *reason)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        if (reason)
            *reason = reasonOf(file);
        return false;
    }
    return writeCopyText(file, copyText, reason);
}

bool writeCopyText(QFile &file, const QString &copyText, QString *reason)
{
    // Saved line by line, each line ended, as a list of lines is saved; in UTF-8, so the
    // accented letters of the learner's own characters read back as they were shown.
    QByteArray bytes = copyText.toUtf8();
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes.append('\n');
    bool ok = writeAll(file, bytes.constData(), bytes.size(), reason);
    if (ok && !file.flush()) {
        ok = false;
        if (reason)
            *reason = reasonOf(file);
    }
    file.close();
    return ok;
}

} // namespace FileWriting
