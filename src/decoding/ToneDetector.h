#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "decoding/KeyTransition.h"

/// Turns received audio (a rig's or an oscillator's tone, a WAV file) into a key timeline: it
/// finds the strongest pitch, follows the tone's level against an adaptive threshold and
/// debounces the edges. One thread at a time (the capture worker, or the decode command).
class ToneDetector
{
public:
    struct Options
    {
        /// Samples per second of what is fed.
        int sampleRate = 48000;
        /// The band searched for the tone, Hz.
        double lowestPitchHz = 250.0;
        double highestPitchHz = 1600.0;
    };

    explicit ToneDetector(const Options &options);
    ~ToneDetector();
    ToneDetector(const ToneDetector &) = delete;
    ToneDetector &operator=(const ToneDetector &) = delete;

    /// Feeds count mono samples in -1..1; firstSampleNs is the time of samples[0] on the
    /// caller's scale (consecutive calls continue it). Not real-time safe.
    void feed(const float *samples, std::size_t count, std::int64_t firstSampleNs);
    /// Ends the input: a tone still sounding is closed at the last sample's time.
    void finish();
    /// The transitions found since the last call, in time order.
    KeyTimeline take();
    /// The pitch followed, Hz; 0 before a tone was found.
    double pitchHz() const;
    /// No transition earlier than this time (on the caller's scale) is still to come: what
    /// take() gives later lies after it. A live decoder is advanced to it, not to the time of
    /// the last sample fed, since the level of each piece is decided a little later (and
    /// the first half second only once it has been heard).
    std::int64_t settledUntilNs() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
