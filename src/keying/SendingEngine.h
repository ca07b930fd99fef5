#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "audio/SpscQueue.h"
#include "decoding/KeyTransition.h"
#include "keying/ContactQueue.h"
#include "keying/KeySource.h"
#include "keying/Keyer.h"
#include "keying/SendingSettings.h"
#include "keying/Sidetone.h"

/// Keys the keyer and the sidetone from the learner's key. Key sources hand their contact
/// changes to contactChanged() from their own threads; the sound thread calls process() for
/// each block of the sidetone stream, which runs the keyer on the stream's sample clock and
/// renders the tone; the main thread takes the keyed timeline with take().
///
/// Times: contact changes and the timeline are on CLOCK_MONOTONIC in nanoseconds. The engine
/// ties frames to that clock by what process() is told: the block asked for at time now ends
/// at the frame that a contact change made at now falls on, so every change sounds one block
/// after it was made plus what the device holds, and changes keep their spacing to the
/// frame. The tie is kept while anything is keyed; between marks it slews after a clock that
/// drifts, and starts again when a block came more than kRetieNs early or late. A change
/// older than its block (the sound thread was held up) sounds at the block's start; two
/// that then fall on one frame cancel. A frame goes back to the monotonic clock by the same
/// tie, so a straight key's timeline is the contact's own time to within half a frame, and
/// an automatic element lasts its exact length.
///
/// Without a stream, advanceVirtual() runs the same path on virtual time: for tests, and,
/// driven by a timer a little behind the monotonic clock (so that a change handed on late
/// keeps its time), where no sound device plays.
class SendingEngine final : public KeyContactSink
{
public:
    static constexpr int kFramesPerSecond = 44100;
    /// A block that comes this much off the tie starts it again, in nanoseconds.
    static constexpr std::int64_t kRetieNs = 20'000'000;
    /// The block advanceVirtual() moves on by, in frames.
    static constexpr int kVirtualBlockFrames = 64;

    /// An engine whose sidetone rises and falls over the program's raised-cosine keying edge
    /// of edgeMs milliseconds (the "Keying Edge" setting). Main thread.
    explicit SendingEngine(const SendingSettings &settings, int edgeMs = 5);

    /// A contact change; dropped (and counted) when the sound thread is far behind. Any
    /// thread, one source per thread; real-time safe.
    void contactChanged(const KeyContactEvent &event) override;

    /// New settings from the next block on (the keyer's from its next element). Main thread.
    void setSettings(const SendingSettings &settings);
    const SendingSettings &settings() const { return m_settings; }

    /// Renders frames stereo frames into out (null: only moves the clock on) for the block
    /// asked for at nowNs (CLOCK_MONOTONIC), whose first frame reaches the device's output
    /// at dacNs. The sound thread only, or the main thread when no stream runs; real-time
    /// safe.
    void process(std::int16_t *out, int frames, std::int64_t nowNs, std::int64_t dacNs);

    /// Lets the next process() tie the engine to its clock afresh, dropping the contact
    /// changes made before that block. Main thread, while no stream runs the engine (a stream
    /// calls it before it starts).
    void detachClock();

    /// Moves the engine on to nowNs on virtual time, in blocks of kVirtualBlockFrames, without
    /// sound; the first call sets where virtual time starts. Contact changes made up to nowNs
    /// are keyed, and those before nowNs by less than a block are kept for the next call.
    /// Main thread, only while no stream runs the engine.
    void advanceVirtual(std::int64_t nowNs);

    /// The key-down and key-up of the keyed output since the last take, in time order. Main
    /// thread only.
    KeyTimeline take();
    /// True while the keyed output is down, as of the last block. Any thread.
    bool isDown() const { return m_down.load(std::memory_order_relaxed); }
    /// When the last key-down's first frame reached the device (CLOCK_MONOTONIC ns, 0 before
    /// any), for measuring the delay from key to sound. Any thread.
    std::int64_t lastDownAtDacNs() const { return m_lastDownDacNs.load(std::memory_order_acquire); }
    /// Contact changes and transitions lost to full queues since the engine was made: more
    /// than a few seconds unread. Any thread.
    std::uint64_t lostCount() const { return m_lost.load(std::memory_order_relaxed); }

private:
    std::int64_t frameOf(std::int64_t ns) const;
    std::int64_t nsOf(std::int64_t frame) const;
    void tie(std::int64_t blockEnd, std::int64_t nowNs);
    void keyedEdge(std::int64_t frame, bool down);
    void handOnPending();
    void renderTo(std::int64_t frame);

    SendingSettings m_settings; // main thread's copy
    ContactQueue<1024> m_contacts;
    // Settings handed over: written by the main thread under the lock, which the sound
    // thread only tries, taking them at a later block when it is busy.
    std::mutex m_settingsLock;
    SendingSettings m_handedSettings;
    std::atomic<bool> m_settingsHanded{false};
    SpscQueue<KeyTransition, 4096> m_timeline;
    std::atomic<bool> m_down{false};
    std::atomic<std::int64_t> m_lastDownDacNs{0};
    std::atomic<std::uint64_t> m_lost{0};

    // The sound thread's own.
    Keyer m_keyer;
    Sidetone m_sidetone;
    SendingSettings m_active;
    std::int64_t m_frame = 0; // the first frame of the block being made
    bool m_tied = false;
    std::int64_t m_tieFrame = 0; // m_tieFrame <-> m_tieNs
    std::int64_t m_tieNs = 0;
    std::int64_t m_lastContactFrame = 0;
    std::int64_t m_dacNs = 0; // of the block's first frame
    std::int16_t *m_out = nullptr; // where the block is rendered, or null
    std::int64_t m_renderedTo = 0;
    bool m_keyDown = false;
    bool m_pending = false; // an edge of this block not yet handed on
    bool m_pendingDown = false;
    std::int64_t m_pendingFrame = 0;

    // Virtual time, main thread.
    bool m_virtualStarted = false;
    std::int64_t m_virtualStartNs = 0;
    std::int64_t m_virtualFrames = 0;
};
