#pragma once

#include <algorithm>
#include <vector>

#include "grading/GradedSession.h"
#include <QtGlobal>

/// How well one character was copied over a number of sessions.
struct CharacterAccuracy
{
    GradeToken token = 0;
    // Sums over every session, so wider than one session's counts.
    qint64 sent = 0;
    qint64 errors = 0; ///< missed or copied wrong

    /// Share copied right, in thousandths, 0..1000 (0 when it was never sent).
    int accuracyPermille() const
    {
        return sent > 0 ? static_cast<int>(std::clamp<qint64>(sent - errors, 0, sent) * 1000 / sent)
                        : 0;
    }
    bool operator==(const CharacterAccuracy &) const = default;
};

/// The accuracy of every character sent in sessions (word gaps left out), ordered by token.
/// Any thread.
std::vector<CharacterAccuracy> accuracyByCharacter(const std::vector<GradedSession> &sessions);
