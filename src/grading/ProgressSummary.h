#pragma once

#include <vector>

#include "grading/GradedSession.h"

/// How well one character was copied over a number of sessions.
struct CharacterAccuracy
{
    GradeToken token = 0;
    int sent = 0;
    int errors = 0; ///< missed or copied wrong

    /// Share copied right, in thousandths (0 when it was never sent).
    int accuracyPermille() const { return sent > 0 ? (sent - errors) * 1000 / sent : 0; }
    bool operator==(const CharacterAccuracy &) const = default;
};

/// The accuracy of every character sent in sessions (word gaps left out), ordered by token.
/// Any thread.
std::vector<CharacterAccuracy> accuracyByCharacter(const std::vector<GradedSession> &sessions);
