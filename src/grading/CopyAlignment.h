#pragma once

#include <vector>

#include "grading/GradeToken.h"

/// One step of the alignment of a copy with what was sent.
struct AlignmentStep
{
    enum class Kind
    {
        Correct, ///< the sent token was copied as it was
        Wrong, ///< the sent token was copied as another one
        Missed, ///< the sent token is not in the copy
        Extra, ///< the copy holds a token that was not sent
    };
    Kind kind = Kind::Correct;
    /// The sent token; -1 for Extra.
    GradeToken sent = -1;
    /// The copied token; -1 for Missed.
    GradeToken copied = -1;

    bool operator==(const AlignmentStep &) const = default;
};

/// The edit-distance alignment of copy with sent: the cheapest substitutions, omissions and
/// insertions that turn sent into copy, in sent order. Each one of a character costs 1; a word
/// gap only separates, so leaving one out or adding one costs nothing, and a gap is never
/// aligned with a character. The cost is thus the edit distance of the characters alone.
/// Among equally cheap alignments (all with the same counts and score) it takes the one that
/// keeps groups with groups and wrong characters beside the right ones around them: word gaps
/// paired with word gaps, missed and extra characters at the start or end of the copy rather
/// than between copied ones, and whole groups missed or added rather than parts of two (see
/// AlignmentParts); the result is the same on every run (the same as alignCopyCellByCell()).
/// Uses memory linear in the lengths (long texts are split in halves) and time about the length
/// times the cost over 64 (64 table rows at a time, only near the diagonal), so a close copy is
/// aligned in near-linear time. Any thread.
std::vector<AlignmentStep> alignCopy(const std::vector<GradeToken> &sent,
                                     const std::vector<GradeToken> &copy);
