#include "audio/MixerPacer.h"

#include <algorithm>

#include "audio/Mixer.h"
#include "audio/PcmFormat.h"

MixerPacer::MixerPacer(Mixer &mixer)
    : m_mixer(mixer)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMs);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
}

void MixerPacer::start()
{
    if (m_timer.isActive())
        return;
    m_since.start();
    m_frames = 0;
    m_timer.start();
}

void MixerPacer::stop()
{
    m_timer.stop();
}

void MixerPacer::tick()
{
    const std::int64_t due = m_since.nsecsElapsed() * Pcm::kFramesPerSecond / 1000000000;
    // However late the timer fires, the frames are counted from the start, so the pace holds
    // on average.
    while (m_frames < due) {
        const int frames = static_cast<int>(std::min<std::int64_t>(due - m_frames, 1 << 20));
        m_mixer.render(nullptr, frames);
        m_frames += frames;
    }
}
