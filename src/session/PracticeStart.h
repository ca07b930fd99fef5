#pragma once

#include <optional>

#include <QByteArray>
#include <QList>

#include "session/PracticeKind.h"

/// What starts a session: random groups from the lesson, or practice material with its
/// practice list and the session-mode flags to set before the session begins. Random-group
/// mode is switched off for practice material.
struct PracticeStart
{
    using Kind = PracticeKindId;
    Kind kind = Kind::Words;
    /// One entry per kept line, in the order the text feed indexes them (practice material).
    QList<QByteArray> entries;
    /// New value of the words flag; empty: on for a word list (the kind's material), else off.
    std::optional<bool> wordsFlag;
    /// New value of the QSO flag (end after one entry); empty: the kind's endsAfterOneEntry.
    std::optional<bool> qsoFlag;
    /// True: the first request chooses a random entry (no entry chosen yet). False: the
    /// feed starts before the first character of entry 0 and walks the lines in order.
    bool randomEntry = true;

    /// Random groups, as the Start command plays them.
    static PracticeStart randomGroups()
    {
        PracticeStart start;
        start.kind = Kind::RandomGroups;
        return start;
    }
};
