#pragma once

#include <optional>
#include <vector>

#include "grading/GradedSession.h"

/// How many of the latest sessions the recent figures and the weak-character weights look at.
inline constexpr int kRecentSessionCount = 10;

/// The substitutions of all sessions summed: which character was taken for which, most
/// frequent first (ties: sent, then copied token). Any thread.
std::vector<Confusion> confusionTotals(const std::vector<GradedSession> &sessions);

/// One character over the latest sessions: how often it was sent and copied wrong, and how
/// quickly it was typed when it was copied while listening.
struct RecentCharacter
{
    GradeToken token = 0;
    qint64 sent = 0;
    qint64 errors = 0;
    /// Characters with a recognition time, and the sum of those times in milliseconds.
    qint64 timed = 0;
    qint64 totalMs = 0;

    /// Share sent and not copied right, thousandths 0..1000; 0 when never sent.
    int errorPermille() const;
    /// Share copied right, thousandths; 0 when never sent.
    int accuracyPermille() const { return sent > 0 ? 1000 - errorPermille() : 0; }
    /// Mean recognition time in milliseconds; none when nothing was timed.
    std::optional<int> meanRecognitionMs() const;
    bool operator==(const RecentCharacter &) const = default;
};

/// Every character sent or timed in the last count sessions of sessions (oldest first, as
/// the record gives them), word gaps left out, ordered by token. Any thread.
std::vector<RecentCharacter> recentCharacters(const std::vector<GradedSession> &sessions,
                                              int count = kRecentSessionCount);
