/*
 * Renders one character into a caller's block through a short-lived sound object, which write and
 * frames each construct afresh from the code and the parameters. The factories at the end pick the
 * implementation; it keeps no running state, so whatever carries over between characters travels
 * in the SynthesisStream. In exact timing the order matters: the timeline's fraction places the
 * character, the sound is rendered, and only then does the timeline advance. Measuring with frames
 * moves no timeline.
 */
#include "signal/CharacterSynthesis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "audio/PcmFormat.h"
#include "audio/WaveHeader.h"
#include "signal/CWMorseCode.h"
#include "signal/MorseCode.h"
#include "signal/ShapedMorseCode.h"
#include "signal/SignalConditions.h"
#include "signal/StandardTiming.h"
#include "signal/SynthesisStyle.h"

namespace {

// Whole-millisecond units and linear 80-frame edges, sample for sample as the trainer always
// sounded.
class ClassicSynthesis final : public CharacterSynthesis
{
public:
    std::uint32_t write(std::string_view code, const CharacterParameters &p, bool joined,
                        SynthesisStream &stream, char *block, std::uint32_t capacity) const override
    {
        const MorseCode sound(code, p.wpm, p.pitch, p.spacing, p.effects, *stream.random);
        // A negative length has to become 0 here: the unsigned cast below would turn it into a
        // huge value and take the cutting path.
        const int bytes = std::max(sound.playedBytes(joined), 0);
        auto *destination = reinterpret_cast<std::int16_t *>(block);
        if (static_cast<std::uint32_t>(bytes) <= capacity) {
            sound.Render(destination, p.noiseAmplitude, joined, p.level);
            return static_cast<std::uint32_t>(bytes);
        }
        // Longer than a block (only a user-defined character of extreme length at the
        // slowest speeds): it is cut at the block's end rather than written past it.
        std::vector<std::int16_t> whole(static_cast<std::size_t>(bytes) / 2 + 1);
        sound.Render(whole.data(), p.noiseAmplitude, joined, p.level);
        std::memcpy(block, whole.data(), capacity);
        return capacity;
    }

    CharacterFrames frames(std::string_view code, const CharacterParameters &p,
                           RandomGenerator &random) const override
    {
        // With effects that draw, this consumes numbers from random, so a later write from the
        // same generator can come out at a different length.
        const MorseCode sound(code, p.wpm, p.pitch, p.spacing, p.effects, random);
        return {std::max(sound.playedBytes(false), 0) / Pcm::kBytesPerFrame,
                std::max(sound.playedBytes(true), 0) / Pcm::kBytesPerFrame};
    }
};

// Exact units placed on the stream's timeline, raised-cosine edges and band-limited noise.
class StandardSynthesis final : public CharacterSynthesis
{
public:
    explicit StandardSynthesis(int edgeMs)
        : m_edge(edgeMs)
    { }

    std::uint32_t write(std::string_view code, const CharacterParameters &p, bool joined,
                        SynthesisStream &stream, char *block, std::uint32_t capacity) const override
    {
        const ShapedMorseCode sound(code, shaped(p, stream.timeline->fraction()), m_edge,
                                    *stream.random);
        const int bytes = std::max(sound.playedBytes(joined), 0);
        auto *destination = reinterpret_cast<std::int16_t *>(block);
        if (static_cast<std::uint32_t>(bytes) <= capacity) {
            sound.Render(destination, stream.noise, p.noiseAmplitude, joined, p.level);
            // Advances by the exact length rather than by the bytes written, so rounding does not
            // add up over a text.
            stream.timeline->advance(sound.exactFrames(joined));
            return static_cast<std::uint32_t>(bytes);
        }
        // Cut at the block's end as the classic sound is; the stream goes on from where the
        // cut falls.
        std::vector<std::int16_t> whole(static_cast<std::size_t>(bytes) / 2 + 1);
        sound.Render(whole.data(), stream.noise, p.noiseAmplitude, joined, p.level);
        // Only whole frames are kept, so that the timeline can advance by exactly what was
        // written: a capacity of 10 bytes keeps 8, or 2 frames.
        const std::uint32_t kept = capacity - capacity % Pcm::kBytesPerFrame;
        std::memcpy(block, whole.data(), kept);
        const std::uint32_t keptFrames = kept / Pcm::kBytesPerFrame; // whole frames
        stream.timeline->advance(static_cast<double>(keptFrames));
        return kept;
    }

