#pragma once

#include <array>
#include <memory>

#include <QString>

#include "audio/AudioBackend.h"
#include "audio/MainThreadWaker.h"
#include "audio/Mixer.h"
#include "audio/RealClock.h"

class PortAudioVoice;

/// One PortAudio output stream for the whole program (default device, 44100 frames/s,
/// 16-bit stereo). Every voice is mixed into it by the stream's callback, which only
/// renders the Mixer; finished headers go back through the Mixer's queues and a
/// MainThreadWaker. Main thread only, except the callback.
class PortAudioBackend final : public AudioBackend
{
public:
    /// Opens and starts the stream; nullptr with PortAudio's (or the system's) text in
    /// errorText when there is no default output device or the stream fails. Main thread
    /// only.
    static std::unique_ptr<PortAudioBackend> create(QString *errorText);
    /// Stops and closes the stream. Every WaveOut on it must be closed first.
    ~PortAudioBackend() override;

    AudioBackendKind kind() const override { return AudioBackendKind::PortAudio; }
    Clock &clock() override { return m_clock; }
    std::unique_ptr<AudioVoice> openVoice(VoiceClient &client, QString *errorText) override;

    /// The name of the device that plays.
    QString deviceName() const { return m_deviceName; }
    /// The output latency the stream reports, in seconds.
    double outputLatency() const { return m_latency; }

private:
    friend class PortAudioVoice;
    PortAudioBackend();

    bool start(QString *errorText);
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
    std::array<PortAudioVoice *, Mixer::kMaxVoices> m_voices{};
};
