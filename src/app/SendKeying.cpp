#include "app/SendKeying.h"

#include <algorithm>

SendKeying::SendKeying(SettingsStore &, DeskKeySource::Clock clock)
    : m_clock(clock ? std::move(clock) : DeskKeySource::Clock(&DeskKeySource::monotonicNowNs))
{ }

SendKeying::~SendKeying() = default;

void SendKeying::contactChanged(const KeyContactEvent &event)
{
    const std::scoped_lock lock(m_mutex);
    m_closed[static_cast<std::size_t>(event.contact)] = event.closed;
    const bool down = std::any_of(m_closed.begin(), m_closed.end(), [](bool c) { return c; });
    if (down == m_down)
        return;
    m_down = down;
    m_pending.push_back({event.atNs, down});
}

KeyTimeline SendKeying::take()
{
    const std::scoped_lock lock(m_mutex);
    KeyTimeline out;
    out.swap(m_pending);
    return out;
}

std::int64_t SendKeying::nowNs() const
{
    return m_clock();
}
