#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include "audio/AudioBackend.h"
#include "audio/MainThreadWaker.h"
#include "audio/Mixer.h"
#include "audio/MixerPacer.h"
#include "audio/PortAudioStreams.h"
#include "audio/PortAudioWorker.h"
#include "audio/RealClock.h"

class PortAudioVoice;
class StreamLink;

/// One PortAudio output stream for the whole program (a chosen device, 44100 frames/s,
/// 16-bit stereo). Every voice is mixed into it by the stream's callback, which only
/// renders the Mixer; finished headers go back through the Mixer's queues and a
/// MainThreadWaker. The stream is opened while anything is queued and closed a while after
/// the last buffer has played, so an idle window costs no processor time; the next write
/// opens it again. Every call into PortAudio after the start runs on a PortAudioWorker, so a
/// sound server that dies or hangs never blocks the main thread. When the stream stops
/// playing (its thread ended, no period for a while, or it does not open), the Mixer is
/// moved on at real-time pace without sound, the user is told once, and a new stream is
/// tried every kRetryMs while anything is queued. Main thread only, except the callback.
class PortAudioBackend final : public AudioBackend
{
public:
    /// Opens and starts the stream on the output device of that name (empty: the default
    /// device); nullptr with PortAudio's (or the system's) text in errorText when there is no
    /// default output device or the stream fails. A named device that is not there gives the
    /// default device and a text for the user in notice. Main thread only.
    static std::unique_ptr<PortAudioBackend>
    create(QString *errorText, const QString &deviceName = QString(), QString *notice = nullptr);
    /// Closes the stream, waiting at most about PortAudioWorker::kExitWaitMs for PortAudio.
    /// Every WaveOut on it must be closed first.
    ~PortAudioBackend() override;

    AudioBackendKind kind() const override { return AudioBackendKind::PortAudio; }
    Clock &clock() override { return m_clock; }
    std::unique_ptr<AudioVoice> openVoice(VoiceClient &client, QString *errorText) override;
    void setMixInSynthesisRange(bool on) override { m_mixer.setSynthesisRange(on); }

    /// Moves the stream to the output device of that name (empty: the default device), after
    /// a fresh scan of the devices; every voice stays open and what is queued plays on. A
    /// name that is not there gives the default device and a text in notice; false with the
    /// reason when no device opens (what is queued then goes on without sound). Main thread
    /// only.
    bool switchDevice(const QString &deviceName, QString *notice, QString *errorText) override;

    /// Aborts the stream: a voice's reset is then served at once on the main thread rather
    /// than by the next callback. Main thread only.
    void stopNow() override;

    /// The name of the device that plays.
    QString deviceName() const { return m_deviceName; }
    /// The output latency the stream reports, in seconds.
    double outputLatency() const { return m_latency; }
    /// True while a stream is open or opening (something is queued, or played a moment ago).
    bool isRunning() const { return m_phase != Phase::Closed; }
    /// True while the sound has gone: what is queued is moved on without a device.
    bool isSilent() const { return m_soundLost; }
    /// Times queued sound was cut because the device ran dry, since the back end was made.
    /// Any thread.
    std::uint64_t underflowCount() const override
    {
        return m_underflows.load(std::memory_order_relaxed);
    }
    /// Calls onChange on the main thread with the new count after the device ran dry.
    void setUnderflowListener(std::function<void(std::uint64_t count)> onChange) override
    {
        m_onUnderflow = std::move(onChange);
    }
    /// Calls onNotice on the main thread when the sound goes and when it comes back.
    void setNoticeListener(std::function<void(const QString &notice)> onNotice) override
    {
        m_onNotice = std::move(onNotice);
    }

    /// The latency asked of the device, in seconds: the trainer queues its buffers ahead, so
    /// it trades a short delay for a stream that survives a busy machine.
    static constexpr double kSuggestedLatency = 0.2;
    /// A playing stream whose callback has not come for this long has stopped, in ms.
    static constexpr int kStallMs = 1500;
    /// A stream that has not opened and started after this long will not, in ms.
    static constexpr int kStartLimitMs = 4000;
    /// How often a new stream is tried while the sound has gone, in ms.
    static constexpr int kRetryMs = 1000;

private:
    friend class PortAudioVoice;
    enum class Phase
    {
        Closed, ///< no stream
        Opening, ///< a stream is being opened and started on the worker
        Playing, ///< the stream's callback renders the Mixer
    };

    PortAudioBackend();

    bool start(const QString &deviceName, QString *notice, QString *errorText);
    void wantOutput();
    // Gives up the link of a stream that did not come to play, deleting owned (the link,
    // when no stream holds it any more).
    void forgetLink(StreamLink *owned);
    StreamLink *openLink();
    void requestStream();
    void adoptStream(StreamLink *link, const OpenedStream &opened);
    void dropStream();
    void loseSound();
    void serveResets();
    bool anythingQueued() const;
    void stopWhenIdle();
    void idleTimeout();
    void watch();
    void retry();
    void dispatchFinished();
    void deliverFinished(int slot);
    void notify(const QString &text);
    static int streamCallback(const void *input, void *output, unsigned long frames,
                              const struct PaStreamCallbackTimeInfo *timeInfo, unsigned long flags,
                              void *link);
    static void streamEnded(void *link);
    static OpenedStream openStream(const QString &deviceName, bool sayMissing, StreamLink *link);

    RealClock m_clock;
    Mixer m_mixer;
    MainThreadWaker m_waker;
    MixerPacer m_pacer; // moves the Mixer on while the sound has gone
    QString m_deviceName;
    double m_latency = 0.0;
    Phase m_phase = Phase::Closed;
    void *m_stream = nullptr; // while Playing
    // The streams opened and started and not closed yet; the worker's alone.
    std::shared_ptr<PortAudioStarted> m_started = std::make_shared<PortAudioStarted>();
    StreamLink *m_link = nullptr; // while Opening or Playing
    bool m_openPending = false; // an opening on the worker has not come back yet
    bool m_soundLost = false;
    bool m_initialised = false; // PortAudio was started for this back end
    QTimer m_idle; // closes the stream once nothing has played for a while
    QTimer m_watchdog; // watches an open stream's pulse
    QTimer m_retry; // tries a new stream while the sound has gone
    QElapsedTimer m_watchClock;
    qint64 m_lastWatchMs = 0;
    qint64 m_lastPulseMs = 0;
    qint64 m_openedAtMs = 0;
    std::uint64_t m_lastCallbacks = 0;
    std::atomic<std::uint64_t> m_underflows{0}; // counted by the callback
    std::uint64_t m_underflowsShown = 0;
    std::function<void(std::uint64_t)> m_onUnderflow;
    std::function<void(const QString &)> m_onNotice;
    std::array<PortAudioVoice *, Mixer::kMaxVoices> m_voices{};
    QObject m_context; // where the worker's results arrive
    // Declared last so that it goes first: its last jobs run before the rest is released.
    std::unique_ptr<PortAudioWorker> m_worker;
};
