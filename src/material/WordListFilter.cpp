#include "material/WordListFilter.h"

#include <QSet>

#include "material/RandomCut.h"
#include "material/TextLines.h"

bool passesWordFilter(const QByteArray &entry, const WordListSettings &settings)
{
    if (entry.isEmpty())
        return false;
    const int bit = wordFilterBit(static_cast<unsigned char>(entry.front()));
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

QList<QByteArray> wordListEntries(const QByteArray &text, const WordListSettings &settings)
{
    const QList<QByteArray> lines = splitLines(text);
    QSet<QByteArray> seen;
    seen.reserve(lines.size());
    QList<QByteArray> entries;
    entries.reserve(lines.size());
    for (const QByteArray &line : lines) {
        // QByteArray::toLower folds ASCII letters only, so bytes of 128 and above compare
        // as they are.
        const QByteArray key = line.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        QByteArray entry = trimEntry(line);
        if (passesWordFilter(entry, settings))
            entries.append(std::move(entry));
    }
    if (const auto limit = commonWordsLimit(settings.commonWordsSize))
        cutToRandomSample(entries, *limit);
    return entries;
}
