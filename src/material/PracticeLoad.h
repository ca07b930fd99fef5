#pragma once

#include <QString>

#include "session/PracticeStart.h"

/// The result of loading practice material. Whatever the status, the engine replaces its
/// practice list with start.entries (empty unless Ready): the previous list is always
/// discarded.
struct PracticeLoad
{
    enum class Status
    {
        /// Start the session with start.
        Ready,
        /// Word list or QSO file: no file at the path. Nothing happens and no message is
        /// shown; only the focus moves to the copy display.
        NoFile,
        /// Word list or QSO file: nothing left to play (every line filtered out, or no
        /// lines). Every lesson character is still enabled (the masks written), but no
        /// session starts and no message is shown.
        Empty,
        /// The file exists but could not be read. Show message; no session starts (a
        /// text-file start puts the controls it switched back to idle).
        Unreadable,
    };
    Status status = Status::NoFile;
    PracticeStart start;
    /// Text for the message box when Unreadable; empty otherwise.
    QString message;

    /// Whether every lesson character is enabled (the masks written and the active lesson set
    /// rebuilt) for this load: a kind that plays with the whole lesson, once its file is read.
    bool enablesLessonCharacters() const
    {
        return practiceKind(start.kind).wholeLesson
            && (status == Status::Ready || status == Status::Empty);
    }
};
