/*
 * Splits text into lines at any common line ending and trims single entries, working on bytes
 * without regard to encoding.
 */
#include "material/TextLines.h"

QList<QByteArray> splitLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    const qsizetype size = text.size();
    const char *data = text.constData();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < size) {
        const char c = data[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.append(QByteArray(data + start, i - start));
        // CR LF is consumed as one break; otherwise "a\r\nb" would gain an empty line between "a"
        // and "b".
        if (c == '\r' && i + 1 < size && data[i + 1] == '\n')
            ++i;
        ++i;
        start = i;
    }
    // After a final break start equals size, so "a\n" gives one line while "a\n\n" gives two.
    if (start < size)
        lines.append(QByteArray(data + start, size - start));
    return lines;
}

QByteArray trimEntry(const QByteArray &entry)
{
    qsizetype first = 0;
    qsizetype last = entry.size();
    while (first < last && isTrimmedByte(static_cast<unsigned char>(entry[first])))
        ++first;
    while (last > first && isTrimmedByte(static_cast<unsigned char>(entry[last - 1])))
        --last;
    if (first == 0 && last == entry.size())
        return entry;
    return entry.mid(first, last - first);
}