    CharacterFrames frames(std::string_view code, const CharacterParameters &p,
                           RandomGenerator &random) const override
    {
        const ShapedMorseCode sound(code, shaped(p, 0.0), m_edge, random);
        return {std::llround(sound.exactFrames(false)), std::llround(sound.exactFrames(true))};
    }

private:
    static ShapedCharacter shaped(const CharacterParameters &p, double startFraction)
    {
        ShapedCharacter settings;
        // Assigns only the KeyingEffects base of settings; the fields set below are
        // ShapedCharacter's own.
        static_cast<KeyingEffects &>(settings) = p.effects;
        settings.wpm = p.wpm;
        settings.effectiveWpm = p.effectiveWpm;
        settings.pitch = p.pitch;
        settings.startFraction = startFraction;
        return settings;
    }

    KeyingEdge m_edge;
};

// An interfering station: its noise, steady tone and marks with their own envelope, in the
// timing of the session.
class StationSynthesis final : public CharacterSynthesis
{
public:
    explicit StationSynthesis(bool standardTiming)
        : m_standardTiming(standardTiming)
    { }

    // joined is ignored because a station's closing gap is part of its unit count; frames
    // therefore reports one length for both cases.
    std::uint32_t write(std::string_view code, const CharacterParameters &p, bool /*joined*/,
                        SynthesisStream &stream, char *block, std::uint32_t capacity) const override
    {
        CWMorseCode sound(code, settings(p, stream.timeline->fraction()));
        WaveHeader header;
        header.data = block;
        sound.Build(header, capacity, *stream.random, *stream.phases);
        // ExactFrames is 0 in classic timing, so the position stays put. In standard timing a dot
        // at 25 words per minute lasts 2 + 2 units of 52920 / 25 = 2116.8 frames, 8467.2 in all,
        // and the 0.2 carries over to the next start.
        stream.timeline->advance(sound.ExactFrames());
        return header.bufferLength;
    }

    CharacterFrames frames(std::string_view code, const CharacterParameters &p,
                           RandomGenerator & /*random*/) const override
    {
        // Needs no random numbers, as a station draws only for its noise, in Build. Standard
        // timing rounds from fraction 0 here, so the length write produces can differ by a frame.
        const CWMorseCode sound(code, settings(p, 0.0));
        const std::int64_t frames = sound.ByteLength() / Pcm::kBytesPerFrame;
        return {frames, frames};
    }

private:
    CWBuildSettings settings(const CharacterParameters &p, double startFraction) const
    {
        // The values must follow the field order of CWBuildSettings: the first six are all int, so
        // a swapped pair would still compile. Of the keying effects only the chirp reaches a
        // station.
        return CWBuildSettings{p.wpm,
                               p.pitch,
                               p.station.peak,
                               p.station.noise,
                               p.station.toneAmplitude,
                               p.station.tonePitch,
                               p.station.buzz,
                               p.station.staccato,
                               p.effects.chirp,
                               m_standardTiming,
                               startFraction};
    }

    bool m_standardTiming;
};

} // namespace

// The timing style is not consulted here, so both the effective speed and the spacing are filled
// in and each synthesis reads its own. effects and station keep their defaults.
CharacterParameters practiceParameters(const CharacterSignal &signal,
                                       const SignalControls &controls)
{
    CharacterParameters parameters;
    parameters.wpm = signal.wpm;
    parameters.effectiveWpm = characterEffectiveSpeed(controls, signal.wpm);
    parameters.pitch = signal.pitch;
    parameters.spacing = signal.spacing;
    parameters.level = signal.level;
    parameters.noiseAmplitude = signal.noiseAmplitude;
    return parameters;
}

std::unique_ptr<CharacterSynthesis> CharacterSynthesis::practice(const SynthesisStyle &style)
{
    if (style.standard())
        return std::make_unique<StandardSynthesis>(style.edgeMs);
    return std::make_unique<ClassicSynthesis>();
}

// One class serves both timings; the flag makes CWMorseCode place marks by whole-frame units or at
// exact positions.
std::unique_ptr<CharacterSynthesis> CharacterSynthesis::station(const SynthesisStyle &style)
{
    return std::make_unique<StationSynthesis>(style.standard());
}
