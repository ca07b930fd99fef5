/*
 * Walks the master list from position 1 and copies each character's text, code and mask state into
 * entries that hold their own strings.
 */
#include "session/LessonStripEntries.h"

#include <algorithm>

#include "morse/CharacterList.h"
#include "session/LessonMasks.h"

std::vector<LessonStripEntry> lessonStripEntries(const CharacterList &list, int lessonSize,
                                                 const LessonMasks &masks)
{
    const int last = std::min(lessonSize, list.maxLessonSize());
    std::vector<LessonStripEntry> entries;
    // last can be zero or negative; without the clamp the cast would turn -1 into an enormous
    // reserve, while the loop below simply runs zero times.
    entries.reserve(static_cast<std::size_t>(std::max(last, 0)));
    for (int position = 1; position <= last; ++position) {
        const MorseCharacter &record = list.at(position);
        LessonStripEntry entry;
        entry.position = position;
        entry.display = QString::fromLatin1(record.display.data(),
                                            static_cast<qsizetype>(record.display.size()));
        entry.code
            = QString::fromLatin1(record.code.data(), static_cast<qsizetype>(record.code.size()));
        entry.enabled = masks.enables(position);
        entry.newest = position == last;
        entries.push_back(entry);
    }
    return entries;
}
