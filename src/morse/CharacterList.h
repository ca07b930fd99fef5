#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "morse/MorseCharacter.h"
#include "settings/SettingKeys.h"

class SettingsStore;

/// The master character list: position 0 the word gap, 1..40 the built-in characters of the
/// chosen learning order, then the user-defined characters in slot order (at most 24).
/// Every other part of the program names a character by its position here. Main thread only.
class CharacterList
{
public:
    static constexpr int kMaxUserCharacters = 24;
    static constexpr int kMaxSize = 41 + kMaxUserCharacters; // 65
    // The lesson-size setting offers every lesson up to all characters but the word gap.
    static_assert(Setting::Letters.high == kMaxSize - 1);
    static_assert(kMaxUserCharacters == Setting::kUserCharacterSlots);

    /// Empties and refills the list from the chosen order and the user-defined characters
    /// in the store, then tells the listener (the windows take up the new size there).
    void buildCharacterList(bool useMfj, const SettingsStore &store);

    /// Number of entries, word gap included (41..65 once built, 0 before).
    int size() const { return static_cast<int>(m_entries.size()); }
    /// The largest lesson size: size() - 1.
    int maxLessonSize() const { return size() > 0 ? size() - 1 : 0; }
    /// The record at a position; position must lie in 0..size()-1.
    const MorseCharacter &at(int position) const { return m_entries.at(position); }
    bool useMfj() const { return m_useMfj; }

    /// Position of the first user-defined character (41 onwards) whose display text begins
    /// with c; none if there is none. Empty display texts never match. For a byte of 128 and
    /// above (a Latin-1 letter) a display text beginning with the same letter in the other
    /// case is found when none begins with c itself.
    std::optional<int> FindUserCharacter(char c) const;

    /// 1 to 8 characters, each the first character of the display text of a random entry
    /// (position 0 gives a space, and so does an empty display text). randomBelow(n) draws
    /// 0..n-1; the session passes its generator's below. Empty if the list is.
    std::string
    RandomCharacterText(const std::function<std::int32_t(std::int32_t)> &randomBelow) const;

    /// Called after every build with the list; the setup dialog relabels its check boxes and
    /// the main window sets the lesson-size maximum and shows or hides the practice commands.
    void setBuiltListener(std::function<void(const CharacterList &)> listener)
    {
        m_builtListener = std::move(listener);
    }

private:
    std::vector<MorseCharacter> m_entries; // copies: built-in records are small constants
    bool m_useMfj = false;
    std::function<void(const CharacterList &)> m_builtListener;
};

/// The stored user-defined characters, slots 1..24 in order, unused slots (empty "Content")
/// skipped; display and code cut to their first 10 bytes.
std::vector<MorseCharacter> readUserCharacters(const SettingsStore &store);
