#include "signal/CWMorseCode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "audio/PcmFormat.h"
#include "audio/WaveHeader.h"
#include "signal/SineRuns.h"
#include "signal/StandardTiming.h"
#include "signal/StationPhases.h"
#include "signal/TruncatedSine.h"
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

    if (m_settings.noise > 0) {
        const int choices = m_noiseSpan / 64;
        for (int k = 0; k < frames; ++k) {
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
            // The tone runs on from character to character, so its phases never repeat: its
            // sine is worked out frame by frame.
            const int v = TruncatedSine::truncated(phases.carrier, m_settings.qrmToneAmplitude);
            addTo(block[2 * k], v);
            addTo(block[2 * k + 1], v);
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

void CWMorseCode::WriteMark(std::int16_t *block, int capacityFrames, int start, int n,
                            double &buzzPhase) const
{
    if (n <= 0)
        return;
    const int peak = m_settings.peak;
    const int step = std::max(peak / 400, 1);
    const int attackEnd = m_settings.staccato ? 7 * n / 12 : n - peak / step;
    const int chirpDivisor = n / 75;
    // Every mark starts at phase 0, and its phase steps are those of the shared sine runs
    // (frequency pitch + i / chirpDivisor after frame i): its sines are the run's. A mark
    // shorter than 75 frames has no room to rise, so it keeps its pitch.
    const int stepEvery = m_settings.chirp && chirpDivisor > 0 ? chirpDivisor : 0;
    // The envelope: amplitude a frame, rising by step up to the peak until attackEnd, then
    // falling by step to 0.
    const auto envelope = [&](const double *sines, auto &&emit) {
        int amplitude = 0;
        for (int i = 0; i < n; ++i) {
            emit(i, sines[i], amplitude);
            if (i < attackEnd) {
                if (amplitude < peak)
                    amplitude += step;
            } else if (amplitude > 0) {
                amplitude -= step;
            }
        }
    };
    const auto clamped = [](double s, int amplitude) {
        return std::clamp(static_cast<int>(amplitude * s), -static_cast<int>(Pcm::kClamp),
                          static_cast<int>(Pcm::kClamp));
    };

    std::vector<std::int16_t> buzzed;
    SineRuns::Mark mark;
    const std::int16_t *values = nullptr;
    if (m_settings.buzz) {
        // The buzz runs on from mark to mark, so the values of a buzzed mark are worked out
        // as it goes.
        const SineRuns::Run run = SineRuns::get(n, m_settings.pitch, stepEvery);
        buzzed.resize(static_cast<std::size_t>(n));
        envelope(run->data(), [&](int i, double sine, int amplitude) {
            const int v = TruncatedSine::scaledTruncated(buzzPhase, sine, amplitude);
            buzzed[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
                std::clamp(v, -static_cast<int>(Pcm::kClamp), static_cast<int>(Pcm::kClamp)));
            buzzPhase += kBuzzStep;
            if (buzzPhase > kTwoPi)
                buzzPhase -= kTwoPi;
        });
        values = buzzed.data();
    } else {
        // A mark without buzz depends only on its length, pitch, chirp, peak and staccato:
        // each is made once.
        const SineRuns::MarkKey key{
            SineRuns::kStationMark,     n, m_settings.pitch, stepEvery, stepEvery, peak,
            m_settings.staccato ? 1 : 0};
        mark = SineRuns::made(key, [&](const double *sines) {
            std::vector<std::int16_t> values(static_cast<std::size_t>(n));
            envelope(sines, [&](int i, double sine, int amplitude) {
                values[static_cast<std::size_t>(i)]
                    = static_cast<std::int16_t>(clamped(sine, amplitude));
            });
            return values;
        });
        values = mark->data();
        // The buzz phase is only kept within one turn, as every frame of a mark does.
        for (int i = 0; i < n && buzzPhase > kTwoPi; ++i)
            buzzPhase -= kTwoPi;
    }

    // Frames of the mark that fit the block; all of them do unless the character was cut.
    const int room = capacityFrames - start;
    std::int16_t *at = block + 2 * start;
    for (int i = 0, end = std::min(n, room); i < end; ++i) {
        const int v = values[i];
        addTo(at[2 * i], v);
        addTo(at[2 * i + 1], v);
    }
    // Echoes of a long mark: in the left channel after 501 and 506 frames, in both after
    // 1101, 1701, 2801 and 3401.
    const int echoEnd = n - kEchoFreeFrames;
    const auto echo = [&](int delay, int channelMask) {
        for (int i = 0, end = std::min(echoEnd, room - delay); i < end; ++i) {
            const int v = values[i];
            if (channelMask & 1)
                addTo(at[2 * (i + delay)], v);
            if (channelMask & 2)
                addTo(at[2 * (i + delay) + 1], v);
        }
    };
    echo(501, 1);
    echo(506, 1);
    echo(1101, 3);
    echo(1701, 3);
    echo(2801, 3);
    echo(3401, 3);
}
