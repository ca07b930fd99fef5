#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "morse/MorseCharacter.h"
#include "signal/KeyingEffects.h"
#include "signal/SineRuns.h"

class RandomGenerator;

/// The waveform of one character: laid out by the constructor as shared sine runs at their
/// places (silence between them is not stored), then written once into a playback buffer by
/// Render, which applies the level and adds noise. All lengths count 16-bit
/// values (two per frame), never frames or bytes. One object per character; never copied.
/// Main thread only (it draws from the borrowed generator of its session).
class MorseCode
{
public:
    /// A weight given instead of drawn: weighting is applied with this mark share whatever
    /// the variableWeight switch says, and no random number is used for it.
    struct FixedWeight
    {
        int percent = 50;
    };

    /// Builds the character at wpm words per minute, pitch in Hz, spacing in thousandths of
    /// the full character period (0 counts as 100). wpm <= 0 gives an empty object.
    /// The keying follows effects; random numbers come from random. The record and the
    /// generator are borrowed and must outlive the object. Main thread only.
    MorseCode(const MorseCharacter &character, int wpm, int pitch, int spacing,
              const KeyingEffects &effects, RandomGenerator &random);
    /// As above, with the weight fixed instead of drawn. Main thread only.
    MorseCode(const MorseCharacter &character, int wpm, int pitch, int spacing, FixedWeight weight,
              const KeyingEffects &effects, RandomGenerator &random);
    /// Builds code (borrowed, must outlive the object) with the given effects, as above;
    /// character() is not to be asked of it. Main thread only.
    MorseCode(std::string_view code, int wpm, int pitch, int spacing, const KeyingEffects &effects,
              RandomGenerator &random);
    MorseCode(MorseCharacter &&, int, int, int, const KeyingEffects &, RandomGenerator &) = delete;
    MorseCode(MorseCharacter &&, int, int, int, FixedWeight, const KeyingEffects &,
              RandomGenerator &)
        = delete;
    MorseCode(const MorseCode &) = delete;
    MorseCode &operator=(const MorseCode &) = delete;
    ~MorseCode();

    /// Writes playedBytes(joined) / 2 values into destination: the waveform scaled by level
    /// (percent, 0..100) plus sample-and-hold noise of noiseAmplitude (0 for none), clamped to
    /// +-32000. Draws from the generator when noise is on. Main thread only.
    void Render(std::int16_t *destination, int noiseAmplitude, bool joined, int level) const;
    /// Bytes to queue and record: twice the joined length when joined, else twice the played
    /// length. Any thread.
    int playedBytes(bool joined) const;
    /// The record given at construction (of an object built from a record). Any thread.
    const MorseCharacter &character() const { return *m_character; }

    /// One dit, in values. Any thread.
    int unit() const { return m_unit; }
    /// One dah (three units), in values. Any thread.
    int dashLength() const { return m_dashLength; }
    /// The played length L, in values. Any thread.
    int length() const { return m_length; }
    /// The played length when run together with the next character, in values. Any thread.
    int joinedLength() const { return m_joinedLength; }
    /// Mark share in percent used by weighting: 30..69 when drawn, else 50. Any thread.
    int weight() const { return m_weightShare.value_or(50); }

private:
    MorseCode(const MorseCharacter *character, std::string_view code, int wpm, int pitch,
              int spacing, std::optional<int> fixedWeight, const KeyingEffects &effects,
              RandomGenerator &random);

    void build();
    void addElement(bool dash);
    void addGap();
    void writeTone(int position, int q, int frequency);

    // One mark at its place, in values from the start of the character.
    struct Piece
    {
        std::int32_t begin = 0;
        std::int32_t length = 0;
        SineRuns::Mark mark;
    };

    const MorseCharacter *m_character;
    std::string_view m_code;
    RandomGenerator *m_random;
    std::vector<Piece> m_pieces;
    std::int64_t m_capacity = 0;
    std::int32_t m_length = 0;
    std::int32_t m_pitch = 0;
    std::int32_t m_unit = 0;
    std::int32_t m_dashLength = 0;
    std::int32_t m_joinedLength = 0;
    std::optional<int> m_weightShare; // drawn or fixed; none: no weighting
    KeyingEffects m_effects;
};
