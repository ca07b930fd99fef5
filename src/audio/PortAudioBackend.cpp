#include "audio/PortAudioBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <QPointer>

#include <pa_linux_alsa.h>
#include <portaudio.h>

#include "audio/OutputDevices.h"
#include "audio/PcmFormat.h"
#include "audio/SoundSystemProbe.h"

namespace {
QString paText(PaError error)
{
    if (error == paUnanticipatedHostError) {
        const PaHostErrorInfo *info = Pa_GetLastHostErrorInfo();
        if (info && info->errorText && *info->errorText)
            return QString::fromLocal8Bit(info->errorText);
    }
    return QString::fromLocal8Bit(Pa_GetErrorText(error));
}

// A reset is served at the callback's next period; past this the stream counts as stuck.
constexpr auto kResetTimeout = std::chrono::seconds(2);

// How long the stream runs on after the last buffer was handed out: well past what the
// device still holds, and long enough that a short pause between sessions keeps it going.
constexpr int kIdleStopMs = 3000;
} // namespace

/// A voice of the PortAudio stream: one slot of the Mixer.
class PortAudioVoice final : public AudioVoice
{
public:
    PortAudioVoice(PortAudioBackend &backend, VoiceClient &client, int slot)
        : m_backend(backend)
        , m_client(client)
        , m_slot(slot)
    {
        m_backend.m_voices[m_slot] = this;
    }

    ~PortAudioVoice() override
    {
        m_backend.m_voices[m_slot] = nullptr;
        m_backend.waitForReset(m_slot, m_backend.m_mixer.requestReset(m_slot));
        while (m_backend.m_mixer.takeFinished(m_slot)) { }
        m_backend.m_mixer.releaseVoice(m_slot);
        m_backend.stopWhenIdle();
    }

    WaveResult write(WaveHeader *header, QString *errorText) override
    {
        if (!m_backend.ensureRunning(errorText))
            return WaveResult::DeviceError;
        return m_backend.m_mixer.write(m_slot, header) ? WaveResult::Ok : WaveResult::QueueFull;
    }

    void reset() override
    {
        m_backend.waitForReset(m_slot, m_backend.m_mixer.requestReset(m_slot));
        m_backend.deliverFinished(m_slot);
        m_backend.stopWhenIdle();
    }

    VoiceClient &client() { return m_client; }

private:
    PortAudioBackend &m_backend;
    VoiceClient &m_client;
    const int m_slot;
};

PortAudioBackend::PortAudioBackend()
    : m_waker([this] { dispatchFinished(); })
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleStopMs);
    QObject::connect(&m_idle, &QTimer::timeout, &m_idle, [this] { idleTimeout(); });
}

std::unique_ptr<PortAudioBackend>
PortAudioBackend::create(QString *errorText, const QString &deviceName, QString *notice)
{
    std::unique_ptr<PortAudioBackend> backend(new PortAudioBackend);
    QString error;
    if (!backend->start(deviceName, notice, &error)) {
        if (errorText)
            *errorText = error;
        return nullptr;
    }
    return backend;
}

bool PortAudioBackend::start(const QString &deviceName, QString *notice, QString *errorText)
{
    if (!m_waker.isValid()) {
        *errorText = m_waker.errorText();
        return false;
    }
    SoundSystemProbe::quietLibraries();
    if (!SoundSystemProbe::defaultOutputUsable(errorText))
        return false;
    PaError error = Pa_Initialize();
    if (error != paNoError) {
        *errorText = paText(error);
        return false;
    }
    m_initialised = true;
    m_mixer.setFinishedHook([](void *waker) { static_cast<MainThreadWaker *>(waker)->wake(); },
                            &m_waker);
    if (!openStream(deviceName, notice, errorText))
        return false;
    if (!ensureRunning(errorText))
        return false;
    stopWhenIdle();
    return true;
}

bool PortAudioBackend::openStream(const QString &deviceName, QString *notice, QString *errorText)
{
    PaDeviceIndex device = paNoDevice;
    if (!deviceName.isEmpty()) {
        device = OutputDevices::indexOf(deviceName);
        if (device < 0 && notice)
            *notice = QObject::tr("The sound device \"%1\" is not available; the system "
                                  "default device plays instead.")
                          .arg(deviceName);
    }
    if (device < 0)
        device = Pa_GetDefaultOutputDevice();
    const PaDeviceInfo *info = device == paNoDevice ? nullptr : Pa_GetDeviceInfo(device);
    if (!info) {
        *errorText = paText(paDeviceUnavailable);
        return false;
    }
    m_deviceName = QString::fromLocal8Bit(info->name);

    PaStreamParameters out{};
    out.device = device;
    out.channelCount = Pcm::kChannels;
    out.sampleFormat = paInt16;
    out.suggestedLatency = std::max(info->defaultHighOutputLatency, kSuggestedLatency);
    PaStream *stream = nullptr;
    const PaError error
        = Pa_OpenStream(&stream, nullptr, &out, Pcm::kFramesPerSecond, paFramesPerBufferUnspecified,
                        paNoFlag, &PortAudioBackend::streamCallback, this);
    if (error != paNoError) {
        *errorText = paText(error);
        return false;
    }
    m_stream = stream;
    // Real-time scheduling for the callback's thread where the system grants it; without it
    // the stream runs at normal priority.
    const PaHostApiInfo *api = Pa_GetHostApiInfo(info->hostApi);
    if (api && api->type == paALSA)
        PaAlsa_EnableRealtimeScheduling(stream, 1);
    if (const PaStreamInfo *streamInfo = Pa_GetStreamInfo(stream))
        m_latency = streamInfo->outputLatency;
    return true;
}

