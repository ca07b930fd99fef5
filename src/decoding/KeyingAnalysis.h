#pragma once

#include <vector>

#include <QString>

#include "decoding/DecodedCharacter.h"

/// How a practice was keyed, from what the decoder read: speed, proportions and their spread,
/// a 0..100 timing score, the characters sent worst, and every mark and gap in dits for the
/// picture. Pure; any thread.
struct KeyingAnalysis
{
    /// Sending speed, words per minute by PARIS.
    double wpm = 0.0;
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
    /// The characters whose timing was furthest from ideal, worst first (at most five).
    std::vector<QString> worstCharacters;
    /// Every mark's and gap's length in dits, in the order sent.
    std::vector<double> markDits;
    std::vector<double> gapDits;
    int characterCount = 0;

    /// The analysis of what was decoded. Pure.
    static KeyingAnalysis of(const std::vector<DecodedCharacter> &characters);
};
