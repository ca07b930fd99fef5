#pragma once

#include <array>
#include <cstdint>

/// Background noise as a receiver lets it through: white noise band-limited to a passband of
/// about 300 to 2700 Hz, running on without a break from one character to the next. Its
/// loudness follows the classic noise amplitude a: the same root-mean-square level, a / √12,
/// as the classic sample-and-hold noise of that amplitude. One per stream; the state carries
/// over between calls. Main thread only (one owner).
class ReceiverNoise
{
public:
    /// Lowest and highest frequency of the passband, Hz.
    static constexpr double kLowEdgeHz = 300.0;
    static constexpr double kHighEdgeHz = 2700.0;

    explicit ReceiverNoise(std::uint64_t seed = 1);

    /// Starts a new noise stream from seed, already settled, so that its first values are as
    /// loud as the rest. Main thread only.
    void reseed(std::uint64_t seed);
    /// Writes the next frames noise values for amplitude (0 writes zeros and leaves the stream
    /// where it is) into out. Real-time safe.
    void generate(float *out, int frames, int amplitude);

private:
    struct Biquad
    {
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float z1 = 0, z2 = 0;
    };
    float white();
    float filtered(float x);

    std::uint64_t m_state = 1;
    std::array<Biquad, 3> m_stages{};
    // Amplitude of white input that gives the classic level at amplitude 1.
    double m_gainPerAmplitude = 0.0;
};
