#include "audio/PortAudioBackend.h"

#include <algorithm>
#include <cstdio>

#include <pa_linux_alsa.h>
#include <portaudio.h>

#include "audio/OutputDevices.h"
#include "audio/PcmFormat.h"
#include "audio/PortAudioStreams.h"
#include "audio/SoundSystemProbe.h"
#include "audio/StreamLink.h"

namespace {
// How long the stream runs on after the last buffer was handed out: well past what the
// device still holds, and long enough that a short pause between sessions keeps it going.
constexpr int kIdleStopMs = 3000;

// How often the pulse of an open stream is looked at.
constexpr int kWatchMs = 200;

// How long the start and a device switch wait for PortAudio; past this it does not answer.
constexpr int kCallTimeoutMs = 5000;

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
        m_backend.m_mixer.requestReset(m_slot);
        m_backend.serveResets();
        while (m_backend.m_mixer.takeFinished(m_slot)) { }
        m_backend.m_mixer.releaseVoice(m_slot);
        m_backend.stopWhenIdle();
    }

    WaveResult write(WaveHeader *header, QString *) override
    {
        if (!m_backend.m_mixer.write(m_slot, header))
            return WaveResult::QueueFull;
        m_backend.wantOutput();
        return WaveResult::Ok;
    }

    void reset() override
    {
        m_backend.m_mixer.requestReset(m_slot);
        m_backend.serveResets();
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
    , m_pacer(m_mixer)
    , m_worker(std::make_unique<PortAudioWorker>())
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleStopMs);
    QObject::connect(&m_idle, &QTimer::timeout, &m_idle, [this] { idleTimeout(); });
    m_watchdog.setInterval(kWatchMs);
    QObject::connect(&m_watchdog, &QTimer::timeout, &m_watchdog, [this] { watch(); });
    m_retry.setInterval(kRetryMs);
    QObject::connect(&m_retry, &QTimer::timeout, &m_retry, [this] { retry(); });
    m_watchClock.start();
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
    m_mixer.setFinishedHook([](void *waker) { static_cast<MainThreadWaker *>(waker)->wake(); },
                            &m_waker);
    // PortAudio is started on the worker too (it keeps the reasons of failed calls only for
    // the thread that started it), and the first stream is opened and started while the
    // caller waits, so that a device that does not play leads to the silent back end at once.
    StreamLink *link = openLink();
    auto opened = std::make_shared<OpenedStream>();
    auto initialised = std::make_shared<bool>(false);
    const auto open = [=, started = m_started] {
        const PaError error = Pa_Initialize();
        *initialised = error == paNoError;
        if (*initialised) {
            *opened = openStream(deviceName, true, link);
            PortAudioStreams::noteStarted(*opened, *started);
        } else
            opened->errorText = PortAudioStreams::errorText(error);
    };
    if (!m_worker->run(open, kCallTimeoutMs)) {
        // The link stays with the stream that may still be opening.
        forgetLink(nullptr);
        *errorText = QObject::tr("The sound device does not answer.");
        return false;
    }
    m_initialised = *initialised;
    if (!opened->stream) {
        forgetLink(link);
        *errorText = opened->errorText;
        return false;
    }
    if (notice)
        *notice = opened->notice;
    adoptStream(link, *opened);
    stopWhenIdle();
    return true;
}

OpenedStream PortAudioBackend::openStream(const QString &deviceName, bool sayMissing,
                                          StreamLink *link)
{
    OpenedStream opened;
    bool missing = false;
    const PaDeviceIndex device = OutputDevices::playingDevice(deviceName, &missing);
    if (missing && sayMissing)
        opened.notice = QObject::tr("The sound device \"%1\" is not available; the system "
                                    "default device plays instead.")
                            .arg(deviceName);
    const PaDeviceInfo *info = device < 0 ? nullptr : Pa_GetDeviceInfo(device);
    if (!info) {
        opened.errorText = PortAudioStreams::errorText(paDeviceUnavailable);
        return opened;
    }
    opened.deviceName = QString::fromLocal8Bit(info->name);

    PaStreamParameters out{};
    out.device = device;
    out.channelCount = Pcm::kChannels;
    out.sampleFormat = paInt16;
    out.suggestedLatency = std::max(info->defaultHighOutputLatency, kSuggestedLatency);
    PaStream *stream = nullptr;
    PaError error
        = Pa_OpenStream(&stream, nullptr, &out, Pcm::kFramesPerSecond, paFramesPerBufferUnspecified,
                        paNoFlag, &PortAudioBackend::streamCallback, link);
    if (error != paNoError) {
        opened.errorText = PortAudioStreams::errorText(error);
        return opened;
    }
    if (!link) {
        // Only asked whether the device opens.
        Pa_CloseStream(stream);
        opened.stream = nullptr;
        return opened;
    }
    Pa_SetStreamFinishedCallback(stream, &PortAudioBackend::streamEnded);
    // Real-time scheduling for the callback's thread where the system grants it; without it
    // the stream runs at normal priority.
    const PaHostApiInfo *api = Pa_GetHostApiInfo(info->hostApi);
    if (api && api->type == paALSA)
        PaAlsa_EnableRealtimeScheduling(stream, 1);
    if (const PaStreamInfo *streamInfo = Pa_GetStreamInfo(stream))
        opened.latency = streamInfo->outputLatency;
    error = Pa_StartStream(stream);
    if (error != paNoError) {
        opened.errorText = PortAudioStreams::errorText(error);
        Pa_CloseStream(stream);
        return opened;
    }
    opened.stream = stream;
    return opened;
}

