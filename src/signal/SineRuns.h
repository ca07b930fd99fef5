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

    using Mark = std::shared_ptr<const std::vector<std::int16_t>>;

    /// A whole mark of frames frames (more than kFallFrames) as interleaved stereo values:
    /// the run's sines under the envelope that rises by kEnvelopeStep a frame up to kPeak and
    /// falls over the last kFallFrames frames. A mark depends only on its length and the
    /// run's key, so each is made once. Any thread.
    static Mark mark(std::int32_t frames, std::int32_t frequency, std::int32_t stepEvery);

    static constexpr std::int32_t kPeak = 16000;
    static constexpr std::int32_t kEnvelopeStep = 200;
    static constexpr std::int32_t kFallFrames = 80;

    /// The sines computed from phase 0, without the table. Any thread.
    static std::vector<double> compute(std::int32_t frames, std::int32_t frequency,
                                       std::int32_t stepEvery);
};
