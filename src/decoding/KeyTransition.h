#pragma once

#include <cstdint>
#include <vector>

/// One edge of a keyed signal: the key (or the tone) went down or came up. Every source of
/// keying (the keyer, a straight key, a decoded sound) hands these on, in time order, on one
/// monotonic time scale in nanoseconds whose origin the source chooses.
struct KeyTransition
{
    std::int64_t atNs = 0;
    bool down = false;

    bool operator==(const KeyTransition &) const = default;
};

/// Transitions in time order, down and up alternating.
using KeyTimeline = std::vector<KeyTransition>;
