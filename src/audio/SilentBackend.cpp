/*
 * Models playback by time alone: write turns a buffer's length into the frame at which it would
 * end, and the samples are never read. Each voice enters itself in the back end's map, and write,
 * reset and destruction all call schedule, which arms the one shared single-shot timer for the
 * earliest end at the front of a queue. When it fires, dispatch hands the ended buffers to their
 * clients and schedules again.
 */
#include "audio/SilentBackend.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "audio/Mixer.h"
#include "audio/PcmFormat.h"

/// A voice of the silent back end: its queue with the frame at which each buffer ends.
class SilentVoice final : public AudioVoice
{
public:
    struct Queued
    {
        WaveHeader *header;
        // Counted from the back end's start, so a late timer does not shift the buffers behind
        // this one.
        std::int64_t endFrame;
    };

    SilentVoice(SilentBackend &backend, VoiceClient &client, int id)
        : m_backend(backend)
        , m_client(client)
        , m_id(id)
    {
        m_backend.m_voices[m_id] = this;
    }

    ~SilentVoice() override
    {
        m_backend.m_voices.erase(m_id);
        // The timer may be armed for a buffer of this voice. Headers still queued are not given
        // back here; WaveOut::close marks them itself.
        m_backend.schedule();
    }

    WaveResult write(WaveHeader *header, QString *) override
    {
        if (static_cast<int>(m_queue.size()) >= Mixer::kQueueCapacity)
            return WaveResult::QueueFull;
        // A voice whose queue has run dry starts again now, as a device would.
        const std::int64_t now = m_backend.nowFrames();
        // Two buffers of 4410 frames written at frames 1000 and 3000 end at 5410 and 9820, since
        // the second starts where the first ends.
        const std::int64_t start = m_queue.empty() ? now : std::max(now, m_queue.back().endFrame);
        m_queue.push_back({header, start + header->bufferLength / Pcm::kBytesPerFrame});
        m_backend.schedule();
        return WaveResult::Ok;
    }

    void reset() override
    {
        // Swapped out first, so a client that writes from voiceFinished adds to a fresh queue and
        // not to the one being walked.
        std::deque<Queued> taken;
        taken.swap(m_queue);
        m_backend.schedule();
        for (const Queued &q : taken)
            m_client.voiceFinished(q.header);
    }

    std::deque<Queued> &queue() { return m_queue; }
    VoiceClient &client() { return m_client; }

private:
    SilentBackend &m_backend;
    VoiceClient &m_client;
    const int m_id;
    std::deque<Queued> m_queue;
};

SilentBackend::SilentBackend()
{
    m_elapsed.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { dispatch(); });
}

SilentBackend::~SilentBackend() = default;

std::unique_ptr<AudioVoice> SilentBackend::openVoice(VoiceClient &client, QString *)
{
    return std::make_unique<SilentVoice>(*this, client, m_nextId++);
}

std::int64_t SilentBackend::nowFrames() const
{
    return m_elapsed.nsecsElapsed() * Pcm::kFramesPerSecond / 1000000000;
}

void SilentBackend::schedule()
{
    std::int64_t earliest = -1;
    for (const auto &[id, voice] : m_voices) {
        if (!voice->queue().empty()) {
            const std::int64_t end = voice->queue().front().endFrame;
            if (earliest < 0 || end < earliest)
                earliest = end;
        }
    }
    if (earliest < 0) {
        m_timer.stop();
        return;
    }
    // An end already passed gives 0, which fires as soon as the event loop runs. 100 frames are
    // 2.27 ms and become 3.
    const std::int64_t wait = std::max<std::int64_t>(earliest - nowFrames(), 0);
    // Rounded up, so the timer never fires before the buffer has ended.
    m_timer.start(
        static_cast<int>((wait * 1000 + Pcm::kFramesPerSecond - 1) / Pcm::kFramesPerSecond));
}

void SilentBackend::dispatch()
{
    const std::int64_t now = nowFrames();
    for (;;) {
        // The earliest ended buffer over all voices; the earlier-opened voice on a tie.
        SilentVoice *next = nullptr;
        for (const auto &[id, voice] : m_voices) {
            const auto &q = voice->queue();
            if (!q.empty() && q.front().endFrame <= now
                && (!next || q.front().endFrame < next->queue().front().endFrame))
                next = voice;
        }
        if (!next)
            break;
        // Taken off before the client is called, since the client may write to or destroy the
        // voice. The search then starts afresh, so next is not used after the call.
        WaveHeader *header = next->queue().front().header;
        next->queue().pop_front();
        next->client().voiceFinished(header);
    }
    schedule();
}
