/*
 * Stores each user-defined character as a numbered section of the settings store, one section per
 * slot. Reading skips slots without a code and writing packs the list from slot 1, so a read
 * followed by a write closes gaps and may renumber the characters.
 */
#include "morse/MorseDefinition.h"

#include "settings/SettingsStore.h"

namespace {

QString slotSection(int slot)
{
    return QString::fromLatin1(Setting::kMorseLetterFormat).arg(slot);
}

} // namespace

std::vector<MorseDefinition> readMorseDefinitions(const SettingsStore &store)
{
    const QString contentName = QString::fromLatin1(Setting::kContent);
    const QString displayName = QString::fromLatin1(Setting::kDisplay);
    std::vector<MorseDefinition> definitions;
    for (int slot = 1; slot <= Setting::kUserCharacterSlots; ++slot) {
        const QString section = slotSection(slot);
        QString code = store.ReadString(section, contentName, QString());
        // The code alone marks a slot as used; a display text without a code is ignored.
        if (code.isEmpty())
            continue;
        definitions.push_back({store.ReadString(section, displayName, QString()), std::move(code)});
    }
    return definitions;
}

void writeMorseDefinitions(SettingsStore &store, const std::vector<MorseDefinition> &definitions)
{
    const QString contentName = QString::fromLatin1(Setting::kContent);
    const QString displayName = QString::fromLatin1(Setting::kDisplay);
    // Up to 24 sections written or erased: one rewrite of the file for all of them.
    const SettingsStore::Batch batch(store);
    int slot = 1;
    for (const MorseDefinition &definition : definitions) {
        if (slot > Setting::kUserCharacterSlots)
            break;
        const QString section = slotSection(slot);
        store.WriteString(section, contentName, definition.code);
        store.WriteString(section, displayName, definition.display);
        ++slot;
    }
    // Continues where the loop above stopped: three definitions leave slot at 4, so 4 to 24 are
    // erased. Without this, deleted definitions would reappear at the next read.
    for (; slot <= Setting::kUserCharacterSlots; ++slot)
        store.EraseSection(slotSection(slot));
}
