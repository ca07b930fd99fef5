#include "morse/CharacterList.h"

#include <algorithm>

#include <QString>

#include "morse/LearningOrder.h"
#include "morse/MorseDefinition.h"
#include "settings/SettingsStore.h"

namespace {

constexpr std::size_t kMaxTextBytes = 10;

std::string firstBytes(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    return std::string(
        bytes.constData(),
        std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), kMaxTextBytes));
}

char16_t latin1Lower(char c)
{
    return QChar(static_cast<char16_t>(static_cast<unsigned char>(c))).toLower().unicode();
}

} // namespace

std::vector<MorseCharacter> readUserCharacters(const SettingsStore &store)
{
    std::vector<MorseCharacter> characters;
    for (const MorseDefinition &definition : readMorseDefinitions(store))
        characters.push_back({firstBytes(definition.display), firstBytes(definition.code)});
    return characters;
}

void CharacterList::buildCharacterList(bool useMfj, const SettingsStore &store)
{
    m_useMfj = useMfj;
    m_entries.clear();
    const auto &order = LearningOrder::table(useMfj);
    m_entries.assign(order.begin(), order.end());
    for (MorseCharacter &character : readUserCharacters(store))
        m_entries.push_back(std::move(character));
    if (m_builtListener)
        m_builtListener(*this);
}

std::optional<int> CharacterList::FindUserCharacter(char c) const
{
    for (int position = LearningOrder::kBuiltInCount; position < size(); ++position) {
        const std::string &display = m_entries[position].display;
        if (!display.empty() && display.front() == c)
            return position;
    }
    if (static_cast<unsigned char>(c) < 128)
        return std::nullopt;
    // An accented letter in the other case: "É" in a text sends the learner's "é", as "A"
    // sends the built-in "a".
    const char16_t folded = latin1Lower(c);
    for (int position = LearningOrder::kBuiltInCount; position < size(); ++position) {
        const std::string &display = m_entries[position].display;
        if (!display.empty() && latin1Lower(display.front()) == folded)
            return position;
    }
    return std::nullopt;
}

std::string CharacterList::RandomCharacterText(
    const std::function<std::int32_t(std::int32_t)> &randomBelow) const
{
    std::string text;
    if (m_entries.empty())
        return text;
    const std::int32_t count = randomBelow(8) + 1;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t position = randomBelow(size());
        // A guard against a draw function that strays outside 0..n-1.
        const MorseCharacter &entry = m_entries.at(static_cast<std::size_t>(position));
        // An empty display text has no first character; a space sounds the same to the
        // interfering sender as the character it would otherwise get.
        text.push_back(entry.display.empty() ? ' ' : entry.display.front());
    }
    return text;
}
