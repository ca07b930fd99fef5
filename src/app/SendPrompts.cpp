/*
 * Makes the text of one prompt by random draws from the lesson's characters, a word list, a QSO
 * file or the callsign generator. next() picks the source and turns an empty one into an empty
 * prompt before any draw, because the helpers draw an index below the list's size. The draws are
 * independent, so characters and words can repeat.
 */
#include "app/SendPrompts.h"

#include "material/CallsignGenerator.h"
#include "material/CallsignTable.h"
#include "util/RandomGenerator.h"

namespace {

// The words of entries (blank-separated, in capitals), empty ones left out.
QStringList wordsOf(const QByteArray &entry)
{
    return QString::fromLatin1(entry).toUpper().simplified().split(u' ', Qt::SkipEmptyParts);
}

QString randomWords(const QList<QByteArray> &words, int count, RandomGenerator &random)
{
    QStringList picked;
    // Blank entries use up a draw, so the limit ends the loop on a list full of them: for 3 words
    // at most 12 draws. The result may then hold fewer words, or none. An entry of several words
    // counts as one.
    for (int attempt = 0; picked.size() < count && attempt < 4 * count; ++attempt) {
        const QStringList entry
            = wordsOf(words.at(random.below(static_cast<std::int32_t>(words.size()))));
        if (!entry.isEmpty())
            picked << entry.join(u' ');
    }
    return picked.join(u' ');
}

QString qsoLine(const QList<QByteArray> &entries, RandomGenerator &random)
{
    // An entry is a whole QSO: its first words make a line that fits one prompt.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QStringList words
            = wordsOf(entries.at(random.below(static_cast<std::int32_t>(entries.size()))));
        // Entries shorter than kQsoLineWords are used whole, as mid() stops at the end.
        if (!words.isEmpty())
            return words.mid(0, SendPrompts::kQsoLineWords).join(u' ');
    }
    return {};
}

} // namespace

QString SendPrompts::lessonGroups(const QStringList &characters, int count, int length,
                                  RandomGenerator &random)
{
    if (characters.isEmpty())
        return {};
    QStringList groups;
    for (int g = 0; g < count; ++g) {
        QString group;
        for (int i = 0; i < length; ++i)
            group += characters.at(random.below(static_cast<std::int32_t>(characters.size())));
        groups << group.toUpper();
    }
    return groups.join(u' ');
}

QString SendPrompts::callsign(RandomGenerator &random)
{
    const CallsignTable table = CallsignTable::shipped();
    return CallsignGenerator(table, random).next();
}

QString SendPrompts::next(PromptMaterial material, const PromptSources &sources,
                          RandomGenerator &random)
{
    switch (material) {
    case PromptMaterial::LessonGroups:
        return lessonGroups(sources.lessonCharacters, kGroupsPerPrompt, kGroupLength, random);
    case PromptMaterial::Words:
        return sources.words.isEmpty() ? QString()
                                       : randomWords(sources.words, kWordsPerPrompt, random);
    case PromptMaterial::Callsigns:
        return callsign(random);
    case PromptMaterial::QsoLine:
        return sources.qsoEntries.isEmpty() ? QString() : qsoLine(sources.qsoEntries, random);
    }
    return {};
}
