#pragma once

#include <cstdint>
#include <memory>
#include <vector>

/// The sines of the phases a mark passes through. Every mark starts at phase 0 and, for the
/// same frequency and chirp step, passes through the same phases whatever its length, so
/// the sines depend only on the key (frequency, stepEvery) and are computed once for the
/// whole program. A run, once made, never changes; a longer one for the same key replaces
/// it in the table and holds the same values at the start.
class SineRuns
{
public:
    using Run = std::shared_ptr<const std::vector<double>>;

    /// At least frames sines of the run for frequency (Hz), one hertz higher every stepEvery
    /// frames (0: a steady tone). Any thread.
    static Run get(std::int32_t frames, std::int32_t frequency, std::int32_t stepEvery);

    /// The sines computed from phase 0, without the table. Any thread.
    static std::vector<double> compute(std::int32_t frames, std::int32_t frequency,
                                       std::int32_t stepEvery);
};