StreamLink *PortAudioBackend::openLink()
{
    auto *link = new StreamLink(m_mixer, m_waker, m_underflows);
    // Until the stream has started, whoever moves the Mixer on now goes on doing so.
    link->startHeld();
    m_link = link;
    m_phase = Phase::Opening;
    m_openedAtMs = m_watchClock.elapsed();
    m_lastWatchMs = m_openedAtMs;
    m_watchdog.start();
    return link;
}

void PortAudioBackend::forgetLink(StreamLink *owned)
{
    delete owned;
    m_link = nullptr;
    m_phase = Phase::Closed;
    m_watchdog.stop();
}

void PortAudioBackend::requestStream()
{
    StreamLink *link = openLink();
    auto opened = std::make_shared<OpenedStream>();
    m_openPending = true;
    m_worker->post(
        [=, name = m_deviceName, started = m_started] {
            *opened = openStream(name, false, link);
            PortAudioStreams::noteStarted(*opened, *started);
        },
        &m_context,
        [this, link, opened] {
            m_openPending = false;
            adoptStream(link, *opened);
        });
}

void PortAudioBackend::adoptStream(StreamLink *link, const OpenedStream &opened)
{
    if (link != m_link) {
        // Given up while it opened: it goes again.
        m_worker->post([stream = opened.stream, link, started = m_started] {
            PortAudioStreams::close(stream, *started, link);
        });
        return;
    }
    if (!opened.stream) {
        forgetLink(link);
        loseSound();
        return;
    }
    m_stream = opened.stream;
    m_deviceName = opened.deviceName;
    m_latency = opened.latency;
    m_phase = Phase::Playing;
    // The callback takes over from the pacer where it stopped.
    m_pacer.stop();
    m_lastCallbacks = link->callbacks.load(std::memory_order_relaxed);
    m_lastPulseMs = m_watchClock.elapsed();
    link->release();
    if (m_soundLost) {
        m_soundLost = false;
        m_retry.stop();
        notify(QObject::tr("The sound device plays again."));
    }
    stopWhenIdle();
}

void PortAudioBackend::dropStream()
{
    m_watchdog.stop();
    m_idle.stop();
    if (!m_link)
        return;
    m_link->close();
    if (m_phase == Phase::Playing) {
        m_worker->post([stream = static_cast<PaStream *>(m_stream), link = m_link,
                        started = m_started] { PortAudioStreams::close(stream, *started, link); });
    }
    // While Opening, the link goes with the stream when the worker hands it back.
    m_link = nullptr;
    m_stream = nullptr;
    m_phase = Phase::Closed;
}

void PortAudioBackend::loseSound()
{
    dropStream();
    if (!m_soundLost) {
        m_soundLost = true;
        notify(QObject::tr("The sound device has stopped playing; sessions go on without sound "
                           "until it is back."));
    }
    if (anythingQueued()) {
        m_pacer.start();
        m_retry.start();
    }
}

void PortAudioBackend::wantOutput()
{
    m_idle.stop();
    if (m_soundLost) {
        m_pacer.start();
        if (!m_retry.isActive())
            m_retry.start();
        return;
    }
    if (m_phase != Phase::Closed)
        return;
    // An opening given up on has not come back: PortAudio is stuck on the worker, and
    // another opening would only queue up behind it.
    if (m_openPending)
        loseSound();
    else
        requestStream();
}

void PortAudioBackend::retry()
{
    if (!anythingQueued()) {
        m_retry.stop();
        return;
    }
    if (m_phase == Phase::Closed && !m_openPending)
        requestStream();
}

void PortAudioBackend::watch()
{
    const qint64 now = m_watchClock.elapsed();
    // A tick far too late means this whole process was held up; the stream was too.
    const bool heldUp = now - m_lastWatchMs > 3 * kWatchMs;
    m_lastWatchMs = now;
    if (!m_link)
        return;
    if (m_link->ended.load(std::memory_order_acquire)) {
        loseSound();
        return;
    }
    if (heldUp) {
        m_lastPulseMs = now;
        m_openedAtMs = now;
        return;
    }
    if (m_phase == Phase::Opening) {
        if (now - m_openedAtMs > kStartLimitMs)
            loseSound();
        return;
    }
    const std::uint64_t callbacks = m_link->callbacks.load(std::memory_order_relaxed);
    if (callbacks != m_lastCallbacks) {
        m_lastCallbacks = callbacks;
        m_lastPulseMs = now;
    } else if (now - m_lastPulseMs > kStallMs) {
        loseSound();
    }
}

