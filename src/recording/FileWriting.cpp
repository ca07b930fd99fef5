#include "FileWriting.h"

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
        return QStringLiteral("The file could not be written completely (the disk may be full).");
    return text;
}

} // namespace FileWriting
