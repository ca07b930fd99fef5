#pragma once

#include <cstddef>
#include <vector>

/// Finds the pitch of a keyed tone: the power at every 5 Hz of the band, in frames of
/// 1/16 s under a Hann window, summed with a fading memory, and the peak taken (between
/// bins by a parabola) once it stands far above the band's median. Every frame is looked at
/// for the first seconds, then every eighth (twice a second), so a tone that moves is followed at
/// little cost. One thread at a time.
class PitchSearch
{
public:
    /// rate in samples per second; the band in Hz.
    PitchSearch(int rate, double lowestHz, double highestHz);

    /// Takes the next samples; true when the pitch was found or moved during them.
    bool feed(const float *samples, std::size_t count);
    /// The pitch, Hz; 0 while none has been found.
    double pitchHz() const { return m_pitchHz; }

private:
    bool analyse();

    int m_rate;
    double m_lowestHz;
    double m_stepHz;
    std::vector<double> m_window;
    std::vector<double> m_frame;
    std::vector<double> m_coefficients; // 2 cos(ω) of each bin
    std::vector<double> m_power;
    std::size_t m_filled = 0;
    long m_frames = 0;
    double m_pitchHz = 0.0;
};
