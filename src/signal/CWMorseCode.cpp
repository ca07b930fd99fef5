/*
 * Turns the symbols of a Morse string into interleaved 16-bit stereo sound. The constructor
 * derives the unit length, byte length and noise range from the settings, and Build relies on
 * those results. Build first fills the block with noise or silence, then adds the interfering
 * tone, then has WriteMark add each dash or dot, so the layers mix by addition. The carrier and
 * buzz phases belong to the caller and carry on from one Build to the next.
 */
#include "signal/CWMorseCode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "audio/PcmFormat.h"
#include "audio/WaveHeader.h"
#include "signal/StandardTiming.h"
#include "signal/StationPhases.h"
#include "util/RandomGenerator.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// About 25 Hz at 44100 frames per second.
constexpr double kBuzzStep = 0.0035618964326414888;
// Beyond this speed a unit is shorter than one frame, and speed × 1000 would overflow.
constexpr int kFastestSpeed = 52920;

// Adds v to one 16-bit value, wrapping as a 16-bit sum does.
inline void addTo(std::int16_t &value, int v)
{
    value = static_cast<std::int16_t>(value + v);
}

} // namespace

// A speed of zero or less returns before any length is derived, and Build then reports an empty
// buffer. At speed 20 a unit is 52920000 / 20000 = 2646 frames and a dash 7938.
CWMorseCode::CWMorseCode(std::string_view code, const CWBuildSettings &settings)
    : m_code(code)
    , m_settings(settings)
{
    if (settings.speed <= 0)
        return;
    m_unitFrames = settings.speed > kFastestSpeed ? 0 : 52920000 / (settings.speed * 1000);
    m_dashFrames = 3 * m_unitFrames;
    m_units = unitCount(code);
    m_byteLength = m_units * m_unitFrames * Pcm::kBytesPerFrame;
    if (settings.standardTiming) {
        // Must be set before frameOf is called, which multiplies by it. The total length goes
        // through the same rounding as the marks, so both agree on where the character ends.
        m_unitExact = StandardTiming::unitFrames(settings.speed);
        m_units = standardUnitCount(code);
        m_exactFrames = m_units * m_unitExact;
        m_byteLength = frameOf(m_units) * Pcm::kBytesPerFrame;
    }
    m_noiseSpan = settings.noise * 1600;
    m_noiseCentre = static_cast<std::int16_t>(m_noiseSpan / 2);
}

// Counts each mark with the one-unit gap after it, so a dash is 3 + 1. These numbers must match
// the steps Build takes through the code.
int CWMorseCode::unitCount(std::string_view code)
{
    int units = 0;
    for (const char c : code) {
        switch (c) {
        case '-':
            units += 4;
            break;
        case '.':
            units += 2;
            break;
        case ' ':
            units += 5;
            break;
        default:
            units += 2;
            break;
        }
    }
    // Stretches the last one-unit gap to the three units between characters: "-." gives 4 + 2 + 2
    // = 8. Empty code stays at zero.
    if (units > 1)
        units += 2;
    return units;
}

// A space counts 2 here, not 5. With the closing 2 it lasts 4 units, which together with the 3
// ending the previous character makes a word gap of 7.
int CWMorseCode::standardUnitCount(std::string_view code)
{
    int units = 0;
    for (const char c : code)
        units += c == '-' ? 4 : 2;
    if (units > 1)
        units += 2;
    return units;
}

// Subtracts two rounded positions in the stream instead of rounding a length, so rounding errors
// do not build up from mark to mark.
int CWMorseCode::frameOf(double units) const
{
    const double f0 = m_settings.startFraction;
    return static_cast<int>(StandardTiming::frameAt(f0 + units * m_unitExact)
                            - StandardTiming::frameAt(f0));
}

