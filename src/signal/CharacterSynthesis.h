#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "signal/KeyingEffects.h"

class KeyingTimeline;
class RandomGenerator;
class ReceiverNoise;
struct StationPhases;
struct SynthesisStyle;

/// What only an interfering station's sound is built with, beside the common parameters.
struct StationVoice
{
    int peak = 16000; ///< peak amplitude of the marks
    int noise = 0; ///< background noise level 0..9
    int toneAmplitude = 0; ///< amplitude of the steady interfering tone, 0 for none
    int tonePitch = 575; ///< Hz of the steady interfering tone
    bool buzz = false; ///< the marks buzz at about 25 Hz
    bool staccato = false; ///< the marks fall from 7/12 of their length on
};

/// Everything one character is built with, whichever synthesis builds it; each reads what
/// its sound depends on (the classic sound the spacing, the standard one the effective
/// speed, a station its voice and the chirp of its effects).
struct CharacterParameters
{
    int wpm = 20; ///< character speed, words per minute; 0 or less builds nothing
    int effectiveWpm = 20; ///< Standard: overall speed; below wpm stretches the gaps
    int pitch = 750; ///< Hz of the marks
    int spacing = 1000; ///< Classic: thousandths of the full character period (0 counts as 100)
    int level = 100; ///< practice signal: percent, 0..100
    int noiseAmplitude = 0; ///< practice signal: receiver noise, 0 for none
    KeyingEffects effects;
    StationVoice station;
};

struct CharacterSignal;
struct SignalControls;

/// The parameters of the practice signal's next character from its signal and the controls,
/// without the keying effects. Farnsworth spacing everywhere in Standard timing: the
/// effective speed stretches the gaps between characters and between words alike, in groups
/// and in every text mode. Any thread.
CharacterParameters practiceParameters(const CharacterSignal &signal,
                                       const SignalControls &controls);

/// What a stream of characters carries from one character to the next, borrowed from its
/// owner (the session for the practice signal, the sender for a station).
struct SynthesisStream
{
    RandomGenerator *random = nullptr; ///< every draw of the stream, in its order
    KeyingTimeline *timeline = nullptr; ///< Standard: the exact position, moved on by write
    ReceiverNoise *noise = nullptr; ///< Standard practice signal: the band-limited noise
    StationPhases *phases = nullptr; ///< stations: the steady tone's and the buzz's phases
};

/// Frames a character lasts, alone and run together with the next one.
struct CharacterFrames
{
    std::int64_t full = 0;
    std::int64_t joined = 0;
};

/// The sound of a character: one synthesis for each timing style and for the interfering
/// stations, chosen by the factories below. Stateless beside what it was made with; all that
/// runs on lies in the stream. Main thread only.
class CharacterSynthesis
{
public:
    virtual ~CharacterSynthesis() = default;

    /// Builds code (dots, dashes and spaces) with parameters and writes its sound into block,
    /// of capacity bytes, run together with the next character (without its closing gap)
    /// when joined; a character longer than the block is cut at its end. Returns the bytes
    /// written and moves the stream's timeline on by the character's length. Main thread only.
    virtual std::uint32_t write(std::string_view code, const CharacterParameters &parameters,
                                bool joined, SynthesisStream &stream, char *block,
                                std::uint32_t capacity) const = 0;

    /// The frames code lasts with parameters, drawing from random for the effects given
    /// (none keep it untouched). Main thread only.
    virtual CharacterFrames frames(std::string_view code, const CharacterParameters &parameters,
                                   RandomGenerator &random) const = 0;

    /// The practice signal's synthesis for style: Classic, or Standard with its keying edge.
    /// Any thread.
    static std::unique_ptr<CharacterSynthesis> practice(const SynthesisStyle &style);
    /// An interfering station's synthesis for style (its timing; stations keep their own
    /// envelope). Any thread.
    static std::unique_ptr<CharacterSynthesis> station(const SynthesisStyle &style);
};
