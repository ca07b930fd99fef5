#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/// The sines of the phases a mark passes through. Every mark starts at phase 0 and, for the
/// same frequency and chirp step, passes through the same phases whatever its length, so
/// the sines depend only on the key (frequency, stepEvery, firstRise) and are computed once
/// for the whole program, for the classic and the standard sound and the interfering
/// stations alike. A run, once made, never changes; a longer one for the same key replaces
/// it in the table and holds the same values at the start. The marks made of the runs are
/// kept beside them, each made once.
class SineRuns
{
public:
    using Run = std::shared_ptr<const std::vector<double>>;

    /// At least frames sines of the run for frequency (Hz), one hertz higher every stepEvery
    /// frames (0: a steady tone): the phase step after frame i is that of frequency +
    /// i / stepEvery hertz. Any thread.
    static Run get(std::int32_t frames, std::int32_t frequency, std::int32_t stepEvery)
    {
        return get(frames, frequency, stepEvery, stepEvery);
    }
    /// As above with the first rise after frame firstRise (0 <= firstRise <= stepEvery): the
    /// phase step after frame i is that of frequency + (i + stepEvery - firstRise) /
    /// stepEvery hertz. Standard timing rises one frame early (firstRise = stepEvery - 1).
    /// Any thread.
    static Run get(std::int32_t frames, std::int32_t frequency, std::int32_t stepEvery,
                   std::int32_t firstRise);

    using Mark = std::shared_ptr<const std::vector<std::int16_t>>;

    /// A whole mark of frames frames (more than kFallFrames) as interleaved stereo values:
    /// the run's sines under the envelope that rises by kEnvelopeStep a frame up to kPeak and
    /// falls over the last kFallFrames frames. A mark depends only on its length and the
    /// run's key, so each is made once. Any thread.
    static Mark mark(std::int32_t frames, std::int32_t frequency, std::int32_t stepEvery);

    /// What a mark of some synthesis is a function of: the synthesis (each its own kind),
    /// its length, the key of its run and up to two numbers of its envelope.
    struct MarkKey
    {
        std::int32_t kind = 0; ///< the synthesis: kClassicMark, kShapedMark, kStationMark, ...
        std::int32_t frames = 0; ///< length of the mark
        std::int32_t frequency = 0; ///< Hz at its start
        std::int32_t stepEvery = 0; ///< frames between rises of one hertz, 0 for none
        std::int32_t firstRise = 0; ///< as for get
        std::int32_t shape = 0; ///< what else the kind's envelope depends on
        std::int32_t shape2 = 0;
        // NOLINTNEXTLINE(modernize-use-nullptr): the defaulted comparison holds no pointer
        friend auto operator<=>(const MarkKey &, const MarkKey &) = default;
    };
    /// The values make builds from the sines of key's run (at least key.frames of them), or
    /// from the phases of its frames; make must depend on nothing but the key. Kinds of the
    /// synthesis in this layer.
    using MarkMaker = std::function<std::vector<std::int16_t>(const double *sinesOrPhases)>;
    /// What a maker is given: the run's sines (kept in the table), or the phases alone, for a
    /// mark whose run hardly another shares (a chirp's), which it takes its sines from with
    /// TruncatedSine.
    enum class MakeFrom
    {
        Sines,
        Phases
    };
    static constexpr std::int32_t kClassicMark = 0;
    static constexpr std::int32_t kShapedMark = 1;
    static constexpr std::int32_t kStationMark = 2;
    static constexpr std::int32_t kShapedBody = 3;
    static constexpr std::int32_t kShapedFall = 4;

    /// The mark of key, made by make the first time it is asked for and kept until the
    /// table of marks starts over past its size. Any thread.
    static Mark made(const MarkKey &key, const MarkMaker &make, MakeFrom from = MakeFrom::Sines);
    /// For a kind whose values for a longer length begin with those for a shorter one (marks
    /// are interleaved stereo, two values a frame): a mark of at least least frames, the kept
    /// one of the same key whatever its length if it is long enough, else made by make (as
    /// for made) for key.frames (least or more: callers round it up, so that it grows in
    /// steps) and kept in place of the shorter one. Any thread.
    static Mark grown(const MarkKey &key, std::int32_t least, const MarkMaker &make,
                      MakeFrom from = MakeFrom::Sines);
    /// values (of key.frames frames) as the mark of key that grown keeps, unless the one kept
    /// is at least as long; returns the one kept. Any thread.
    static Mark keptLonger(const MarkKey &key, std::vector<std::int16_t> values);

    static constexpr std::int32_t kPeak = 16000;
    static constexpr std::int32_t kEnvelopeStep = 200;
    static constexpr std::int32_t kFallFrames = 80;

    /// True when every phase of the run of frames frames for frequency and stepEvery (any
    /// firstRise) lies within [0, TruncatedSine::kWidest], as TruncatedSine's whole-array
    /// forms need. Any thread.
    static bool phasesWithinWidest(std::int32_t frames, std::int32_t frequency,
                                   std::int32_t stepEvery);

    /// The sines computed from phase 0, without the table (firstRise as for get). Any thread.
    static std::vector<double> compute(std::int32_t frames, std::int32_t frequency,
                                       std::int32_t stepEvery, std::int32_t firstRise);
};
