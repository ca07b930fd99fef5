#pragma once

#include <vector>

#include "morse/MorseCharacter.h"

class CharacterList;
class SettingsStore;

/// The list every random-group session draws from: entry 0 the word gap, then in increasing
/// master position every enabled position among the first N of the lesson. It refers to
/// entries of the master list and owns no records. Main thread only.
class ActiveLessonSet
{
public:
    /// Empties and refills the set from the master list, the lesson size and the masks read
    /// afresh from the store. Positions from the list's largest lesson size on are skipped.
    void buildActiveLessonSet(const CharacterList &list, int lessonSize,
                              const SettingsStore &store);

    /// Number of entries, the word gap included; 0 before the first build.
    int size() const { return static_cast<int>(m_positions.size()); }
    /// Built at least once from a built master list (it then always holds the word gap).
    bool exists() const { return !m_positions.empty(); }
    /// Holds a character besides the word gap, so a session may draw from it.
    bool hasCharacters() const { return size() >= 2; }
    /// Master-list position of entry index (0..size()-1).
    int masterPosition(int index) const { return m_positions.at(index); }
    /// The master-list record of entry index (0..size()-1), looked up in the list the set
    /// was built from; that list must still exist.
    const MorseCharacter &at(int index) const;

private:
    const CharacterList *m_list = nullptr;
    std::vector<int> m_positions;
};
