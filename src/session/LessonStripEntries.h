#pragma once

#include <vector>

#include <QString>

class CharacterList;
struct LessonMasks;

/// One character of the lesson as the main window's lesson strip shows it.
struct LessonStripEntry
{
    /// Master-list (and lesson) position, 1-based.
    int position = 0;
    /// The display text, as the copy display shows it.
    QString display;
    /// Dots and dashes in sending order.
    QString code;
    /// The position's mask bit is set (the setup dialog has not switched it off).
    bool enabled = true;
    /// The last position of the lesson: the character added most recently.
    bool newest = false;
};

/// The characters of a lesson of lessonSize in learning order: positions 1..lessonSize of
/// the master list (user-defined characters included), cut at the list's largest lesson size,
/// each marked enabled by masks; the last one is the newest. Empty while the list is not built.
/// Main thread only.
std::vector<LessonStripEntry> lessonStripEntries(const CharacterList &list, int lessonSize,
                                                 const LessonMasks &masks);
