#pragma once

#include <atomic>

#include <pthread.h>

/// Wakes a thread out of a blocking system call that no file operation ends, such as the
/// wait for modem-line changes: closing the descriptor from another thread does not end such
/// a call (the kernel holds its own reference until it returns). The waker sends the thread a
/// signal whose handler does nothing, installed without SA_RESTART, so the call returns EINTR;
/// it sends it again until the thread has left the call, so a signal that lands just before
/// the call starts is not lost. The handler is installed once for the process and never
/// changes. One waiting thread; wake() from any other.
class BlockingCallWaker
{
public:
    BlockingCallWaker();

    /// Runs call (a blocking system call returning -1 with errno on failure) unless wake() was
    /// called; returns its result, or -1 with errno EINTR when woken. The waiting thread only.
    template <typename Call> int run(Call call)
    {
        enter();
        const int result = woken() ? -1 : call();
        leave(result);
        return result;
    }

    /// True once wake() was called. Any thread.
    bool woken() const { return m_woken.load(); }
    /// Makes the call in progress (or the next one) return; returns once the waiting thread
    /// is outside the call. Any thread but the waiting one.
    void wake();
    /// Forgets the wake, for a new waiting thread. While no thread waits.
    void rearm() { m_woken.store(false); }

private:
    void enter();
    // Leaves errno EINTR for a call woken or never made.
    void leave(int result);

    std::atomic<bool> m_woken{false};
    std::atomic<bool> m_inCall{false};
    std::atomic<pthread_t> m_thread{};
};
