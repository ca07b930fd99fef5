#pragma once

#include <functional>
#include <memory>
#include <thread>

class QObject;

/// A thread of its own for the PortAudio calls that can block for ever when the sound server
/// has died or hangs (opening, starting, stopping and closing a stream, a new device scan).
/// Jobs run one at a time in the order given, so PortAudio is never entered from two threads
/// at once; the main thread waits for a job only as long as it chooses. Made and destroyed on
/// the main thread.
class PortAudioWorker
{
public:
    PortAudioWorker();
    /// Lets the queued jobs run for up to kExitWaitMs; a thread still stuck in a call then is
    /// left behind, so the program can always end. Main thread only.
    ~PortAudioWorker();
    PortAudioWorker(const PortAudioWorker &) = delete;
    PortAudioWorker &operator=(const PortAudioWorker &) = delete;

    /// How long the destructor waits for the jobs still queued, in milliseconds.
    static constexpr int kExitWaitMs = 1000;

    /// Runs job behind the jobs queued before it and waits up to timeoutMs milliseconds for
    /// it; false when it has not finished by then (it may still end later, or never). Main
    /// thread only.
    bool run(std::function<void()> job, int timeoutMs);
    /// Queues job and returns at once. When it has run, then runs on context's thread, unless
    /// this worker is destroyed first; context must outlive the worker. Main thread only.
    void post(std::function<void()> job, QObject *context = nullptr,
              std::function<void()> then = {});

private:
    struct State;
    std::shared_ptr<State> m_state; // shared with the thread, which may outlive this object
    std::thread m_thread;
};
