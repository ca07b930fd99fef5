#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

class Mixer;
class MainThreadWaker;

/// What one PortAudio stream's callback reaches, and the gate that says who may run the
/// Mixer's audio side at this moment: the callback, the main thread for a moment (a reset, or
/// a stream that has not taken over yet), or, once the stream is given up, never the callback
/// again. The callback never waits at the gate: when it is not let in, it plays silence for
/// that period. Made and closed on the main thread; a stream that may still call back keeps
/// its link until Pa_CloseStream has returned.
class StreamLink
{
public:
    StreamLink(Mixer &mixer, MainThreadWaker &waker, std::atomic<std::uint64_t> &underflows)
        : mixer(mixer)
        , waker(waker)
        , underflows(underflows)
    { }

    /// The callback asks to render; true when it may, and then must leave(). Real-time safe.
    bool enter() noexcept
    {
        int expected = kFree;
        return m_state.compare_exchange_strong(expected, kRendering, std::memory_order_acquire,
                                               std::memory_order_relaxed);
    }
    /// The callback has rendered. Real-time safe.
    void leave() noexcept { m_state.store(kFree, std::memory_order_release); }

    /// Keeps the callback out until release(); waits at most for one render to end, which
    /// never blocks. Main thread only.
    void hold()
    {
        int expected = kFree;
        while (!m_state.compare_exchange_weak(expected, kHeld, std::memory_order_acquire,
                                              std::memory_order_relaxed)) {
            if (expected == kHeld || expected == kClosed)
                return;
            expected = kFree;
            std::this_thread::yield();
        }
    }
    /// Lets the callback in again. Main thread only.
    void release() { m_state.store(kFree, std::memory_order_release); }
    /// Keeps the callback out for good: from now on it touches nothing but this link. Main
    /// thread only.
    void close()
    {
        hold();
        m_state.store(kClosed, std::memory_order_release);
    }

    /// A link made for a stream that is not playing yet starts held by the main thread.
    void startHeld() { m_state.store(kHeld, std::memory_order_relaxed); }

    Mixer &mixer;
    MainThreadWaker &waker;
    std::atomic<std::uint64_t> &underflows;
    /// Periods the callback was called for: the stream's pulse, watched by the main thread.
    std::atomic<std::uint64_t> callbacks{0};
    /// Set when the stream's thread has ended (PortAudio's finished callback).
    std::atomic<bool> ended{false};
    /// Callback only: a voice still had sound queued when the last period was handed out.
    bool hadQueued = false;

private:
    static constexpr int kFree = 0;
    static constexpr int kRendering = 1;
    static constexpr int kHeld = 2;
    static constexpr int kClosed = 3;
    std::atomic<int> m_state{kFree};
};
