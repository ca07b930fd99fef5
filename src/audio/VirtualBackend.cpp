/*
 * Simulates sound output by counting frames in m_now, which the clock and the timers read and
 * advanceTo() moves while the Mixer renders. runUntil() drives it all: it drains posted calls,
 * hands back one finished buffer if there is one, and otherwise jumps to the next buffer end or
 * tick. Voices and timers enter themselves in the back end's tables when made and leave them when
 * destroyed, so the back end holds plain pointers to them and owns neither.
 */
#include "audio/VirtualBackend.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>

#include "audio/PcmFormat.h"

/// A voice of the virtual back end: one slot of the Mixer, rendered on the main thread.
class VirtualVoice final : public AudioVoice
{
public:
    VirtualVoice(VirtualBackend &backend, VoiceClient &client, int slot)
        : m_backend(backend)
        , m_client(client)
        , m_slot(slot)
    {
        m_backend.m_voices[m_slot] = this;
    }

    ~VirtualVoice() override
    {
        // Leaving the table first keeps deliverOneFinished() away from this voice. Buffers the
        // reset finishes are then taken and dropped without telling the client, and the slot is
        // given back last, so that its next owner does not receive them.
        m_backend.m_voices[m_slot] = nullptr;
        m_backend.m_mixer.requestReset(m_slot);
        m_backend.m_mixer.serviceRequests();
        while (m_backend.m_mixer.takeFinished(m_slot)) { }
        m_backend.m_mixer.releaseVoice(m_slot);
    }

    WaveResult write(WaveHeader *header, QString *) override
    {
        return m_backend.m_mixer.write(m_slot, header) ? WaveResult::Ok : WaveResult::QueueFull;
    }

    void reset() override
    {
        m_backend.m_mixer.requestReset(m_slot);
        m_backend.m_mixer.serviceRequests();
        while (m_backend.m_voices[m_slot] == this) {
            WaveHeader *header = m_backend.m_mixer.takeFinished(m_slot);
            if (!header)
                break;
            m_client.voiceFinished(header);
        }
    }

    VoiceClient &client() { return m_client; }

private:
    VirtualBackend &m_backend;
    VoiceClient &m_client;
    const int m_slot;
};

/// A timer that ticks on virtual time.
class VirtualTimer final : public PeriodicTimer
{
public:
    // The interval is at least 1 ms and at least one frame, so each tick moves the due frame on.
    // Fractions of a frame are dropped: at 44100 frames per second, 25 ms would give 1102 frames,
    // not 1102.5.
    VirtualTimer(VirtualBackend &backend, int intervalMs, std::function<void()> onTick)
        : m_backend(backend)
        , m_intervalMs(std::max(intervalMs, 1))
        , m_intervalFrames(std::max<std::int64_t>(
              static_cast<std::int64_t>(m_intervalMs) * Pcm::kFramesPerSecond / 1000, 1))
        , m_onTick(std::move(onTick))
    {
        m_backend.m_timers.push_back(this);
    }

    ~VirtualTimer() override { std::erase(m_backend.m_timers, this); }

    void start() override
    {
        // Starting an active timer again counts a full interval from now and gives up the tick it
        // was waiting for.
        m_active = true;
        m_due = m_backend.m_now + m_intervalFrames;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int intervalMs() const override { return m_intervalMs; }

    std::int64_t due() const { return m_due; }

    /// Moves the next tick one interval on and returns the handler to call.
    std::function<void()> fire()
    {
        // Counted from the old due frame, so ticks stay evenly spaced. It happens before the
        // handler runs, so a start() in there has the last word.
        m_due += m_intervalFrames;
        // A copy, which stays valid even if the handler destroys this timer.
        return m_onTick;
    }

private:
    VirtualBackend &m_backend;
    const int m_intervalMs;
    const std::int64_t m_intervalFrames;
    std::function<void()> m_onTick;
    bool m_active = false;
    std::int64_t m_due = 0;
};

/// Virtual time as a Clock: the start time of day plus the frames played.
class VirtualClock final : public Clock
{
public:
    explicit VirtualClock(VirtualBackend &backend)
        : m_backend(backend)
    { }

    double timeOfDaySeconds() const override
    {
        const double t = m_backend.m_startTimeOfDay
            + static_cast<double>(m_backend.m_now) / Pcm::kFramesPerSecond;
        // Wraps at midnight: a start at 86399 s plus two seconds of frames gives 1.0.
        return std::fmod(t, 86400.0);
    }

    std::int64_t elapsedMs() const override
    {
        return m_backend.m_now * 1000 / Pcm::kFramesPerSecond;
    }

