#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QPointer>

#include "audio/AudioBackend.h"
#include "audio/EventLoopDrainer.h"
#include "audio/Mixer.h"

class VirtualVoice;
class VirtualTimer;

/// Virtual time for tests and rendering to a file. Time counts frames from the back end's
/// start and moves only inside runUntil/runFor: each step goes to the earliest of the next
/// buffer end (over all voices) and the next due tick, mixing what the voices play on the
/// way when a sink is set, and delivers that one event -- a finished buffer through its
/// WaveOut's completion route, or a tick of a timer -- then runs the event loop until idle so
/// that handlers can queue the next buffer before time moves on. A voice whose queue is dry
/// plays silence. On a tie, buffer ends come before ticks, earlier voice slots before later
/// ones, and earlier-made timers before later ones. Nothing reads the wall clock, so every
/// run is the same. Main thread only.
class VirtualBackend final : public AudioBackend
{
public:
    /// Receives the mixed output as it is played: frames interleaved stereo frames (2 ×
    /// frames values).
    using MixSink = std::function<void(const std::int16_t *samples, int frames)>;

    /// Gives room for frames interleaved stereo frames that the back end then fills with the
    /// mix before it asks again: the mix is written where it is wanted, without a copy.
    using MixSpace = std::function<std::int16_t *(int frames)>;
    /// Most frames asked of a MixSpace at once.
    static constexpr int kMostSpaceFrames = 1 << 16;

    VirtualBackend();
    /// Every WaveOut and timer on it must be gone first.
    ~VirtualBackend() override;

    AudioBackendKind kind() const override { return AudioBackendKind::Virtual; }
    Clock &clock() override;
    std::unique_ptr<AudioVoice> openVoice(VoiceClient &client, QString *errorText) override;
    void setMixInSynthesisRange(bool on) override { m_mixer.setSynthesisRange(on); }

    /// Sets (or, with an empty function, removes) the receiver of the mix. Without one the
    /// voices are only moved on, which is faster. Main thread only.
    void setMixSink(MixSink sink);
    /// Sets (or removes) where the mix is written, in place of a sink. Main thread only.
    void setMixSpace(MixSpace space);
    /// Keeps the calls posted through postCall in a queue of the back end's own (true) instead
    /// of posting them to Qt's event loop (false, the default). After each event the back end
    /// then runs that queue until it is empty and delivers the events posted to the event loop
    /// all the same, without a system call: no wake-up and no poll, and no timer or descriptor
    /// of the event loop is served. For a caller that drives the back end alone (a render),
    /// whose voices take the callback route (a window message is a posted event, and posting
    /// one wakes the event loop). Main thread only.
    void setOwnCallQueue(bool on) { m_ownQueue = on; }
    void postCall(QObject *context, std::function<void()> call) override;
    /// The time of day at frame 0, seconds since midnight (default 0). Main thread only.
    void setStartTimeOfDay(double seconds);
    /// The virtual time in frames since the start.
    std::int64_t now() const { return m_now; }

    /// Runs the event loop until idle, then delivers events until done() is true (returns
    /// true), nothing is left to happen (false), or maxFrames frames have passed (false; time
    /// is then exactly maxFrames later, and events due at that frame have been delivered).
    /// done() is checked before the first event and after each. Main thread only.
    bool runUntil(const std::function<bool()> &done, std::int64_t maxFrames = -1);
    /// Runs for exactly frames frames, delivering every event due up to and including the
    /// last frame. Main thread only.
    void runFor(std::int64_t frames);
    /// Runs the event loop until idle without moving time (with its own call queue: that queue
    /// and the posted events). Main thread only.
    void drainEvents();

private:
    friend class VirtualVoice;
    friend class VirtualTimer;
    friend class VirtualClock;

    void advanceTo(std::int64_t frame);
    bool deliverOneFinished();
    VirtualTimer *nextTimer() const;
    void runOwnQueue();

    struct PostedCall
    {
        QPointer<QObject> context;
        std::function<void()> call;
    };

    Mixer m_mixer;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<EventLoopDrainer> m_drainer;
    MixSink m_sink;
    MixSpace m_space;
    std::vector<std::int16_t> m_mixBuffer;
    std::int64_t m_now = 0;
    double m_startTimeOfDay = 0.0;
    std::array<VirtualVoice *, Mixer::kMaxVoices> m_voices{};
    std::vector<VirtualTimer *> m_timers; // in the order they were made
    std::deque<PostedCall> m_calls; // the own call queue, oldest first
    bool m_ownQueue = false;
};