void CWMorseCode::Build(WaveHeader &header, std::uint32_t capacityBytes, RandomGenerator &random,
                        StationPhases &phases)
{
    if (m_settings.speed <= 0 || !header.data) {
        header.bufferLength = 0;
        return;
    }
    // A character too long for the block (only at speeds far below any the trainer uses)
    // is cut to the block instead of running past it.
    const int capacityFrames = static_cast<int>(std::min<std::uint32_t>(capacityBytes, 0x7fffffff)
                                                / Pcm::kBytesPerFrame);
    const int frames = std::min(m_byteLength / Pcm::kBytesPerFrame, capacityFrames);
    auto *block = reinterpret_cast<std::int16_t *>(header.data);

    // This pass overwrites the block, so it has to come before anything that adds to it.
    if (m_settings.noise > 0) {
        const int choices = m_noiseSpan / 64;
        for (int k = 0; k < frames; ++k) {
            // One random level is held for 8 frames on both channels. With noise 1 the span is
            // 1600, the centre 800 and there are 25 choices, 64 apart, going down from 800.
            if (k % 8 == 0)
                m_noiseValue
                    = static_cast<std::int16_t>(m_noiseCentre - 64 * random.below(choices));
            block[2 * k] = m_noiseValue;
            block[2 * k + 1] = m_noiseValue;
        }
    } else {
        std::memset(block, 0, static_cast<std::size_t>(frames) * Pcm::kBytesPerFrame);
    }

    if (m_settings.qrmToneAmplitude != 0 && m_settings.peak > 0) {
        for (int k = 0; k < frames; ++k) {
            const int v = static_cast<int>(std::sin(phases.carrier) * m_settings.qrmToneAmplitude);
            addTo(block[2 * k], v);
            addTo(block[2 * k + 1], v);
            // Advancing the caller's phase keeps the tone free of jumps between characters.
            phases.carrier += kTwoPi * m_settings.qrmTonePitch / 44100;
            if (phases.carrier > kTwoPi)
                phases.carrier -= kTwoPi;
        }
    }

    if (m_settings.standardTiming) {
        // Element boundaries rounded from their exact place in the station's stream.
        int units = 0;
        for (const char c : m_code) {
            if (c == '-' || c == '.') {
                const int length = c == '-' ? 3 : 1;
                const int start = frameOf(units);
                // The length is the difference of two rounded boundaries, so marks of the same
                // kind can differ slightly in frames.
                WriteMark(block, capacityFrames, start, frameOf(units + length) - start,
                          phases.buzz);
                units += length + 1;
            } else {
                units += 2;
            }
        }
        header.bufferLength = static_cast<std::uint32_t>(frames * Pcm::kBytesPerFrame);
        return;
    }

    int position = 0;
    for (const char c : m_code) {
        switch (c) {
        case '-':
            WriteMark(block, capacityFrames, position, m_dashFrames, phases.buzz);
            position += m_dashFrames + m_unitFrames;
            break;
        case '.':
            WriteMark(block, capacityFrames, position, m_unitFrames, phases.buzz);
            position += 2 * m_unitFrames;
            break;
        case ' ':
            position += 5 * m_unitFrames;
            break;
        case '@':
            position += 2 * m_unitFrames;
            break;
        default:
            // Counted as two units above; they end up as extra silence at the end.
            break;
        }
    }

    header.bufferLength = static_cast<std::uint32_t>(frames * Pcm::kBytesPerFrame);
}

// Adds one mark of n frames from start, with its echoes. The tone begins at phase zero in each
// mark, while buzzPhase runs on through successive marks.
void CWMorseCode::WriteMark(std::int16_t *block, int capacityFrames, int start, int n,
                            double &buzzPhase) const
{
    const int peak = m_settings.peak;
    // The amplitude moves by one step per frame. Peak 8000 gives step 20, so rise and fall take
    // 400 frames each, and a mark too short for both turns down before reaching the peak.
    const int step = std::max(peak / 400, 1);
    // Staccato starts the fall at 7/12 of the mark, frame 1543 of 2646, and the rest stays silent.
    // Otherwise the fall is timed to end with the mark.
    const int attackEnd = m_settings.staccato ? 7 * n / 12 : n - peak / step;
    const int echoEnd = n - kEchoFreeFrames;
    const int chirpDivisor = n / 75;
    // Frames of the mark that fit the block; all of them do unless the character was cut.
    const int room = capacityFrames - start;
    int amplitude = 0;
    double phase = 0.0;

    // Bit 1 of the mask selects the first channel and bit 2 the second. Frames past the block are
    // dropped here, which matters most for echoes, since they land up to 3401 frames later.
    const auto add = [&](int frame, int channelMask, int v) {
        if (frame >= room)
            return;
        std::int16_t *at = block + 2 * (start + frame);
        if (channelMask & 1)
            addTo(at[0], v);
        if (channelMask & 2)
            addTo(at[1], v);
    };

    for (int i = 0; i < n; ++i) {
        double s = std::sin(phase);
        if (m_settings.buzz)
            s = std::sin(phase) * std::sin(buzzPhase);
        int v = static_cast<int>(amplitude * s);

        if (i < attackEnd) {
            if (amplitude < peak)
                amplitude += step;
        } else if (amplitude > 0) {
            // The amplitude is always a multiple of step, so it comes down to exactly zero.
            amplitude -= step;
        }

        v = std::clamp(v, -static_cast<int>(Pcm::kClamp), static_cast<int>(Pcm::kClamp));
        add(i, 3, v);

        // The last kEchoFreeFrames frames send no echoes, which limits how far the sound trails
        // past the mark. The first two echoes reach one channel only.
        if (i < echoEnd) {
            add(i + 501, 1, v);
            add(i + 506, 1, v);
            add(i + 1101, 3, v);
            add(i + 1701, 3, v);
            add(i + 2801, 3, v);
            add(i + 3401, 3, v);
        }

        // A mark shorter than 75 frames has no room to rise, so it keeps its pitch.
        const int frequency = m_settings.chirp && chirpDivisor > 0
            ? m_settings.pitch + i / chirpDivisor
            : m_settings.pitch;
        phase += kTwoPi * frequency / 44100;
        if (m_settings.buzz)
            buzzPhase += kBuzzStep;
        if (phase > kTwoPi)
            phase -= kTwoPi;
        if (buzzPhase > kTwoPi)
            buzzPhase -= kTwoPi;
    }
}
