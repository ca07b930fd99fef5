#pragma once

#include <cstdint>

#include <QElapsedTimer>
#include <QTimer>

class Mixer;

/// Moves a Mixer on at real-time pace from a QTimer on the main thread, as a device would,
/// while no device plays: a header finishes when its last frame would have been played, so a
/// session keeps its clock without sound. The Mixer's audio side is the main thread's while
/// the pacer runs. Main thread only.
class MixerPacer
{
public:
    explicit MixerPacer(Mixer &mixer);

    /// Starts pacing from now; nothing when it runs already. Main thread only.
    void start();
    /// Stops pacing; the next start() counts from then. Main thread only.
    void stop();
    /// True while pacing.
    bool isActive() const { return m_timer.isActive(); }

    /// How often the pacer moves the Mixer on, in milliseconds.
    static constexpr int kTickMs = 10;

private:
    void tick();

    Mixer &m_mixer;
    QTimer m_timer;
    QElapsedTimer m_since;
    std::int64_t m_frames = 0; // frames moved on since start()
};
