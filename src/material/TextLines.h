#pragma once

#include <QByteArray>
#include <QList>

/// Splits single-byte text into its lines. A line ends at CR LF, a lone CR or a lone LF; a
/// final line break does not make an extra empty line, so empty text has no lines. The bytes
/// of every line are kept exactly as read (bytes of 128 and above included).
/// Pure; safe from any thread.
QList<QByteArray> splitLines(const QByteArray &text);

/// True for the bytes that trimming removes: spaces and control characters (0..32 and 127).
/// Pure; safe from any thread.
constexpr bool isTrimmedByte(unsigned char c)
{
    return c <= 32 || c == 127;
}

/// The entry without its leading and trailing spaces and control characters.
/// Pure; safe from any thread.
QByteArray trimEntry(const QByteArray &entry);
