#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <QString>
#include <QTimer>

#include "audio/AudioBackend.h"
#include "audio/MainThreadWaker.h"
#include "audio/Mixer.h"
#include "audio/RealClock.h"

class PortAudioVoice;

/// One PortAudio output stream for the whole program (a chosen device, 44100 frames/s,
/// 16-bit stereo). Every voice is mixed into it by the stream's callback, which only
/// renders the Mixer; finished headers go back through the Mixer's queues and a
/// MainThreadWaker. The stream runs while anything is queued and stops a while after the
/// last buffer has played, so an idle window costs no processor time; the next write starts
/// it again. Main thread only, except the callback.
class PortAudioBackend final : public AudioBackend
{
public:
    /// Opens and starts the stream on the output device of that name (empty: the default
    /// device); nullptr with PortAudio's (or the system's) text in errorText when there is no
    /// default output device or the stream fails. A named device that is not there gives the
    /// default device and a text for the user in notice. Main thread only.
    static std::unique_ptr<PortAudioBackend>
    create(QString *errorText, const QString &deviceName = QString(), QString *notice = nullptr);
    /// Stops and closes the stream. Every WaveOut on it must be closed first.
    ~PortAudioBackend() override;

    AudioBackendKind kind() const override { return AudioBackendKind::PortAudio; }
    Clock &clock() override { return m_clock; }
    std::unique_ptr<AudioVoice> openVoice(VoiceClient &client, QString *errorText) override;
    void setMixInSynthesisRange(bool on) override { m_mixer.setSynthesisRange(on); }

    /// Moves the stream to the output device of that name (empty: the default device), after
    /// a fresh scan of the devices; every voice stays open and what is queued plays on. A
    /// name that is not there gives the default device and a text in notice; false with the
    /// reason when no device opens. Main thread only.
    bool switchDevice(const QString &deviceName, QString *notice, QString *errorText) override;

    /// Aborts the stream: a voice's reset is then served at once on the main thread rather
    /// than by the next callback. Main thread only.
    void stopNow() override;

    /// The name of the device that plays.
    QString deviceName() const { return m_deviceName; }
    /// The output latency the stream reports, in seconds.
    double outputLatency() const { return m_latency; }
    /// True while the stream runs (something is queued, or played a moment ago).
    bool isRunning() const { return m_running; }
    /// Times the device ran dry since the stream was opened. Any thread.
    std::uint64_t underflowCount() const override
    {
        return m_underflows.load(std::memory_order_relaxed);
    }
    /// Calls onChange on the main thread with the new count after the device ran dry.
    void setUnderflowListener(std::function<void(std::uint64_t count)> onChange) override
    {
        m_onUnderflow = std::move(onChange);
    }

    /// The latency asked of the device, in seconds: the trainer queues its buffers ahead, so
    /// it trades a short delay for a stream that survives a busy machine.
    static constexpr double kSuggestedLatency = 0.2;

private:
    friend class PortAudioVoice;
    PortAudioBackend();

    bool start(const QString &deviceName, QString *notice, QString *errorText);
    bool openStream(const QString &deviceName, QString *notice, QString *errorText);
    bool ensureRunning(QString *errorText);
    bool anythingQueued() const;
    void stopWhenIdle();
    void idleTimeout();
    void dispatchFinished();
    void deliverFinished(int slot);
    void waitForReset(int slot, std::uint32_t ticket);
    static int streamCallback(const void *input, void *output, unsigned long frames,
                              const struct PaStreamCallbackTimeInfo *timeInfo, unsigned long flags,
                              void *self);

    RealClock m_clock;
    Mixer m_mixer;
    MainThreadWaker m_waker;
    void *m_stream = nullptr;
    bool m_initialised = false;
    QString m_deviceName;
    double m_latency = 0.0;
    bool m_running = false;
    QTimer m_idle; // stops the stream once nothing has played for a while
    std::atomic<std::uint64_t> m_underflows{0}; // counted by the callback
    std::uint64_t m_underflowsShown = 0;
    std::function<void(std::uint64_t)> m_onUnderflow;
    std::array<PortAudioVoice *, Mixer::kMaxVoices> m_voices{};
};
