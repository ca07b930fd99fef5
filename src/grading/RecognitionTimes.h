#pragma once

#include <vector>

#include "grading/GradeToken.h"
#include "session/TypedCopy.h"

/// How quickly one character was typed after its sound had ended, summed over a session.
struct RecognitionTally
{
    GradeToken token = 0;
    /// Characters copied right whose time is counted.
    int count = 0;
    /// Sum of their recognition times, milliseconds.
    qint64 totalMs = 0;

    /// The mean recognition time in milliseconds; 0 when nothing was counted.
    int meanMs() const { return count > 0 ? static_cast<int>(totalMs / count) : 0; }
    bool operator==(const RecognitionTally &) const = default;
};

/// The recognition times of a copy typed while listening. The sent characters (from the ends
/// of their sounds) and the typed ones are aligned as grading aligns them; every character
/// copied right counts the time from the end of its sound to its keystroke (0 when it was
/// typed while it sounded). Characters that began to sound after the last keystroke are left
/// out of the alignment, and a keystroke from before its character began to sound is not
/// counted. Ordered by token; word gaps are left out. Any thread.
std::vector<RecognitionTally> measureRecognition(const std::vector<SoundEnd> &sent,
                                                 const TypedCopy &typed);
