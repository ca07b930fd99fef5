/*
 * Maps event stamps in milliseconds onto the nanosecond clock of their receipt by adding a
 * remembered offset between the two. A zero stamp falls back to the receipt time, and no result is
 * earlier than the one before it until reset().
 */
#include "keying/InputEventClock.h"

#include <algorithm>

namespace {

constexpr std::uint64_t kWrapMs = std::uint64_t{1} << 32;
constexpr std::int64_t kNsPerMs = 1'000'000;

} // namespace

std::int64_t InputEventClock::map(std::uint64_t stampMs, std::int64_t receivedNs)
{
    std::int64_t mapped = receivedNs;
    if (stampMs != 0) {
        // A 32-bit stamp that falls back by more than half its range has wrapped around.
        const bool bothNarrow = m_lastStampMs && stampMs < kWrapMs && *m_lastStampMs < kWrapMs;
        if (bothNarrow && *m_lastStampMs > stampMs && *m_lastStampMs - stampMs > kWrapMs / 2)
            m_wrapMs += kWrapMs;
        m_lastStampMs = stampMs;
        const auto stampNs = static_cast<std::int64_t>(stampMs + m_wrapMs) * kNsPerMs;
        const std::int64_t offset = receivedNs - stampNs;
        // The smallest offset marks the least delayed event: 5 ms replaces 8 ms at once, a larger
        // one only when the gap exceeds kStaleNs.
        if (!m_offsetNs || offset < *m_offsetNs || offset - *m_offsetNs > kStaleNs)
            m_offsetNs = offset;
        mapped = stampNs + *m_offsetNs;
    }
    if (m_mappedAny)
        mapped = std::max(mapped, m_lastMappedNs);
    m_lastMappedNs = mapped;
    m_mappedAny = true;
    return mapped;
}

void InputEventClock::reset()
{
    *this = InputEventClock{};
}
