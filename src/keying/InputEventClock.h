#pragma once

#include <cstdint>
#include <optional>

/// Maps the millisecond timestamps a window system puts on input events (the X server's
/// time, 32 bits that wrap after 49.7 days; Wayland's the same) onto the monotonic clock in
/// nanoseconds, so a key's timing is when the learner pressed it, not when the event loop got
/// to the event.
///
/// The two clocks differ by a fixed offset (on Linux both usually count CLOCK_MONOTONIC, but
/// nothing promises it). An event is always received after it happened, so the receipt time
/// less the stamp is the offset plus that event's delivery delay; the smallest such difference
/// seen is the best estimate of the offset, and it only gets better. An estimate that makes an
/// event older than kStaleNs at its receipt means the stamps now come from another clock (a
/// restarted server): the mapping starts again from that event. Mapped times never go back.
/// One thread at a time.
class InputEventClock
{
public:
    /// An event older than this at its receipt means the event clock has changed, ns.
    static constexpr std::int64_t kStaleNs = 30'000'000'000;

    /// The time of an event stamped stampMs (the window system's milliseconds, any width up to
    /// 64 bits; 32-bit wrap-arounds are followed) and received at receivedNs on the monotonic
    /// clock. A stamp of 0 means the event has none: the receipt time is taken. Any thread,
    /// one at a time.
    std::int64_t map(std::uint64_t stampMs, std::int64_t receivedNs);

    /// Forgets what was learnt (a new practice, a new window). One thread at a time.
    void reset();

private:
    std::optional<std::int64_t> m_offsetNs;
    std::optional<std::uint64_t> m_lastStampMs;
    std::uint64_t m_wrapMs = 0;
    std::int64_t m_lastMappedNs = 0;
    bool m_mappedAny = false;
};
