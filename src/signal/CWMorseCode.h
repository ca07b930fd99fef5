#pragma once

#include <cstdint>
#include <string_view>

class RandomGenerator;
struct StationPhases;
struct WaveHeader;

/// What an interfering station's character is built with, read from the sender just before
/// the character is built.
struct CWBuildSettings
{
    int speed = 15; ///< words per minute; 0 or less builds nothing
    int pitch = 550; ///< Hz of the marks
    int peak = 16000; ///< peak amplitude of the marks
    int noise = 0; ///< background noise level 0..9
    int qrmToneAmplitude = 0; ///< amplitude of the steady interfering tone, 0 for none
    int qrmTonePitch = 575; ///< Hz of the steady interfering tone
    bool buzz = false;
    bool staccato = false;
    bool chirp = false;
    /// Standard timing: units of exactly 1.2 s / speed placed at their exact position, and a
    /// word space that completes the character gap to seven units instead of adding seven.
    bool standardTiming = false;
    /// Standard timing: where in its first frame the character starts, 0 <= f < 1.
    double startFraction = 0.0;
};

/// The builder of one interfering-station character: the background noise, the steady
/// interfering tone and the marks with their envelope, buzz, staccato, echoes and chirp,
/// written into a playback block. One object per character. Main thread only: the phases of
/// the steady tone and of the buzz come from the station's StationPhases and run on from
/// character to character.
class CWMorseCode
{
public:
    /// Echoes are added only to the first n - kEchoFreeFrames frames of an n-frame mark.
    static constexpr int kEchoFreeFrames = 10000;

    /// Works out the timing of code (borrowed, must outlive the object) at settings.speed.
    /// Main thread only.
    CWMorseCode(std::string_view code, const CWBuildSettings &settings);
    CWMorseCode(const CWMorseCode &) = delete;
    CWMorseCode &operator=(const CWMorseCode &) = delete;

    /// Builds the character into header.data, a block of capacityBytes bytes, and sets
    /// header.bufferLength to ByteLength() (cut to the whole frames that fit). Draws from
    /// random when noise is on; starts the steady tone and the buzz at phases and leaves
    /// them where this character ends. Main thread only.
    void Build(WaveHeader &header, std::uint32_t capacityBytes, RandomGenerator &random,
               StationPhases &phases);

    /// Frames of one unit: 52920000 / (speed × 1000), 0 when the speed is 0 or less.
    int UnitFrames() const { return m_unitFrames; }
    /// Frames of a dash: three units.
    int DashFrames() const { return m_dashFrames; }
    /// Units of the whole character, closing gap included.
    int Units() const { return m_units; }
    /// Played bytes: Units() × UnitFrames() × 4 (in standard timing, four a frame of the
    /// character's exact length rounded at both ends).
    int ByteLength() const { return m_byteLength; }
    /// Standard timing: the exact length in frames the station moves on by; 0 otherwise.
    double ExactFrames() const { return m_exactFrames; }

    /// Units that code lasts: "-" 4, "." 2, a space 5, anything else 2, and 2 more for the
    /// closing gap when the sum is above 1. Any thread.
    static int unitCount(std::string_view code);
    /// As unitCount, in standard timing: a space counts 2, so that a word space after the
    /// three-unit character gap makes seven units in all. Any thread.
    static int standardUnitCount(std::string_view code);

private:
    int frameOf(double units) const;
    void WriteMark(std::int16_t *block, int capacityFrames, int start, int n,
                   double &buzzPhase) const;

    std::string_view m_code;
    CWBuildSettings m_settings;
    int m_unitFrames = 0;
    int m_dashFrames = 0;
    int m_units = 0;
    int m_byteLength = 0;
    double m_unitExact = 0.0;
    double m_exactFrames = 0.0;
    int m_noiseSpan = 0;
    std::int16_t m_noiseCentre = 0;
    std::int16_t m_noiseValue = 0;
};
