/*
 * Builds the drawable list as plain indices into the master list, so at() resolves an entry
 * through two lookups.
 */
#include "session/ActiveLessonSet.h"

#include "morse/CharacterList.h"
#include "session/LessonMasks.h"

void ActiveLessonSet::buildActiveLessonSet(const CharacterList &list, int lessonSize,
                                           const SettingsStore &store)
{
    const LessonMasks masks = LessonMasks::read(store);
    m_positions.clear();
    m_list = &list;
    if (list.size() == 0)
        return; // nothing to refer to before the master list is built
    m_positions.push_back(0);
    const int maximum = list.maxLessonSize();
    for (int i = 0; i < lessonSize; ++i) {
        // The index i is zero-based, so with a maximum of 3 and a lesson size of 5 positions 1 to
        // 3 are considered.
        if (i >= maximum)
            continue;
        if (masks.enables(i + 1))
            m_positions.push_back(i + 1);
    }
}

const MorseCharacter &ActiveLessonSet::at(int index) const
{
    return m_list->at(m_positions.at(index));
}
