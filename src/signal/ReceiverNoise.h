#pragma once

#include <array>
#include <cstdint>
#include <vector>

/// Background noise as a receiver lets it through: white noise band-limited to a passband of
/// about 300 to 2700 Hz, running on without a break from one character to the next. Its
/// loudness follows the classic noise amplitude a: the same root-mean-square level, a / √12,
/// as the classic sample-and-hold noise of that amplitude.
///
/// The filtered noise is made once per stream into a loop of a few seconds, and played from
/// two places of it at once that fade into each other (their weights a sine and a cosine,
/// so that the power never changes); each place jumps to a new random spot while its weight
/// is zero. That keeps the noise smooth and never repeating in step, at the cost of a table
/// look-up a frame. One per stream; the state carries over between calls. Main thread only
/// (one owner).
class ReceiverNoise
{
public:
    /// Lowest and highest frequency of the passband, Hz.
    static constexpr double kLowEdgeHz = 300.0;
    static constexpr double kHighEdgeHz = 2700.0;

    explicit ReceiverNoise(std::uint64_t seed = 1);

    /// Starts a new noise stream from seed. Main thread only.
    void reseed(std::uint64_t seed);
    /// Writes the next frames noise values for amplitude (0 writes zeros and leaves the stream
    /// where it is) into out. Real-time safe once the stream has been made (reseed, or the
    /// first call with noise).
    void generate(float *out, int frames, int amplitude);

private:
    struct Biquad
    {
        float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float z1 = 0, z2 = 0;
    };
    static float step(Biquad &s, float x);
    std::uint64_t next();
    float white();
    float filtered(float x);
    void makeLoop();
    std::uint32_t randomSpot();

    std::uint64_t m_state = 1;
    std::array<Biquad, 3> m_stages{};
    std::vector<float> m_loop; // filtered noise of root-mean-square 1, continuous round the end
    std::vector<float> m_fade; // |sin| over one period of the two places' fade
    std::uint32_t m_first = 0; // the two places in the loop
    std::uint32_t m_second = 0;
    std::uint32_t m_fadeAt = 0; // where in the fade period the stream stands
};
