#include "keying/SidetoneStream.h"

#include <algorithm>
#include <thread>

#include <QObject>
#include <pa_linux_alsa.h>
#include <portaudio.h>

#include "audio/OutputDevices.h"
#include "audio/PcmFormat.h"
#include "audio/PortAudioStreams.h"
#include "audio/PortAudioWorker.h"
#include "audio/SoundSystemProbe.h"
#include "keying/MonotonicTime.h"
#include "keying/SendingEngine.h"

/// What the callback reaches, and the gate that keeps it out once the stream is given up:
/// the callback never waits at it, it plays silence instead.
struct SidetoneStream::Link
{
    explicit Link(SendingEngine &engine)
        : engine(engine)
    { }

    bool enter()
    {
        int expected = kFree;
        return state.compare_exchange_strong(expected, kInside, std::memory_order_acquire,
                                             std::memory_order_relaxed);
    }
    void leave() { state.store(kFree, std::memory_order_release); }
    // Waits at most for one callback to end, which never blocks.
    void shut()
    {
        int expected = kFree;
        while (!state.compare_exchange_weak(expected, kShut, std::memory_order_acquire,
                                            std::memory_order_relaxed)) {
            if (expected == kShut)
                return;
            expected = kFree;
            std::this_thread::yield();
        }
    }

    SendingEngine &engine;
    double latency = 0.0; // seconds, as the stream reports it
    std::atomic<std::uint64_t> underflows{0};
    std::atomic<std::uint64_t> callbacks{0};
    std::atomic<std::int64_t> clockOffsetNs{0};
    std::atomic<std::int64_t> deviceDelayNs{0};
    static constexpr int kFree = 0;
    static constexpr int kInside = 1;
    static constexpr int kShut = 2;
    std::atomic<int> state{kFree};
};

namespace {

// The stream's times, PortAudio's stream clock (Pa_GetStreamTime), are tied to the key's
// clock here: the monotonic clock is read in the callback, and the time until the buffer
// reaches the device (its DAC time less the callback's current time, both on the stream
// clock) is added to it. Only that difference of two stream times is used, so the offset of
// the stream clock from the monotonic clock does not matter; it is kept for the benchmark.
int callback(const void *, void *output, unsigned long frames,
             const PaStreamCallbackTimeInfo *timeInfo, PaStreamCallbackFlags flags, void *user)
{
    auto *link = static_cast<SidetoneStream::Link *>(user);
    auto *out = static_cast<std::int16_t *>(output);
    if (flags & paOutputUnderflow)
        link->underflows.fetch_add(1, std::memory_order_relaxed);
    if (!link->enter()) {
        std::fill(out, out + Pcm::kChannels * frames, std::int16_t{0});
        return paContinue;
    }
    const std::int64_t now = monotonicNowNs();
    std::int64_t toDacNs = static_cast<std::int64_t>(link->latency * 1e9);
    if (timeInfo && timeInfo->currentTime > 0
        && timeInfo->outputBufferDacTime >= timeInfo->currentTime) {
        toDacNs = static_cast<std::int64_t>((timeInfo->outputBufferDacTime - timeInfo->currentTime)
                                            * 1e9);
        link->clockOffsetNs.store(now - static_cast<std::int64_t>(timeInfo->currentTime * 1e9),
                                  std::memory_order_relaxed);
    }
    link->deviceDelayNs.store(toDacNs, std::memory_order_relaxed);
    link->engine.process(out, static_cast<int>(frames), now, now + toDacNs);
    link->callbacks.fetch_add(1, std::memory_order_relaxed);
    link->leave();
    return paContinue;
}

struct Opened
{
    PaStream *stream = nullptr;
    bool initialised = false;
    QString deviceName;
    QString missing; // the named device that was not there
    QString reason; // PortAudio's, when it did not open
    double latency = 0.0;
};

// On the worker.
Opened openOn(const QString &deviceName, int bufferFrames, SidetoneStream::Link *link)
{
    Opened opened;
    const PaError init = Pa_Initialize();
    if (init != paNoError) {
        opened.reason = PortAudioStreams::errorText(init);
        return opened;
    }
    opened.initialised = true;
    bool missing = false;
    const PaDeviceIndex device = OutputDevices::playingDevice(deviceName, &missing);
    if (missing)
        opened.missing = deviceName;
    const PaDeviceInfo *info = device < 0 ? nullptr : Pa_GetDeviceInfo(device);
    if (!info) {
        opened.reason = PortAudioStreams::errorText(paDeviceUnavailable);
        return opened;
    }
    opened.deviceName = QString::fromLocal8Bit(info->name);
    PaStreamParameters out{};
    out.device = device;
    out.channelCount = Pcm::kChannels;
    out.sampleFormat = paInt16;
    // Two buffers in the device: one playing, one being made.
    out.suggestedLatency = 2.0 * bufferFrames / Pcm::kFramesPerSecond;
    PaStream *stream = nullptr;
    PaError error
        = Pa_OpenStream(&stream, nullptr, &out, Pcm::kFramesPerSecond,
                        static_cast<unsigned long>(bufferFrames), paNoFlag, &callback, link);
    if (error != paNoError) {
        opened.reason = PortAudioStreams::errorText(error);
        return opened;
    }
    const PaHostApiInfo *api = Pa_GetHostApiInfo(info->hostApi);
    if (api && api->type == paALSA)
        PaAlsa_EnableRealtimeScheduling(stream, 1);
    if (const PaStreamInfo *streamInfo = Pa_GetStreamInfo(stream))
        opened.latency = streamInfo->outputLatency;
    link->latency = opened.latency;
    error = Pa_StartStream(stream);
    if (error != paNoError) {
        opened.reason = PortAudioStreams::errorText(error);
        Pa_CloseStream(stream);
        return opened;
    }
    opened.stream = stream;
    return opened;
}

} // namespace

