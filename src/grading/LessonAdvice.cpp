/*
 * Decides from score and lesson size whether a next character is offered, and fetches its display
 * text from the character list.
 */
#include "grading/LessonAdvice.h"

#include "morse/CharacterList.h"

bool offersNextCharacter(const GradeCounts &counts, int lessonSize, int maxLessonSize)
{
    return counts.passes() && lessonSize < maxLessonSize;
}

QString nextCharacterText(const CharacterList &list, int lessonSize)
{
    const int position = lessonSize + 1;
    // Checked before the list is read, so at() gets a position from 1 to the maximum.
    if (lessonSize < 0 || position > list.maxLessonSize())
        return QString();
    const std::string &display = list.at(position).display;
    return QString::fromLatin1(display.data(), static_cast<qsizetype>(display.size())).toUpper();
}
