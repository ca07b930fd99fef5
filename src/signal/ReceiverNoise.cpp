#include "signal/ReceiverNoise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/WideVectors.h"

namespace {

constexpr double kRate = 44100.0;
// About three seconds of filtered noise, a power of two for the wrap.
constexpr std::uint32_t kLoopFrames = 1u << 17;
constexpr std::uint32_t kLoopMask = kLoopFrames - 1;
// A place fades in and out over 2 × 4096 frames (186 ms): slow enough to leave the spectrum
// as it is (it widens each line by a few hertz), quick enough to never sound like a loop.
constexpr std::uint32_t kHalfFade = 4096;
constexpr std::uint32_t kFadePeriod = 2 * kHalfFade;

struct Coefficients
{
    double b0, b1, b2, a1, a2;
};

// Second-order sections of the usual audio-filter design: a low or high pass at f0 with
// quality q, normalised so that a0 is 1.
Coefficients section(bool highPass, double f0, double q)
{
    const double w = 2 * std::numbers::pi * f0 / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    const double b1 = highPass ? -(1 + c) : 1 - c;
    const double b0 = highPass ? (1 + c) / 2 : (1 - c) / 2;
    return {b0 / a0, b1 / a0, b0 / a0, -2 * c / a0, (1 - alpha) / a0};
}

// The two places under their weights, times gain: eight at a time where the processor takes
// eight (every product and sum rounded on its own, so the values are the same either way).
PALD_WITH_WIDE_VECTORS
void fadedPlaces(float *to, const float *firstWeight, const float *firstPlace,
                 const float *secondWeight, const float *secondPlace, float gain, int frames)
{
    for (int k = 0; k < frames; ++k)
        to[k] = gain * (firstWeight[k] * firstPlace[k] + secondWeight[k] * secondPlace[k]);
}

} // namespace

float ReceiverNoise::step(Biquad &s, float x)
{
    const float y = s.b0 * x + s.z1;
    s.z1 = s.b1 * x - s.a1 * y + s.z2;
    s.z2 = s.b2 * x - s.a2 * y;
    return y;
}

ReceiverNoise::ReceiverNoise(std::uint64_t seed)
{
    // A second-order high pass at the low edge and a fourth-order low pass (Butterworth) at
    // the high edge: the skirts of a receiver's SSB or CW filter.
    const Coefficients designs[3]
        = {section(true, kLowEdgeHz, std::numbers::sqrt2 / 2),
           section(false, kHighEdgeHz, 0.54119610), section(false, kHighEdgeHz, 1.3065630)};
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        const Coefficients &d = designs[i];
        Biquad &s = m_stages[i];
        s.b0 = static_cast<float>(d.b0);
        s.b1 = static_cast<float>(d.b1);
        s.b2 = static_cast<float>(d.b2);
        s.a1 = static_cast<float>(d.a1);
        s.a2 = static_cast<float>(d.a2);
    }
    // The loop and the fade are made on first use, so that a stream that never plays noise
    // costs nothing.
    m_state = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
    if (m_state == 0)
        m_state = 1;
}

void ReceiverNoise::reseed(std::uint64_t seed)
{
    m_state = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
    if (m_state == 0)
        m_state = 1;
    makeLoop();
}

std::uint64_t ReceiverNoise::next()
{
    // xorshift64*: fast, and plenty for noise that only has to sound random.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1Dull;
}

float ReceiverNoise::white()
{
    return static_cast<float>(static_cast<std::int32_t>(next() >> 32)) * (1.0f / 2147483648.0f);
}

float ReceiverNoise::filtered(float x)
{
    for (Biquad &s : m_stages)
        x = step(s, x);
    return x;
}

std::uint32_t ReceiverNoise::randomSpot()
{
    return static_cast<std::uint32_t>(next() >> 40) & kLoopMask;
}

void ReceiverNoise::makeLoop()
{
    if (m_fade.empty()) {
        m_fade.resize(kFadePeriod);
        for (std::uint32_t k = 0; k < kFadePeriod; ++k)
            m_fade[k] = static_cast<float>(
                std::abs(std::sin(std::numbers::pi * static_cast<double>(k) / kFadePeriod)));
    }
    std::vector<float> input(kLoopFrames);
    for (float &x : input)
        x = white();
    for (Biquad &s : m_stages)
        s.z1 = s.z2 = 0.0f;
    // Filtered round the loop twice and the second round kept: the filter has then settled
    // into the loop's own steady state, and its end runs on into its start without a seam.
    m_loop.resize(kLoopFrames);
    for (int round = 0; round < 2; ++round) {
        for (std::uint32_t k = 0; k < kLoopFrames; ++k)
            m_loop[k] = filtered(input[k]);
    }
    double energy = 0.0;
    for (const float v : m_loop)
        energy += static_cast<double>(v) * v;
    const auto scale = static_cast<float>(1.0 / std::sqrt(energy / kLoopFrames));
    for (float &v : m_loop)
        v *= scale;
    m_first = randomSpot();
    m_second = randomSpot();
    m_fadeAt = 0;
}

void ReceiverNoise::generate(float *out, int frames, int amplitude)
{
    if (amplitude == 0) {
        std::fill_n(out, frames, 0.0f);
        return;
    }
    if (m_loop.empty())
        makeLoop();
    // The classic noise of amplitude a is uniform over a span of a values: a root mean
    // square of a / √12.
    const auto gain = static_cast<float>(amplitude / std::sqrt(12.0));
    const float *loop = m_loop.data();
    const float *fade = m_fade.data();
    int done = 0;
    while (done < frames) {
        // Up to the next moment a place has faded out and jumps.
        const std::uint32_t untilJump = kHalfFade - m_fadeAt % kHalfFade;
        const int run = static_cast<int>(
            std::min<std::uint32_t>(untilJump, static_cast<std::uint32_t>(frames - done)));
        // In pieces within which no index wraps, so that each piece reads its tables
        // straight through.
        for (int i = 0; i < run;) {
            const std::uint32_t at = m_fadeAt + static_cast<std::uint32_t>(i);
            // The first place's weight is |sin|, the second's |cos|: a quarter period later.
            const std::uint32_t secondFade = (at + kHalfFade) % kFadePeriod;
            const std::uint32_t firstLoop = (m_first + at) & kLoopMask;
            const std::uint32_t secondLoop = (m_second + at) & kLoopMask;
            const int piece = static_cast<int>(std::min<std::uint32_t>(
                {static_cast<std::uint32_t>(run - i), kFadePeriod - secondFade,
                 kLoopFrames - firstLoop, kLoopFrames - secondLoop}));
            fadedPlaces(out + done + i, fade + at, loop + firstLoop, fade + secondFade,
                        loop + secondLoop, gain, piece);
            i += piece;
        }
        done += run;
        m_fadeAt += static_cast<std::uint32_t>(run);
        if (m_fadeAt == kHalfFade) {
            // The second place is silent here.
            m_second = (randomSpot() - m_fadeAt) & kLoopMask;
        } else if (m_fadeAt == kFadePeriod) {
            // The first place is silent here; the period starts again.
            m_second = (m_second + kFadePeriod) & kLoopMask;
            m_first = randomSpot();
            m_fadeAt = 0;
        }
    }
}
