/*
 * Converts file bytes to text and on to the single-byte form that practice lists use. decodeText()
 * tries a UTF-8 sequence at each non-ASCII byte and falls back to Latin-1 for that one byte, so
 * decoding cannot fail. toPracticeBytes() then narrows each character to one byte, with a
 * placeholder for those that do not fit.
 */
#include "material/TextEncoding.h"

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence at data[i] and its code point, or 0 when the byte
// there does not begin one (overlong forms, surrogates and values above U+10FFFF included).
int utf8Sequence(const unsigned char *data, qsizetype size, qsizetype i, char32_t &code)
{
    const unsigned char lead = data[i];
    int length = 0;
    char32_t minimum = 0;
    // Leads 0xC0 and 0xC1 could only begin overlong forms and those above 0xF4 only values past
    // U+10FFFF, so they are refused here. For 0xC3 0xA9 the lead gives 3, and the loop below makes
    // it (3 << 6) | 0x29 = 0xE9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // Keeps the loop below from reading past the end when the text stops in the middle of a
    // sequence.
    if (size - i < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        const unsigned char next = data[i + k];
        if (!isContinuation(next))
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // The lead byte alone does not settle this: 0xE0 0x80 0x80 passes the loop with code 0, below
    // its minimum of 0x800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString text;
    text.reserve(size);
    qsizetype i = 0;
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        i = 3;
    while (i < size) {
        const unsigned char c = data[i];
        if (c < 0x80) {
            text.append(QChar(c));
            ++i;
            continue;
        }
        char32_t code = 0;
        const int length = utf8Sequence(data, size, i, code);
        // Only one byte is consumed, so the bytes after a broken lead are examined afresh and an
        // ASCII letter among them survives.
        if (length == 0) {
            text.append(QChar(c)); // not UTF-8: the Latin-1 character of the byte
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(code)) {
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
        } else {
            text.append(QChar(static_cast<char16_t>(code))); // a later U+FEFF stays a character
        }
        i += length;
    }
    return text;
}

QByteArray toPracticeBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Skipping the low half makes a surrogate pair yield one placeholder instead of two; the
        // high half in c is already above 0xFF.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character beyond U+FFFF
        const char16_t code = c.unicode();
        bytes.append(code <= 0xFF ? static_cast<char>(code) : kUnheldCharacter);
    }
    return bytes;
}

QByteArray practiceBytesOfFile(const QByteArray &bytes)
{
    return toPracticeBytes(decodeText(bytes));
}
