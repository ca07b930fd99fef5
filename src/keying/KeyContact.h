#pragma once

#include <cstdint>

/// A contact of the learner's key: the straight key, or a paddle's dit or dah side.
enum class KeyContact : std::uint8_t
{
    Straight,
    Dit,
    Dah
};

/// A contact closed or opened, at atNs on the monotonic clock (CLOCK_MONOTONIC, nanoseconds),
/// as the key source saw it happen rather than when it was handed on.
struct KeyContactEvent
{
    std::int64_t atNs = 0;
    KeyContact contact = KeyContact::Straight;
    bool closed = false;

    bool operator==(const KeyContactEvent &) const = default;
};
