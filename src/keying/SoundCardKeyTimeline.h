#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include <QCoreApplication>
#include <QString>

#include "decoding/KeyTransition.h"

class ToneDetector;

/// A keyed tone on the sound-card input (an oscillator, a rig's sidetone on line or
/// microphone in) read as a key timeline: PortAudio records the chosen input, a worker thread
/// hands the samples to the tone detector, and what it finds waits for take(). The tone is
/// keyed already, so this yields transitions, not contacts. Times are on the monotonic clock:
/// the first sample's ADC time, then counted in samples.
class SoundCardKeyTimeline
{
    Q_DECLARE_TR_FUNCTIONS(SoundCardKeyTimeline)

public:
    /// device is one of the input devices SoundDeviceList names; empty for the system's default
    /// input.
    explicit SoundCardKeyTimeline(const QString &device);
    ~SoundCardKeyTimeline();
    SoundCardKeyTimeline(const SoundCardKeyTimeline &) = delete;
    SoundCardKeyTimeline &operator=(const SoundCardKeyTimeline &) = delete;

    /// Starts recording; empty when it runs, otherwise one translated sentence for the
    /// learner. Main thread only.
    QString open();
    /// Stops recording; a tone still sounding ends at the last sample, ready for take().
    /// Main thread only.
    void close();
    /// The transitions found since the last call, in time order. Main thread only.
    KeyTimeline take();
    /// The pitch followed, Hz (0 before a tone was found). Main thread only.
    double pitchHz() const;
    /// Samples lost because the worker fell behind, since open. Any thread.
    std::int64_t droppedSamples() const { return m_dropped.load(); }
    /// The rate the input records at, frames per second (0 while closed). Main thread only.
    int sampleRate() const { return m_sampleRate; }

    /// Hands count samples from the stream's callback to the worker; the first one was
    /// converted at adcNs, afterLoss when the device lost samples just before. The stream's
    /// callback only; real-time safe.
    void capture(const float *samples, unsigned long count, std::int64_t adcNs, bool afterLoss);

private:
    struct Blocks;
    void work();
    void drain();

    QString m_device;
    int m_sampleRate = 0;
    void *m_stream = nullptr;
    std::unique_ptr<Blocks> m_blocks;
    std::unique_ptr<ToneDetector> m_detector;
    std::thread m_worker;
    std::atomic<bool> m_working{false};
    std::atomic<std::int64_t> m_dropped{0};
    // The callback's own: the first sample's time and the frames counted since.
    std::int64_t m_originNs = -1;
    std::int64_t m_frames = 0;

    mutable std::mutex m_foundMutex;
    KeyTimeline m_found;
    double m_pitchHz = 0.0;
};
