#pragma once

#include <QString>

#include "grading/CopyGrade.h"

class CharacterList;

/// Whether to offer the next character of the learning order after a graded copy: the copy
/// scores 90 percent or more and the lesson (lessonSize characters) does not yet hold all
/// maxLessonSize characters. Any thread.
bool offersNextCharacter(const GradeCounts &counts, int lessonSize, int maxLessonSize);

/// The display text of the character a lesson of lessonSize would take on next (master
/// position lessonSize + 1), upper case as the setup dialog shows it; empty when the lesson
/// already holds every character. Main thread only (reads the master list).
QString nextCharacterText(const CharacterList &list, int lessonSize);
