#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "morse/MorseCharacter.h"
#include "signal/SineRuns.h"

/// The waveform of one character: laid out by the constructor as shared sine runs at their
/// places (silence between them is not stored), then written once into a playback buffer by
/// Render, which applies the level and adds noise. All lengths count 16-bit
/// values (two per frame), never frames or bytes. One object per character; never copied.
/// Main thread only (the class-wide switches are shared by every object).
class MorseCode
{
public:
    /// A weight given instead of drawn: weighting is applied with this mark share whatever
    /// the class-wide VariableWeight switch says, and no random number is used for it.
    struct FixedWeight
    {
        int percent = 50;
    };

    /// Builds the character at wpm words per minute, pitch in Hz, spacing in thousandths of
    /// the full character period (0 counts as 100). wpm <= 0 gives an empty object.
    /// The record is borrowed and must outlive the object. Main thread only.
    MorseCode(const MorseCharacter &character, int wpm, int pitch, int spacing);
    /// As above, with the weight fixed instead of drawn. Main thread only.
    MorseCode(const MorseCharacter &character, int wpm, int pitch, int spacing, FixedWeight weight);
    MorseCode(MorseCharacter &&, int, int, int) = delete;
    MorseCode(MorseCharacter &&, int, int, int, FixedWeight) = delete;
    MorseCode(const MorseCode &) = delete;
    MorseCode &operator=(const MorseCode &) = delete;
    ~MorseCode();

    /// Writes PlayedBytes(joined) / 2 values into destination: the waveform scaled by level
    /// (percent, 0..100) plus sample-and-hold noise of noiseAmplitude (0 for none), clamped to
    /// +-32000. Draws from the process-wide generator when noise is on. Main thread only.
    void Render(std::int16_t *destination, int noiseAmplitude, bool joined, int level) const;
    /// Bytes to queue and record: twice the joined length when joined, else twice the played
    /// length. Any thread.
    int PlayedBytes(bool joined) const;
    /// The record given at construction. Any thread.
    const MorseCharacter &GetCharacter() const { return *m_character; }

    /// One dit, in values. Any thread.
    int unit() const { return m_unit; }
    /// One dah (three units), in values. Any thread.
    int dashLength() const { return m_dashLength; }
    /// The played length L, in values. Any thread.
    int length() const { return m_length; }
    /// The played length when run together with the next character, in values. Any thread.
    int joinedLength() const { return m_joinedLength; }
    /// Mark share in percent used by weighting: 30..69 when drawn, else 50. Any thread.
    int weight() const { return m_weight; }

    /// Straight-key fist for objects built from now on. Main thread only.
    static void SetStraightKey(bool on) { s_straightKey = on; }
    /// 1 is a bad fist (30 percent variation), anything else a good one (20). Main thread only.
    static void SetFistQuality(int quality) { s_fistQuality = quality; }
    /// Random mark weighting for objects built from now on. Main thread only.
    static void SetVariableWeight(bool on) { s_variableWeight = on; }
    /// Rising frequency during every mark, for objects built from now on. Main thread only.
    static void SetChirp(bool on) { s_chirp = on; }
    /// Current straight-key switch. Main thread only.
    static bool straightKey() { return s_straightKey; }
    /// Current fist quality. Main thread only.
    static int fistQuality() { return s_fistQuality; }
    /// Current weighting switch. Main thread only.
    static bool variableWeight() { return s_variableWeight; }
    /// Current chirp switch. Main thread only.
    static bool chirp() { return s_chirp; }

private:
    MorseCode(const MorseCharacter &character, int wpm, int pitch, int spacing, bool weightFixed,
              int weight);

    void build();
    void addDot();
    void addDash();
    void addGap();
    int vary(int length, int percent) const;
    void writeTone(int position, int q, int frequency);

    // One mark at its place, in values from the start of the character.
    struct Piece
    {
        std::int32_t begin = 0;
        std::int32_t length = 0;
        SineRuns::Mark mark;
    };

    const MorseCharacter *m_character;
    std::vector<Piece> m_pieces;
    std::int64_t m_capacity = 0;
    std::int32_t m_length = 0;
    std::int32_t m_wpm = 0;
    std::int32_t m_pitch = 0;
    std::int32_t m_unit = 0;
    std::int32_t m_dashLength = 0;
    std::int32_t m_joinedLength = 0;
    std::int32_t m_weight = 50;
    bool m_weighted = false;
    bool m_straightKey = false;
    bool m_chirp = false;
    std::int32_t m_fistPercent = 20;

    static inline bool s_straightKey = false;
    static inline std::int32_t s_fistQuality = 0;
    static inline bool s_variableWeight = false;
    static inline bool s_chirp = false;
};
