#pragma once

#include <cstdint>
#include <ctime>

/// Now on CLOCK_MONOTONIC in nanoseconds, the scale of every key event. Any thread;
/// real-time safe.
inline std::int64_t monotonicNowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
