/*
 * Turns text into the tokens that grading compares, and tokens back into text for display. Bytes
 * and typed characters go through one shared helper, so folding and gap rules are the same for
 * both. The flag for a pending gap belongs to the caller and lasts for one text.
 */
#include "grading/GradeToken.h"

#include <QCoreApplication>

namespace {

bool isSpaceCode(unsigned code)
{
    return code <= 32;
}

// Shared by both inputs: code is 0..255, or above for a typed character outside Latin-1.
void appendCode(std::vector<GradeToken> &tokens, unsigned code, bool &gapPending)
{
    // Returns before the gap flag is touched, so a marker between two blanks does not split their
    // gap in two.
    if (code == '^')
        return;
    if (isSpaceCode(code)) {
        // A gap is only noted here and written before the next character. A run therefore gives
        // one gap, and blanks at either end give none: " a  b " becomes a, gap, b.
        gapPending = !tokens.empty();
        return;
    }
    if (gapPending) {
        tokens.push_back(GradeTokens::kGap);
        gapPending = false;
    }
    if (code > 255)
        tokens.push_back(GradeTokens::kForeign);
    else if (code >= 'A' && code <= 'Z')
        tokens.push_back(static_cast<GradeToken>(code - 'A' + 'a'));
    else if (code >= 0xC0 && code <= 0xDE && code != 0xD7) // Latin-1 capitals, not the sign ×
        tokens.push_back(static_cast<GradeToken>(code + 0x20));
    else
        tokens.push_back(static_cast<GradeToken>(code));
}

} // namespace

namespace GradeTokens {

std::vector<GradeToken> fromBytes(const QByteArray &text)
{
    std::vector<GradeToken> tokens;
    tokens.reserve(static_cast<std::size_t>(text.size()));
    bool gapPending = false;
    for (const char c : text)
        appendCode(tokens, static_cast<unsigned char>(c), gapPending);
    return tokens;
}

std::vector<GradeToken> fromText(const QString &text)
{
    std::vector<GradeToken> tokens;
    tokens.reserve(static_cast<std::size_t>(text.size()));
    bool gapPending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The high surrogate still held in c is above 255, so the pair gives a single kForeign.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character, one token
        appendCode(tokens, c.unicode(), gapPending);
    }
    return tokens;
}

QString displayName(GradeToken token)
{
    if (token == kGap)
        return QStringLiteral("word gap");
    if (token == kForeign)
        return QStringLiteral("other");
    return QString(QChar(static_cast<char16_t>(token)));
}

QString shownName(GradeToken token)
{
    if (token == kGap)
        return QCoreApplication::translate("GradeTokens", "word gap");
    if (token == kForeign)
        return QCoreApplication::translate("GradeTokens", "other");
    return displayName(token);
}

QByteArray displayBytes(GradeToken token)
{
    if (token == kGap)
        return QByteArrayLiteral("word gap");
    if (token == kForeign)
        return QByteArrayLiteral("other");
    return QByteArray(1, static_cast<char>(token));
}

} // namespace GradeTokens