    std::unique_ptr<PeriodicTimer> createTimer(int intervalMs,
                                               std::function<void()> onTick) override
    {
        return std::make_unique<VirtualTimer>(m_backend, intervalMs, std::move(onTick));
    }

private:
    VirtualBackend &m_backend;
};

// The clock is made before m_now is initialised, so its constructor may store the reference but
// must not read through it.
VirtualBackend::VirtualBackend()
    : m_clock(std::make_unique<VirtualClock>(*this))
    , m_drainer(std::make_unique<EventLoopDrainer>())
    , m_mixBuffer(static_cast<std::size_t>(Mixer::kChunkFrames) * Pcm::kChannels)
{ }

VirtualBackend::~VirtualBackend() = default;

Clock &VirtualBackend::clock()
{
    return *m_clock;
}

std::unique_ptr<AudioVoice> VirtualBackend::openVoice(VoiceClient &client, QString *errorText)
{
    const int slot = m_mixer.claimVoice();
    if (slot < 0) {
        if (errorText)
            *errorText = QObject::tr("All %1 sound streams are in use.").arg(Mixer::kMaxVoices);
        return nullptr;
    }
    return std::make_unique<VirtualVoice>(*this, client, slot);
}

void VirtualBackend::setMixSink(MixSink sink)
{
    m_sink = std::move(sink);
}

void VirtualBackend::setMixSpace(MixSpace space)
{
    m_space = std::move(space);
}

void VirtualBackend::setStartTimeOfDay(double seconds)
{
    m_startTimeOfDay = seconds;
}

void VirtualBackend::postCall(QObject *context, std::function<void()> call)
{
    if (!m_ownQueue) {
        AudioBackend::postCall(context, std::move(call));
        return;
    }
    m_calls.push_back(PostedCall{context, std::move(call)});
}

void VirtualBackend::drainEvents()
{
    if (!m_ownQueue) {
        m_drainer->drain();
        return;
    }
    // What was posted to the event loop all the same (a message of the engine's) is
    // delivered too, without a look at timers and descriptors, which would cost a poll.
    do {
        runOwnQueue();
        QCoreApplication::sendPostedEvents();
    } while (!m_calls.empty());
}

void VirtualBackend::runOwnQueue()
{
    // As many calls as the event loop would deliver before giving up, so that a handler that
    // posts to itself for ever cannot hang the caller.
    for (int n = 0; n < EventLoopDrainer::kMaxPasses && !m_calls.empty(); ++n) {
        // Taken off the queue before it is called, since the call may post further ones.
        PostedCall next = std::move(m_calls.front());
        m_calls.pop_front();
        // The QPointer is null once its object has been deleted; the call is then dropped.
        if (next.context)
            next.call();
    }
}

void VirtualBackend::runFor(std::int64_t frames)
{
    // Clamped because a negative limit would mean no limit to runUntil().
    runUntil([] { return false; }, std::max<std::int64_t>(frames, 0));
}

bool VirtualBackend::runUntil(const std::function<bool()> &done, std::int64_t maxFrames)
{
    const std::int64_t end = maxFrames < 0 ? -1 : m_now + maxFrames;
    drainEvents();
    for (;;) {
        if (done())
            return true;
        // Finished buffers go out one per pass while time stands still, with done() asked again
        // after each.
        if (deliverOneFinished()) {
            drainEvents();
            continue;
        }
        const std::int64_t toEnd = m_mixer.framesToNextEnd();
        VirtualTimer *timer = nextTimer();
        const std::int64_t bufferAt = toEnd < 0 ? -1 : m_now + toEnd;
        const std::int64_t tickAt = timer ? std::max(timer->due(), m_now) : -1;
        // Neither a buffer end nor a tick lies ahead. With a limit, time still jumps to it;
        // without one, time stays where it is.
        if (bufferAt < 0 && tickAt < 0) {
            if (end >= 0)
                advanceTo(end);
            return false;
        }
        // The strict comparison puts a buffer end first on a tie. At frame 1000 with a buffer
        // ending in 500, a tick due at 1400 is the target; one due at 1500 waits for a later pass,
        // after the buffer has been delivered.
        const bool tickFirst = tickAt >= 0 && (bufferAt < 0 || tickAt < bufferAt);
        const std::int64_t target = tickFirst ? tickAt : bufferAt;
        // An event exactly at the end is still delivered; only a later one stops the run.
        if (end >= 0 && target > end) {
            advanceTo(end);
            return false;
        }
        // For a buffer end this is the whole step: the next pass collects the finished header.
        advanceTo(target);
        if (tickFirst) {
            const std::function<void()> handler = timer->fire();
            if (handler)
                handler();
            drainEvents();
        }
    }
}

void VirtualBackend::advanceTo(std::int64_t frame)
{
    // No time passes, but the Mixer still gets its call, with zero frames.
    if (frame <= m_now) {
        m_mixer.render(nullptr, 0);
        return;
    }
    while (m_now < frame) {
        // A space takes precedence, so a sink set as well receives nothing. A step of 100000
        // frames is asked for as 65536 and then 34464.
        if (m_space) {
            const int n = static_cast<int>(std::min<std::int64_t>(frame - m_now, kMostSpaceFrames));
            m_mixer.render(m_space(n), n);
            m_now += n;
            continue;
        }
        // m_mixBuffer holds just kChunkFrames stereo frames, so longer steps are cut into chunks.
        const int n = static_cast<int>(std::min<std::int64_t>(frame - m_now, Mixer::kChunkFrames));
        if (m_sink) {
            m_mixer.render(m_mixBuffer.data(), n);
            m_sink(m_mixBuffer.data(), n);
        } else {
            m_mixer.render(nullptr, n);
        }
        m_now += n;
    }
}

bool VirtualBackend::deliverOneFinished()
{
    for (int slot = 0; slot < Mixer::kMaxVoices; ++slot) {
        VirtualVoice *voice = m_voices[slot];
        if (!voice)
            continue;
        if (WaveHeader *header = m_mixer.takeFinished(slot)) {
            // Returns straight after this call, because the client may open or close voices in it
            // and the scan must start afresh.
            voice->client().voiceFinished(header);
            return true;
        }
    }
    return false;
}

VirtualTimer *VirtualBackend::nextTimer() const
{
    VirtualTimer *best = nullptr;
    for (VirtualTimer *timer : m_timers) {
        // Strictly earlier, so of two timers due at the same frame the one made first is kept.
        if (timer->isActive() && (!best || timer->due() < best->due()))
            best = timer;
    }
    return best;
}
