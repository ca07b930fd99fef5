#pragma once

#include <vector>

#include <QString>

#include "decoding/DecodedCharacter.h"

/// How a practice was keyed, from what the decoder read: speed, proportions and their spread,
/// a 0..100 timing score, the characters sent worst, and every mark and gap in dits for the
/// picture. Pure; any thread.
///
/// Lengths are measured in dits: each against the decoder's dit while its character was sent
/// (half of a dit and the gap after it), so a speed that drifts does not count as bad timing.
/// The timing score is
///
///     score = round(100 * max(0, 1 - 2 * D)),  D = mean of min(1, |length / ideal - 1|)
///
/// over every mark (ideal 1 for a dit, 3 for a dah) and every gap (1 between elements, 3
/// between characters, 7 between words): machine timing scores 100, elements off by 10 %
/// on average score 80, by 50 % or more 0. Slow (Farnsworth) spacing counts as gaps too long.
struct KeyingAnalysis
{
    /// Sending speed, words per minute by PARIS: what was sent in ideal units (a dit 1, a
    /// dah 3, the gaps 1, 3 and 7) over the time from the first mark to the end of the last.
    double wpm = 0.0;
    /// The speed of the characters alone (marks and the gaps within characters), by PARIS;
    /// above wpm when the gaps between characters or words are stretched.
    double characterWpm = 0.0;
    /// Mean dah length over mean dit length (3 is ideal).
    double dahDitRatio = 0.0;
    /// Mean gaps in dits (ideal 1, 3 and 7).
    double elementGapDits = 0.0;
    double characterGapDits = 0.0;
    double wordGapDits = 0.0;
    /// Spread of each, as the coefficient of variation in percent.
    double ditSpreadPercent = 0.0;
    double dahSpreadPercent = 0.0;
    double elementGapSpreadPercent = 0.0;
    double characterGapSpreadPercent = 0.0;
    double wordGapSpreadPercent = 0.0;
    /// 0..100: 100 for machine-perfect timing.
    int timingScore = 0;
    /// The characters whose timing was furthest from ideal, worst first (at most five): by
    /// the mean of the deviations above over their marks and the gaps within them, only
    /// those off by 10 % or more on average ("*" for codes that are no character).
    std::vector<QString> worstCharacters;
    /// Every mark's and gap's length in dits, in the order sent.
    std::vector<double> markDits;
    std::vector<double> gapDits;
    int characterCount = 0;

    /// The analysis of what was decoded. Pure.
    static KeyingAnalysis of(const std::vector<DecodedCharacter> &characters);
};
