#pragma once

#include <cstdint>
#include <vector>

#include <QString>

#include "grading/PracticeResult.h"
#include "session/TypedCopy.h"

/// What a proficiency test asks of the copy.
enum class SolidCopyRule
{
    /// Any 60 consecutive seconds of the sending copied without an error.
    OneMinuteSolid,
    /// Any 180 consecutive seconds of the sending copied with fewer than 5 errors.
    ThreeMinutesFewErrors,
};

/// The verdict on a copy of a test's sending.
struct SolidCopyJudgement
{
    bool passed = false;
    /// The longest run of the sending copied without an error, milliseconds of the sound
    /// clock: from the start of its first character's sound to the end of its last's.
    std::int64_t longestSolidMs = 0;
    /// The errors of the whole copy: characters copied wrong or missed, and characters typed
    /// that were not sent (word gaps left out or added are none).
    int errors = 0;

    bool operator==(const SolidCopyJudgement &) const = default;
};

namespace SolidCopy {
inline constexpr std::int64_t kOneMinuteMs = 60000;
inline constexpr std::int64_t kThreeMinutesMs = 180000;
/// The three-minute rule passes with fewer errors than this in its span.
inline constexpr int kThreeMinuteErrorLimit = 5;
/// The fixed record name of a test in the progress record; never change it.
inline constexpr const char *kRecordName = "proficiency test";
} // namespace SolidCopy

/// Judges typed, the copy of a sending, against the sent characters and the times their
/// sounds ended (the engine's sound ends). The copy is aligned with what was sent as grading
/// aligns it, so every sent character is copied right, wrong or missed, and a character typed
/// that was not sent is an error between two sent ones. A character's sound starts where the
/// buffer before it ended (the first one's is taken to start where it ends: a run is never
/// longer than what was heard). Passed under OneMinuteSolid when the longest error-free run
/// lasts at least a minute; under ThreeMinutesFewErrors when some run of sent characters
/// that lasts at least three minutes holds fewer than kThreeMinuteErrorLimit errors. Pure.
SolidCopyJudgement judgeSolidCopy(const std::vector<SoundEnd> &sent, const QString &typed,
                                  SolidCopyRule rule);

/// The learner's best complete test at each speed among results (only complete proficiency
/// tests count): the longest solid run, the earliest test that reached it; slowest speed
/// first. Pure.
std::vector<PracticeResult> proficiencyBestsBySpeed(const std::vector<PracticeResult> &results);
