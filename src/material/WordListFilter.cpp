#include "material/WordListFilter.h"

#include <QChar>
#include <QSet>
#include <QString>

#include "material/RandomCut.h"
#include "material/TextLines.h"

unsigned char wordFilterLetter(unsigned char c)
{
    if (c < 0xC0)
        return c;
    // An accented letter counts as its base letter: a list of German words keeps its words
    // beginning with Ä, Ö or Ü while A, O and U are allowed.
    const QString parts = QChar(c).decomposition();
    if (!parts.isEmpty() && parts.front().unicode() < 128 && parts.front().isLetter())
        return static_cast<unsigned char>(parts.front().unicode());
    return c;
}

bool passesWordFilter(const QByteArray &entry, const WordListSettings &settings)
{
    if (entry.isEmpty())
        return false;
    const int bit = wordFilterBit(wordFilterLetter(static_cast<unsigned char>(entry.front())));
    const auto mask = static_cast<std::uint32_t>(settings.wordFilter);
    if (((mask >> bit) & 1u) == 0)
        return false;
    return entry.size() <= settings.maxWordLength;
}

std::optional<qsizetype> commonWordsLimit(std::int32_t commonWordsSize)
{
    switch (commonWordsSize) {
    case 1:
        return 500;
    case 2:
        return 250;
    case 3:
        return 100;
    default:
        return std::nullopt;
    }
}

QList<QByteArray> wordListEntries(const QByteArray &text, const WordListSettings &settings,
                                  const RandomDraws &random)
{
    const QList<QByteArray> lines = splitLines(text);
    QSet<QByteArray> seen;
    seen.reserve(lines.size());
    QList<QByteArray> entries;
    entries.reserve(lines.size());
    for (const QByteArray &line : lines) {
        // Folded as Latin-1 text, so "Über" and "über" are one word too.
        const QByteArray key = QString::fromLatin1(line).toLower().toLatin1();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        QByteArray entry = trimEntry(line);
        if (passesWordFilter(entry, settings))
            entries.append(std::move(entry));
    }
    if (const auto limit = commonWordsLimit(settings.commonWordsSize))
        cutToRandomSample(entries, *limit, random);
    return entries;
}