SidetoneStream::SidetoneStream(SendingEngine &engine)
    : m_engine(engine)
{ }

SidetoneStream::~SidetoneStream()
{
    close();
}

QString SidetoneStream::open(const QString &deviceName, int bufferFrames, QString *notice)
{
    close();
    m_bufferFrames
        = bufferFrames > 0 ? std::max(bufferFrames, kMinBufferFrames) : kDefaultBufferFrames;
    QString why;
    SoundSystemProbe::quietLibraries();
    if (!SoundSystemProbe::defaultOutputUsable(&why))
        return QObject::tr("The sidetone cannot play: %1").arg(why);
    m_engine.detachClock();
    m_worker = std::make_unique<PortAudioWorker>();
    auto link = std::make_shared<Link>(m_engine);
    auto opened = std::make_shared<Opened>();
    const bool answered = m_worker->run(
        [opened, link, deviceName, frames = m_bufferFrames] {
            *opened = openOn(deviceName, frames, link.get());
        },
        kCallTimeoutMs);
    if (!answered) {
        // Whatever opens later must not reach the engine.
        link->shut();
        m_worker.reset();
        return QObject::tr("The sidetone cannot play: the sound device does not answer.");
    }
    if (!opened->stream) {
        if (opened->initialised)
            m_worker->run([] { Pa_Terminate(); }, kCallTimeoutMs);
        m_worker.reset();
        return QObject::tr("The sidetone cannot play: %1").arg(opened->reason);
    }
    m_link = link;
    m_stream = opened->stream;
    m_deviceName = opened->deviceName;
    m_latency = opened->latency;
    if (notice && !opened->missing.isEmpty())
        *notice = QObject::tr("The sound device \"%1\" is not available; the sidetone plays on "
                              "the system default device instead.")
                      .arg(opened->missing);
    return QString();
}

void SidetoneStream::close()
{
    if (m_link)
        m_link->shut();
    if (m_stream && m_worker) {
        // The link goes with the job: a stream that never closes keeps it.
        m_worker->run(
            [stream = static_cast<PaStream *>(m_stream), link = m_link] {
                Pa_AbortStream(stream);
                Pa_CloseStream(stream);
                Pa_Terminate();
            },
            kCallTimeoutMs);
    }
    m_stream = nullptr;
    m_link.reset();
    m_worker.reset();
}

std::uint64_t SidetoneStream::underflowCount() const
{
    return m_link ? m_link->underflows.load(std::memory_order_relaxed) : 0;
}

std::uint64_t SidetoneStream::callbackCount() const
{
    return m_link ? m_link->callbacks.load(std::memory_order_relaxed) : 0;
}

std::int64_t SidetoneStream::streamClockOffsetNs() const
{
    return m_link ? m_link->clockOffsetNs.load(std::memory_order_relaxed) : 0;
}

std::int64_t SidetoneStream::deviceDelayNs() const
{
    return m_link ? m_link->deviceDelayNs.load(std::memory_order_relaxed) : 0;
}