void PortAudioBackend::serveResets()
{
    // The callback is kept out for the moment it takes; it plays silence meanwhile, which is
    // what a reset asks for.
    // While Opening the main thread keeps the callback out already.
    const bool hold = m_link && m_phase != Phase::Opening;
    if (hold)
        m_link->hold();
    m_mixer.serviceRequests();
    if (hold)
        m_link->release();
}

bool PortAudioBackend::switchDevice(const QString &deviceName, QString *notice, QString *errorText)
{
    // What the device still holds is cut off; the queued buffers play on the new one.
    dropStream();
    auto opened = std::make_shared<OpenedStream>();
    // A fresh scan, so that a device plugged in since the start is found; the stream is only
    // opened to see that the device plays, and opened again when something is queued.
    auto initialised = std::make_shared<bool>(false);
    const bool answered = m_worker->run(
        [=, wasInitialised = m_initialised, started = m_started] {
            if (wasInitialised) {
                PortAudioStreams::closeEvery(*started);
                Pa_Terminate();
            }
            const PaError error = Pa_Initialize();
            *initialised = error == paNoError;
            if (!*initialised) {
                opened->errorText = PortAudioStreams::errorText(error);
                return;
            }
            *opened = openStream(deviceName, true, nullptr);
            if (!opened->errorText.isEmpty() && !deviceName.isEmpty())
                *opened = openStream(QString(), false, nullptr);
        },
        kCallTimeoutMs);
    // A scan that never came back may still start PortAudio, or not: it is left alone then.
    m_initialised = answered && *initialised;
    const bool opens = answered && opened->errorText.isEmpty();
    if (!opens) {
        if (errorText)
            *errorText
                = answered ? opened->errorText : QObject::tr("The sound device does not answer.");
        // The window says so; what is queued goes on without sound.
        m_soundLost = true;
        loseSound();
        return false;
    }
    m_deviceName = opened->deviceName;
    if (notice)
        *notice = opened->notice;
    if (anythingQueued()) {
        requestStream();
    } else {
        m_soundLost = false;
        m_retry.stop();
    }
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
    if (anythingQueued()) {
        m_idle.stop();
        return;
    }
    m_pacer.stop();
    if (m_phase != Phase::Closed && !m_idle.isActive())
        m_idle.start();
}

void PortAudioBackend::stopNow()
{
    // The stream is handed to the worker to close; nothing here waits for the device.
    m_pacer.stop();
    m_retry.stop();
    dropStream();
}

void PortAudioBackend::idleTimeout()
{
    // Only silence is left in the device by now, so nothing audible is cut off.
    if (!anythingQueued())
        dropStream();
}

PortAudioBackend::~PortAudioBackend()
{
    m_pacer.stop();
    m_retry.stop();
    dropStream();
    if (const std::uint64_t dry = underflowCount())
        std::fprintf(stderr, "pald-trainer: the sound device ran dry (underflows: %llu)\n",
                     static_cast<unsigned long long>(dry));
    if (m_initialised)
        m_worker->post([started = m_started] {
            PortAudioStreams::closeEvery(*started);
            Pa_Terminate();
        });
    m_worker.reset();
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
    auto *link = static_cast<StreamLink *>(self);
    auto *out = static_cast<std::int16_t *>(output);
    link->callbacks.fetch_add(1, std::memory_order_relaxed);
    if (!link->enter()) {
        std::fill_n(out, frames * Pcm::kChannels, std::int16_t{0});
        link->hadQueued = false;
        return paContinue;
    }
    // Only a cut into sound that was queued counts: an idle or new stream that runs dry
    // has lost nothing.
    if ((flags & paOutputUnderflow) && link->hadQueued) {
        link->underflows.fetch_add(1, std::memory_order_relaxed);
        link->waker.wake();
    }
    link->mixer.render(out, static_cast<int>(frames));
    link->hadQueued = link->mixer.hasQueued();
    link->leave();
    return paContinue;
}

void PortAudioBackend::streamEnded(void *self)
{
    auto *link = static_cast<StreamLink *>(self);
    link->ended.store(true, std::memory_order_release);
    // The waker belongs to the back end, which is there only while the link is open.
    if (link->enter()) {
        link->waker.wake();
        link->leave();
    }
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
    if (m_link && m_link->ended.load(std::memory_order_acquire))
        loseSound();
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

void PortAudioBackend::notify(const QString &text)
{
    if (m_onNotice)
        m_onNotice(text);
}
