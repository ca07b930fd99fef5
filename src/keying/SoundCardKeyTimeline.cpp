#include "keying/SoundCardKeyTimeline.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include <portaudio.h>

#include "audio/SoundDeviceList.h"
#include "audio/SoundSystemProbe.h"
#include "audio/SpscQueue.h"
#include "decoding/ToneDetector.h"
#include "keying/MonotonicTime.h"

namespace {
constexpr std::size_t kBlockFrames = 256;

int onInput(const void *input, void *, unsigned long frames, const PaStreamCallbackTimeInfo *time,
            PaStreamCallbackFlags flags, void *self)
{
    // The ADC time of the first frame on the monotonic clock: PortAudio's own clock may be
    // another, but the distance from now to the ADC time is the same on both.
    std::int64_t adc = monotonicNowNs();
    if (time && time->currentTime > 0.0 && time->inputBufferAdcTime > 0.0) {
        const double behind = time->currentTime - time->inputBufferAdcTime;
        if (behind > 0.0 && behind < 1.0)
            adc -= std::int64_t(std::llround(behind * 1e9));
    }
    if (input)
        static_cast<SoundCardKeyTimeline *>(self)->capture(
            static_cast<const float *>(input), frames, adc, (flags & paInputOverflow) != 0);
    return paContinue;
}
} // namespace

struct SoundCardKeyTimeline::Blocks
{
    struct Block
    {
        std::int64_t firstNs = 0;
        std::uint32_t count = 0;
        std::array<float, kBlockFrames> samples{};
    };
    // About 1.5 s at 44.1 kHz: the worker may be held up that long before samples are lost.
    SpscQueue<Block, 256> queue;
};

SoundCardKeyTimeline::SoundCardKeyTimeline(const QString &device)
    : m_device(device)
{ }

SoundCardKeyTimeline::~SoundCardKeyTimeline()
{
    close();
}

QString SoundCardKeyTimeline::open()
{
    close();
    QString why;
    SoundSystemProbe::quietLibraries();
    if (!SoundSystemProbe::defaultOutputUsable(&why))
        return tr("The sound system cannot be started: %1").arg(why);
    if (const PaError error = Pa_Initialize(); error != paNoError)
        return tr("The sound system cannot be started: %1")
            .arg(QString::fromLocal8Bit(Pa_GetErrorText(error)));
    const PaDeviceIndex device = m_device.isEmpty()
        ? Pa_GetDefaultInputDevice()
        : SoundDeviceList::indexOf(SoundDeviceList::Direction::Input, m_device);
    const PaDeviceInfo *info
        = device == paNoDevice || device < 0 ? nullptr : Pa_GetDeviceInfo(device);
    if (!info) {
        Pa_Terminate();
        return m_device.isEmpty() ? tr("There is no sound input to read the key's tone from.")
                                  : tr("The sound input %1 is not available.").arg(m_device);
    }
    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = 1;
    parameters.sampleFormat = paFloat32;
    parameters.suggestedLatency = info->defaultLowInputLatency;
    m_sampleRate = int(std::lround(info->defaultSampleRate));
    m_blocks = std::make_unique<Blocks>();
    m_originNs = -1;
    m_frames = 0;
    m_dropped.store(0);
    PaStream *stream = nullptr;
    PaError error = Pa_OpenStream(&stream, &parameters, nullptr, m_sampleRate,
                                  paFramesPerBufferUnspecified, paNoFlag, &onInput, this);
    if (error == paNoError) {
        error = Pa_StartStream(stream);
        if (error != paNoError)
            Pa_CloseStream(stream);
    }
    if (error != paNoError) {
        Pa_Terminate();
        m_sampleRate = 0;
        return tr("The sound input %1 cannot be opened: %2")
            .arg(QString::fromLocal8Bit(info->name),
                 QString::fromLocal8Bit(Pa_GetErrorText(error)));
    }
    m_stream = stream;
    ToneDetector::Options options;
    options.sampleRate = m_sampleRate;
    m_detector = std::make_unique<ToneDetector>(options);
    {
        const std::lock_guard lock(m_foundMutex);
        m_found.clear();
        m_pitchHz = 0.0;
    }
    m_working.store(true);
    m_worker = std::thread([this] { work(); });
    return {};
}

void SoundCardKeyTimeline::close()
{
    if (!m_stream)
        return;
    // The callback has run for the last time once the stream is closed.
    Pa_StopStream(static_cast<PaStream *>(m_stream));
    Pa_CloseStream(static_cast<PaStream *>(m_stream));
    m_stream = nullptr;
    Pa_Terminate();
    m_working.store(false);
    m_worker.join();
    m_detector->finish();
    const std::lock_guard lock(m_foundMutex);
    const KeyTimeline last = m_detector->take();
    m_found.insert(m_found.end(), last.begin(), last.end());
    m_detector.reset();
    m_blocks.reset();
    m_sampleRate = 0;
}

KeyTimeline SoundCardKeyTimeline::take()
{
    const std::lock_guard lock(m_foundMutex);
    KeyTimeline found;
    found.swap(m_found);
    return found;
}

double SoundCardKeyTimeline::pitchHz() const
{
    const std::lock_guard lock(m_foundMutex);
    return m_pitchHz;
}

void SoundCardKeyTimeline::capture(const float *samples, unsigned long count, std::int64_t adcNs,
                                   bool afterLoss)
{
    // Samples the device lost before these would move every later time by as much as was
    // lost: the count starts again from these samples' own time.
    if (m_originNs < 0 || afterLoss)
        m_originNs = adcNs - m_frames * 1'000'000'000 / m_sampleRate;
    while (count > 0) {
        Blocks::Block block;
        block.count = std::uint32_t(std::min<unsigned long>(count, kBlockFrames));
        // Counted in samples from the first one: the sound card's clock keeps the spacing
        // exact whenever the callbacks come.
        block.firstNs = m_originNs + m_frames * 1'000'000'000 / m_sampleRate;
        std::copy_n(samples, block.count, block.samples.begin());
        if (!m_blocks->queue.push(block))
            m_dropped.fetch_add(block.count);
        m_frames += block.count;
        samples += block.count;
        count -= block.count;
    }
}

void SoundCardKeyTimeline::drain()
{
    Blocks::Block block;
    bool fed = false;
    while (m_blocks->queue.pop(block)) {
        m_detector->feed(block.samples.data(), block.count, block.firstNs);
        fed = true;
    }
    if (!fed)
        return;
    const KeyTimeline found = m_detector->take();
    const double pitch = m_detector->pitchHz();
    const std::lock_guard lock(m_foundMutex);
    m_found.insert(m_found.end(), found.begin(), found.end());
    m_pitchHz = pitch;
}

void SoundCardKeyTimeline::work()
{
    // The detector's work is not for the stream's callback; a few milliseconds of delay
    // here do not move the times, which come with the samples.
    while (m_working.load()) {
        drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    drain();
}
