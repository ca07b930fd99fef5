#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "keying/KeySource.h"

/// A sink that keeps every contact change a source hands on, from whatever thread, and lets
/// the test wait for them.
class KeyEventRecorder final : public KeyContactSink
{
public:
    void contactChanged(const KeyContactEvent &event) override
    {
        const std::lock_guard lock(m_mutex);
        m_events.push_back(event);
        m_arrived.notify_all();
    }

    /// Waits (at most a generous while, for a loaded machine) until count events are kept.
    bool waitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, std::chrono::seconds(20),
                                  [&] { return m_events.size() >= count; });
    }

    std::vector<KeyContactEvent> events()
    {
        const std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<KeyContactEvent> m_events;
};
