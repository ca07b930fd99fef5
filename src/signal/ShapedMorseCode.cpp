#include "signal/ShapedMorseCode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/PcmFormat.h"
#include "signal/RandomNumber.h"
#include "signal/ReceiverNoise.h"
#include "signal/StandardTiming.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPeak = 16000.0;
// Noise is made in runs of this many frames, so that its scratch space stays small.
constexpr int kNoiseRun = 1024;

// The straight-key fist's variation: shortened with probability 4/9, kept with 3/9,
// lengthened with 2/9, by percent.
double vary(double length, int percent)
{
    const std::int32_t d = RandomBelow(9);
    if (d >= 7)
        return (100 + percent) * length / 100;
    if (d <= 3)
        return (100 - percent) * length / 100;
    return length;
}

inline std::int16_t clamped(long v)
{
    return static_cast<std::int16_t>(std::clamp<long>(v, -Pcm::kClamp, Pcm::kClamp));
}

struct Element
{
    double start; // exact offset of the mark from the character's start, frames
    double end;
};

} // namespace

KeyingEdge::KeyingEdge(int edgeMs)
    : m_ms(edgeMs)
{
    const int frames = std::max(1, static_cast<int>(std::lround(edgeMs * 44.1)));
    m_rise.resize(static_cast<std::size_t>(frames) + 1);
    for (int k = 0; k <= frames; ++k)
        m_rise[static_cast<std::size_t>(k)]
            = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * k / frames));
    m_rise.front() = 0.0f;
    m_rise.back() = 1.0f;
}

ShapedMorseCode::ShapedMorseCode(const MorseCharacter &character, const ShapedCharacter &settings,
                                 const KeyingEdge &edge)
    : m_character(&character)
    , m_pitch(settings.pitch)
    , m_chirp(settings.chirp)
{
    if (!(settings.wpm > 0.0) || !(settings.effectiveWpm > 0.0))
        return;
    const double u = StandardTiming::unitFrames(settings.wpm);
    const StandardTiming::Gaps gaps = StandardTiming::gaps(settings.wpm, settings.effectiveWpm);
    const int weight = settings.variableWeight ? RandomBelow(40) + 30 : 50;

    // First the plan: where every mark starts and ends, exactly.
    std::vector<Element> marks;
    marks.reserve(character.code.size());
    double t = 0.0;
    bool anyElement = false;
    for (const char c : character.code) {
        if (c != '.' && c != '-') {
            if (c == ' ') {
                // A word gap completes the gap already left after the last character.
                double g = gaps.word - gaps.character;
                if (settings.straightKey)
                    g = vary(g, 20);
                t += g;
            }
            continue;
        }
        anyElement = true;
        double m = c == '.' ? u : 3 * u;
        double s = u;
        if (settings.straightKey) {
            m = vary(m, settings.fistPercent);
            s = vary(u, settings.fistPercent);
        }
        if (settings.variableWeight) {
            const double total = m + s;
            if (c == '.')
                m = total * weight / 100;
            else
                m = m + (u / 2 - u * weight / 100);
            s = total - m;
        }
        marks.push_back({t, t + m});
        t += m + s;
    }
    m_exactJoined = t;
    if (anyElement) {
        // The element space after the last mark grows into the character gap.
        double closing = gaps.character - u;
        if (settings.straightKey)
            closing = vary(closing, 20);
        t += closing;
    }
    m_exact = t;

    // Then the frames: every boundary is rounded from the exact position in the stream.
    const double f0 = settings.startFraction;
    const std::int64_t origin = StandardTiming::frameAt(f0);
    const auto frameOf = [&](double offset) {
        return static_cast<std::int32_t>(StandardTiming::frameAt(f0 + offset) - origin);
    };
    m_frames = frameOf(m_exact);
    m_joinedFrames = frameOf(m_exactJoined);
    const std::int32_t reserved = std::max(m_frames, m_joinedFrames);
    if (reserved <= 0)
        return;
    m_samples.reset(new std::int16_t[static_cast<std::size_t>(reserved)]);
    std::fill_n(m_samples.get(), reserved, std::int16_t{0});
    std::vector<double> sines;
    for (const Element &e : marks)
        writeMark(frameOf(e.start), std::min(frameOf(e.end), reserved), edge, sines);
}

void ShapedMorseCode::writeMark(std::int32_t from, std::int32_t to, const KeyingEdge &edge,
                                std::vector<double> &sines)
{
    const std::int32_t frames = to - from;
    if (frames < 3)
        return;
    // Every mark starts at phase 0; without chirp the marks of a character share their sines.
    const std::int32_t stepEvery = m_chirp ? (2 * frames) / 50 : 0;
    if (m_chirp || static_cast<std::int32_t>(sines.size()) < frames) {
        const std::int32_t known = m_chirp ? 0 : static_cast<std::int32_t>(sines.size());
        if (m_chirp)
            sines.clear();
        sines.resize(static_cast<std::size_t>(frames));
        std::int32_t frequency = m_pitch;
        double increment = frequency * kTwoPi / 44100;
        double phase = known * increment;
        for (std::int32_t i = known; i < frames; ++i) {
            sines[static_cast<std::size_t>(i)] = std::sin(phase);
            if (stepEvery > 0 && (i + 1) % stepEvery == 0) {
                ++frequency;
                increment = frequency * kTwoPi / 44100;
            }
            phase += increment;
            if (phase > kTwoPi)
                phase -= kTwoPi;
        }
    }

    // Rise and fall meet in the middle of a mark too short for two whole edges.
    const std::int32_t edgeFrames = edge.frames();
    const std::int32_t ramp = std::min(edgeFrames, (frames - 1) / 2);
    const float *rise = edge.rise().data();
    std::int16_t *out = m_samples.get() + from;
    const auto shaped = [&](std::int32_t k) -> double {
        if (ramp == edgeFrames)
            return rise[k];
        return 0.5 - 0.5 * std::cos(std::numbers::pi * k / ramp);
    };
    for (std::int32_t i = 0; i < frames; ++i) {
        const std::int32_t fromEnd = frames - 1 - i;
        double gain = 1.0;
        if (i < ramp)
            gain = shaped(i);
        else if (fromEnd < ramp)
            gain = shaped(fromEnd);
        out[i] = clamped(std::lrint(kPeak * gain * sines[static_cast<std::size_t>(i)]));
    }
}

void ShapedMorseCode::Render(std::int16_t *destination, ReceiverNoise *noise, int noiseAmplitude,
                             bool joined, int level) const
{
    const std::int32_t count = joined ? m_joinedFrames : m_frames;
    if (count <= 0 || !m_samples)
        return;
    const std::int16_t *samples = m_samples.get();
    if (noise == nullptr || noiseAmplitude == 0) {
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int16_t v = clamped(samples[k] * level / 100);
            destination[2 * k] = v;
            destination[2 * k + 1] = v;
        }
        return;
    }
    float run[kNoiseRun];
    for (std::int32_t start = 0; start < count; start += kNoiseRun) {
        const std::int32_t n = std::min(kNoiseRun, count - start);
        noise->generate(run, n, noiseAmplitude);
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t k = start + i;
            const std::int16_t v
                = clamped(samples[k] * level / 100 + std::lrint(run[static_cast<std::size_t>(i)]));
            destination[2 * k] = v;
            destination[2 * k + 1] = v;
        }
    }
}
