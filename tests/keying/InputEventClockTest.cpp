#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "keying/InputEventClock.h"

namespace {

constexpr std::int64_t kMs = 1'000'000;

struct Event
{
    std::uint64_t stampMs;
    std::int64_t receivedNs;
    std::int64_t expectedNs;
};

struct Case
{
    const char *name;
    std::vector<Event> events;
};

// Each event's mapped time, as the learner keyed it.
TEST(InputEventClockTest, MapsStampsOntoTheMonotonicClock)
{
    // The stamps' clock runs 5 s behind the monotonic one.
    constexpr std::int64_t kOffset = 5000 * kMs;
    const Case cases[] = {
        {"late delivery keeps the stamp's spacing",
         {{1000, 1000 * kMs + kOffset + 2 * kMs, 1000 * kMs + kOffset + 2 * kMs},
          // Delivered 300 ms late (a busy event loop): still 60 ms after the first.
          {1060, 1060 * kMs + kOffset + 300 * kMs, 1060 * kMs + kOffset + 2 * kMs}}},
        {"a quicker delivery refines the offset, and time never goes back",
         {{1000, 1000 * kMs + kOffset + 4 * kMs, 1000 * kMs + kOffset + 4 * kMs},
          {1001, 1001 * kMs + kOffset, 1001 * kMs + kOffset + 3 * kMs},
          {1060, 1060 * kMs + kOffset + 9 * kMs, 1060 * kMs + kOffset}}},
        {"the 32-bit stamp wraps around",
         {{0xffff'fff0, 100'000 * kMs, 100'000 * kMs},
          {0x0000'0010, 100'032 * kMs + kMs, 100'032 * kMs}}},
        {"a stamp from another clock (restarted server) starts over",
         {{1000, 1000 * kMs + kOffset, 1000 * kMs + kOffset},
          {1000 + 40'000, 1000 * kMs + kOffset + 200'000 * kMs,
           1000 * kMs + kOffset + 200'000 * kMs}}},
        {"an event without a stamp takes its receipt",
         {{0, 777 * kMs, 777 * kMs}, {0, 800 * kMs, 800 * kMs}}},
    };
    for (const Case &c : cases) {
        InputEventClock clock;
        for (const Event &e : c.events)
            EXPECT_EQ(clock.map(e.stampMs, e.receivedNs), e.expectedNs) << c.name;
    }
}

TEST(InputEventClockTest, ResetForgetsTheOffset)
{
    InputEventClock clock;
    EXPECT_EQ(clock.map(1000, 2000 * kMs), 2000 * kMs);
    clock.reset();
    // Earlier than before the reset, and with another offset: taken as it comes.
    EXPECT_EQ(clock.map(50, 60 * kMs), 60 * kMs);
}

} // namespace
