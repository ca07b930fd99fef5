/*
 * Runs queued jobs on one thread, around a state block with a mutex and two condition variables.
 * Callers append a job and wake the thread, which takes the oldest, runs it unlocked, counts it as
 * done and signals whoever waits in run() or the destructor. The thread holds its own reference to
 * the block, which therefore survives when the destructor gives up and detaches.
 */
#include "audio/PortAudioWorker.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include <QMetaObject>
#include <QObject>

struct PortAudioWorker::State
{
    std::mutex mutex;
    std::condition_variable wake; // a job was queued, or the worker is to end
    std::condition_variable ran; // a job has run, or the thread has ended
    std::deque<std::function<void()>> jobs;
    std::uint64_t queued = 0; // jobs ever queued; a job's number is the count before it
    std::uint64_t done = 0; // jobs that have run
    bool quit = false;
    bool ended = false;
};

PortAudioWorker::PortAudioWorker()
    : m_state(std::make_shared<State>())
{
    m_thread = std::thread([state = m_state] {
        std::unique_lock lock(state->mutex);
        for (;;) {
            state->wake.wait(lock, [&] { return state->quit || !state->jobs.empty(); });
            // Quitting alone does not end the loop: jobs still queued run first.
            if (state->jobs.empty())
                break;
            const std::function<void()> job = std::move(state->jobs.front());
            state->jobs.pop_front();
            // Unlocked during the job, so that run() can time out and post() can queue while it
            // hangs.
            lock.unlock();
            job();
            lock.lock();
            ++state->done;
            state->ran.notify_all();
        }
        state->ended = true;
        state->ran.notify_all();
    });
}

PortAudioWorker::~PortAudioWorker()
{
    std::unique_lock lock(m_state->mutex);
    m_state->quit = true;
    m_state->wake.notify_all();
    const bool ended = m_state->ran.wait_for(lock, std::chrono::milliseconds(kExitWaitMs),
                                             [&] { return m_state->ended; });
    lock.unlock();
    if (ended)
        m_thread.join();
    else
        m_thread.detach();
}

bool PortAudioWorker::run(std::function<void()> job, int timeoutMs)
{
    std::unique_lock lock(m_state->mutex);
    const std::uint64_t number = m_state->queued++;
    m_state->jobs.push_back(std::move(job));
    m_state->wake.notify_all();
    // Jobs finish in queue order, so job number 2 has run once done reaches 3. After a timeout the
    // job stays queued or running, so what it captured must remain valid beyond this call.
    return m_state->ran.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return m_state->done > number; });
}

void PortAudioWorker::post(std::function<void()> job, QObject *context, std::function<void()> then)
{
    std::function<void()> step = std::move(job);
    if (context && then) {
        // A raw pointer, because a shared one inside a queued job would make the state own itself;
        // the worker's own reference keeps it alive while the job runs.
        step = [state = m_state.get(), job = std::move(step), context, then = std::move(then)] {
            job();
            // Under the lock: once the destructor has set quit, nothing reaches context.
            std::lock_guard lock(state->mutex);
            if (!state->quit)
                QMetaObject::invokeMethod(context, then, Qt::QueuedConnection);
        };
    }
    std::lock_guard lock(m_state->mutex);
    ++m_state->queued;
    m_state->jobs.push_back(std::move(step));
    m_state->wake.notify_all();
}
