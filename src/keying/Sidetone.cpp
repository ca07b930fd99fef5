/*
 * Makes the tone from two running values, a step along the edge and a phase in turns. The key
 * moves only the step, and a fall reads the rise table backwards. Both carry over between render()
 * calls, so blocks join without a jump.
 */
#include "keying/Sidetone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/PcmFormat.h"

Sidetone::Sidetone(const std::vector<float> &rise, int framesPerSecond)
    : m_edgeFrames(std::clamp(static_cast<int>(rise.size()) - 1, 1, kMaxEdgeFrames))
    , m_framesPerSecond(std::max(1, framesPerSecond))
{
    // Fails for 0 or 1 values (the length kept is 1) and for more than 4097 (it is 4096).
    if (static_cast<int>(rise.size()) == m_edgeFrames + 1) {
        std::copy(rise.begin(), rise.end(), m_rise);
    } else {
        // No edge given (or one too long to hold): a plain cosine rise of the length kept.
        for (int k = 0; k <= m_edgeFrames; ++k)
            m_rise[k]
                = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * k / m_edgeFrames));
    }
    setTone(750, Pcm::kClamp / 2);
}

void Sidetone::setTone(int pitchHz, int level)
{
    m_increment = std::clamp(pitchHz, 1, m_framesPerSecond / 2) / double(m_framesPerSecond);
    m_level = static_cast<float>(std::clamp(level, 0, int(Pcm::kClamp)));
}

void Sidetone::render(std::int16_t *out, int frames, bool down)
{
    for (int i = 0; i < frames; ++i) {
        if (down) {
            if (m_step < m_edgeFrames)
                ++m_step;
        } else if (m_step > 0) {
            --m_step;
        }
        std::int16_t value = 0;
        if (m_step > 0) {
            const double wave = std::sin(2.0 * std::numbers::pi * m_phase);
            value = static_cast<std::int16_t>(std::lround(wave * m_rise[m_step] * m_level));
        }
        // Advances in silence and without a buffer too, which keeps the phase unbroken.
        m_phase += m_increment;
        // One subtraction is enough, as setTone() limits the increment to half a turn.
        if (m_phase >= 1.0)
            m_phase -= 1.0;
        if (out) {
            out[2 * i] = value;
            out[2 * i + 1] = value;
        }
    }
}