bool PortAudioBackend::switchDevice(const QString &deviceName, QString *notice, QString *errorText)
{
    if (m_stream) {
        // What the device still holds is cut off; the queued buffers play on the new one.
        if (m_running)
            Pa_AbortStream(m_stream);
        m_running = false;
        Pa_CloseStream(m_stream);
        m_stream = nullptr;
    }
    // A fresh scan, so that a device plugged in since the start is found.
    Pa_Terminate();
    const PaError error = Pa_Initialize();
    m_initialised = error == paNoError;
    bool opened = false;
    QString why;
    if (!m_initialised)
        why = paText(error);
    else
        opened = openStream(deviceName, notice, &why)
            || (!deviceName.isEmpty() && openStream(QString(), nullptr, &why));
    if (!opened) {
        if (errorText)
            *errorText = why;
        return false;
    }
    if (anythingQueued())
        return ensureRunning(errorText);
    return true;
}

bool PortAudioBackend::ensureRunning(QString *errorText)
{
    m_idle.stop();
    if (m_running)
        return true;
    if (!m_stream) {
        if (errorText)
            *errorText = paText(paDeviceUnavailable);
        return false;
    }
    const PaError error = Pa_StartStream(m_stream);
    if (error != paNoError) {
        if (errorText)
            *errorText = paText(error);
        return false;
    }
    m_running = true;
    return true;
}

bool PortAudioBackend::anythingQueued() const
{
    for (int slot = 0; slot < Mixer::kMaxVoices; ++slot) {
        if (m_voices[slot] && m_mixer.inFlight(slot) > 0)
            return true;
    }
    return false;
}

void PortAudioBackend::stopWhenIdle()
{
    if (!m_running)
        return;
    if (anythingQueued())
        m_idle.stop();
    else if (!m_idle.isActive())
        m_idle.start();
}

void PortAudioBackend::stopNow()
{
    m_idle.stop();
    if (!m_running)
        return;
    Pa_AbortStream(m_stream);
    m_running = false;
}

void PortAudioBackend::idleTimeout()
{
    if (!m_running || anythingQueued())
        return;
    // Only silence is left in the device by now, so nothing audible is cut off.
    Pa_AbortStream(m_stream);
    m_running = false;
}

PortAudioBackend::~PortAudioBackend()
{
    if (m_stream) {
        if (m_running)
            Pa_AbortStream(m_stream);
        Pa_CloseStream(m_stream);
    }
    if (const std::uint64_t dry = underflowCount())
        std::fprintf(stderr, "pald-trainer: the sound device ran dry (underflows: %llu)\n",
                     static_cast<unsigned long long>(dry));
    if (m_initialised)
        Pa_Terminate();
}

std::unique_ptr<AudioVoice> PortAudioBackend::openVoice(VoiceClient &client, QString *errorText)
{
    const int slot = m_mixer.claimVoice();
    if (slot < 0) {
        if (errorText)
            *errorText = QObject::tr("All %1 sound streams are in use.").arg(Mixer::kMaxVoices);
        return nullptr;
    }
    return std::make_unique<PortAudioVoice>(*this, client, slot);
}

int PortAudioBackend::streamCallback(const void *, void *output, unsigned long frames,
                                     const PaStreamCallbackTimeInfo *, PaStreamCallbackFlags flags,
                                     void *self)
{
    auto *backend = static_cast<PortAudioBackend *>(self);
    if (flags & paOutputUnderflow) {
        backend->m_underflows.fetch_add(1, std::memory_order_relaxed);
        backend->m_waker.wake();
    }
    backend->m_mixer.render(static_cast<std::int16_t *>(output), static_cast<int>(frames));
    return paContinue;
}

void PortAudioBackend::dispatchFinished()
{
    for (int slot = 0; slot < Mixer::kMaxVoices; ++slot)
        deliverFinished(slot);
    const std::uint64_t dry = underflowCount();
    if (dry != m_underflowsShown) {
        m_underflowsShown = dry;
        if (m_onUnderflow)
            m_onUnderflow(dry);
    }
    stopWhenIdle();
}

void PortAudioBackend::deliverFinished(int slot)
{
    // A handler may close this voice (or open another in its slot), so look it up again
    // before every header.
    while (PortAudioVoice *voice = m_voices[slot]) {
        WaveHeader *header = m_mixer.takeFinished(slot);
        if (!header)
            return;
        voice->client().voiceFinished(header);
    }
}

void PortAudioBackend::waitForReset(int slot, std::uint32_t ticket)
{
    if (!m_running) {
        // No callback runs on a stopped stream, so the reset is served here.
        m_mixer.serviceRequests();
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kResetTimeout;
    while (!m_mixer.resetServed(slot, ticket)) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The callback has stopped coming. Once the stream is stopped no callback runs,
            // so the reset can be served here; then the stream goes on.
            Pa_AbortStream(m_stream);
            m_mixer.serviceRequests();
            Pa_StartStream(m_stream);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
