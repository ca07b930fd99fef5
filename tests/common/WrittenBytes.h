#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

/// The bytes this process has handed to write calls since the object was made, as the system
/// counts them ("wchar" of /proc/self/io). Counts every file, so a test measures only around
/// what it does itself. Linux only: available() says whether the count exists.
class WrittenBytes
{
public:
    WrittenBytes()
        : m_start(current())
    { }

    static bool available() { return current() >= 0; }

    qint64 sinceStart() const { return current() - m_start; }

private:
    static qint64 current()
    {
        QFile io(QStringLiteral("/proc/self/io"));
        if (!io.open(QIODevice::ReadOnly))
            return -1;
        // The file shows a size of zero: read it to its end rather than by its size.
        const QList<QByteArray> lines = io.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith("wchar:"))
                return line.mid(6).trimmed().toLongLong();
        }
        return -1;
    }

    qint64 m_start;
};
