#pragma once

#include <cstdint>
#include <vector>

/// The tone that follows the key: a sine at the pitch under the program's raised-cosine
/// keying edge. The edge rises while the key is down and falls while it is up, one step a
/// frame, so a mark shorter than two edges rises and falls without a click and a key that
/// comes up mid-rise falls from where it is. The tone runs on between marks without a break
/// of phase. Real-time safe after construction; one thread at a time.
class Sidetone
{
public:
    /// A tone whose edge is rise (from exactly 0 to exactly 1, one value a frame; borrowed
    /// only for the constructor), at framesPerSecond. Any thread.
    Sidetone(const std::vector<float> &rise, int framesPerSecond);

    /// The pitch in Hz and the peak level (0..32000) from the next frame on. Real-time safe.
    void setTone(int pitchHz, int level);

    /// Writes frames stereo frames (two values each) with the key held down or up for all of
    /// them into out, or only moves the tone on when out is null. Real-time safe.
    void render(std::int16_t *out, int frames, bool down);

    /// True while the tone is silent (the edge has fallen to zero). Real-time safe.
    bool isSilent() const { return m_step == 0; }

private:
    static constexpr int kMaxEdgeFrames = 4096;
    float m_rise[kMaxEdgeFrames + 1] = {};
    int m_edgeFrames = 1;
    int m_step = 0; // where on the edge the tone is, 0 silent .. m_edgeFrames full
    int m_framesPerSecond = 44100;
    double m_phase = 0.0; // in turns, 0 <= phase < 1
    double m_increment = 0.0; // turns a frame
    float m_level = 0.0f;
};
