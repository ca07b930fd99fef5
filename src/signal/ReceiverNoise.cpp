#include "signal/ReceiverNoise.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kRate = 44100.0;
// Enough for the filters' impulse response to have died away far below one sample step.
constexpr int kSettleFrames = 8192;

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

} // namespace

ReceiverNoise::ReceiverNoise(std::uint64_t seed)
{
    // A second-order high pass at the low edge and a fourth-order low pass (Butterworth) at
    // the high edge: the skirts of a receiver's SSB or CW filter.
    const Coefficients designs[3]
        = {section(true, kLowEdgeHz, std::numbers::sqrt2 / 2),
           section(false, kHighEdgeHz, 0.54119610), section(false, kHighEdgeHz, 1.3065630)};
    for (std::size_t i = 0; i < m_stages.size(); ++i) {
        const Coefficients &d = designs[i];
        m_stages[i] = {static_cast<float>(d.b0),
                       static_cast<float>(d.b1),
                       static_cast<float>(d.b2),
                       static_cast<float>(d.a1),
                       static_cast<float>(d.a2),
                       0.0f,
                       0.0f};
    }
    // The power gain of the chain: the energy of its impulse response.
    double energy = 0.0;
    for (int i = 0; i < 4 * kSettleFrames; ++i) {
        const double y = filtered(i == 0 ? 1.0f : 0.0f);
        energy += y * y;
    }
    // White input uniform in -1..1 has a variance of 1/3; the classic noise of amplitude a
    // is uniform over a span of a values, with a variance of a² / 12.
    m_gainPerAmplitude = std::sqrt(1.0 / 12.0) / std::sqrt(energy / 3.0);
    reseed(seed);
}

void ReceiverNoise::reseed(std::uint64_t seed)
{
    m_state = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
    if (m_state == 0)
        m_state = 1;
    for (Biquad &s : m_stages)
        s.z1 = s.z2 = 0.0f;
    for (int i = 0; i < kSettleFrames; ++i)
        filtered(white());
}

float ReceiverNoise::white()
{
    // xorshift64*: fast, and plenty for noise that only has to sound random.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    const std::uint64_t r = m_state * 0x2545F4914F6CDD1Dull;
    return static_cast<float>(static_cast<std::int32_t>(r >> 32)) * (1.0f / 2147483648.0f);
}

float ReceiverNoise::filtered(float x)
{
    for (Biquad &s : m_stages) {
        const float y = s.b0 * x + s.z1;
        s.z1 = s.b1 * x - s.a1 * y + s.z2;
        s.z2 = s.b2 * x - s.a2 * y;
        x = y;
    }
    return x;
}

void ReceiverNoise::generate(float *out, int frames, int amplitude)
{
    if (amplitude == 0) {
        for (int i = 0; i < frames; ++i)
            out[i] = 0.0f;
        return;
    }
    const auto gain = static_cast<float>(m_gainPerAmplitude * amplitude);
    for (int i = 0; i < frames; ++i)
        out[i] = gain * filtered(white());
}
