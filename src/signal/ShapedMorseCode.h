#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "morse/MorseCharacter.h"
#include "signal/KeyingEffects.h"
#include "signal/SineRuns.h"

class RandomGenerator;
class ReceiverNoise;

/// The rise of a shaped keying edge, 0 to 1 over a whole number of frames (a raised cosine),
/// worked out once and shared by every mark. Any thread, one owner.
class KeyingEdge
{
public:
    /// An edge of edgeMs milliseconds (at least one frame).
    explicit KeyingEdge(int edgeMs = 5);
    int milliseconds() const { return m_ms; }
    /// Frames of the rise (and of the fall).
    int frames() const { return static_cast<int>(m_rise.size()) - 1; }
    /// The rise: value k of frames() + 1, from exactly 0 to exactly 1.
    const std::vector<float> &rise() const { return m_rise; }

private:
    int m_ms = 5;
    std::vector<float> m_rise;
};

/// What one character is built with in standard timing: its speeds, pitch and place, and the
/// keying effects (straight key, weight, chirp) it inherits.
struct ShapedCharacter : KeyingEffects
{
    double wpm = 20.0; ///< character speed, words per minute (above 0)
    double effectiveWpm = 20.0; ///< overall speed; below wpm stretches the gaps (Farnsworth)
    int pitch = 750; ///< Hz
    double startFraction = 0.0; ///< where in its first frame the character starts, 0 <= f < 1
};

/// One character in standard timing with shaped keying: units of exactly 1200/wpm ms placed
/// at their exact position and rounded to frames only at element boundaries, raised-cosine
/// rises and falls that start and end at exactly zero, and band-limited noise that runs on
/// from the last character. Its interface follows MorseCode's. One object per character.
/// Main thread only (draws from the generator it is given).
class ShapedMorseCode
{
public:
    /// Builds the character, drawing from random. The record, the edge and the generator are
    /// borrowed for the constructor only. Main thread only.
    ShapedMorseCode(const MorseCharacter &character, const ShapedCharacter &settings,
                    const KeyingEdge &edge, RandomGenerator &random);
    /// As above for code (borrowed, must outlive the object); character() is not to be asked
    /// of it. Main thread only.
    ShapedMorseCode(std::string_view code, const ShapedCharacter &settings, const KeyingEdge &edge,
                    RandomGenerator &random);
    ShapedMorseCode(MorseCharacter &&, const ShapedCharacter &, const KeyingEdge &,
                    RandomGenerator &)
        = delete;
    ShapedMorseCode(const ShapedMorseCode &) = delete;
    ShapedMorseCode &operator=(const ShapedMorseCode &) = delete;

    /// Writes playedBytes(joined) / 2 values (both channels alike) into destination: the
    /// waveform scaled by level (percent) plus the next noise of noise at noiseAmplitude (0 or
    /// a null noise for none), clamped to ±32000. Main thread only.
    void Render(std::int16_t *destination, ReceiverNoise *noise, int noiseAmplitude, bool joined,
                int level) const;
    /// Bytes to queue: four a frame of the joined or the full length. Any thread.
    int playedBytes(bool joined) const { return 4 * (joined ? m_joinedFrames : m_frames); }
    /// The exact length in frames that the stream moves on by (the joined length leaves out
    /// the character gap). Any thread.
    double exactFrames(bool joined) const { return joined ? m_exactJoined : m_exact; }
    /// The record given at construction (of an object built from a record). Any thread.
    const MorseCharacter &character() const { return *m_character; }

private:
    ShapedMorseCode(const MorseCharacter *character, std::string_view code,
                    const ShapedCharacter &settings, const KeyingEdge &edge,
                    RandomGenerator &random);

    const MorseCharacter *m_character;
    int m_pitch = 0;
    std::int32_t m_frames = 0;
    std::int32_t m_joinedFrames = 0;
    double m_exact = 0.0;
    double m_exactJoined = 0.0;
    // One mark at its place, in frames from the start of the character: its first fromBody
    // frames from the shared start of marks of its pitch and chirp step, the rest from mark.
    struct Piece
    {
        std::int32_t begin = 0;
        std::int32_t frames = 0;
        std::int32_t fromBody = 0;
        SineRuns::Mark mark; // both channels, two values a frame
        SineRuns::Mark body; // a chirped mark's start; none for a steady one's
    };
    std::vector<Piece> m_pieces;
    SineRuns::Mark m_steadyBody; // the start of the steady marks, if any
};
