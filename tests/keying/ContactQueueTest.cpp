/*
 * Tries ContactQueue under contention, with three threads pushing while one reads, and then on a
 * single thread at its capacity limit. Reading takes two steps: front fills in the oldest event
 * and tells whether there was one, and popFront then removes it. A push into a full queue returns
 * false, and the event stays the caller's to send again.
 */
#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "keying/ContactQueue.h"

TEST(ContactQueueTest, ManySourcesOneReaderNothingLostOrReordered)
{
    // Three sources push at once while the sound thread reads; every event arrives once, and
    // each source's events in the order it made them.
    ContactQueue<64> queue;
    constexpr int kSources = 3;
    constexpr int kEach = 20000;
    std::vector<std::thread> sources;
    for (int source = 0; source < kSources; ++source) {
        sources.emplace_back([&queue, source] {
            for (int i = 0; i < kEach; ++i) {
                // The time serves as a serial number for each source and the closed flag follows
                // its parity, so an event mixed from two pushes would show.
                const KeyContactEvent event{i, static_cast<KeyContact>(source), i % 2 == 0};
                while (!queue.push(event))
                    std::this_thread::yield();
            }
        });
    }
    std::array<std::int64_t, kSources> next{};
    int received = 0;
    bool inOrder = true;
    while (received < kSources * kEach) {
        KeyContactEvent event;
        if (!queue.front(event)) {
            std::this_thread::yield();
            continue;
        }
        queue.popFront();
        const auto source = static_cast<std::size_t>(event.contact);
        // A lost, repeated or overtaken event breaks the match with the number expected next from
        // its source.
        inOrder = inOrder && event.atNs == next[source] && event.closed == (event.atNs % 2 == 0);
        next[source] = event.atNs + 1;
        ++received;
    }
    for (std::thread &source : sources)
        source.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(next, (std::array<std::int64_t, kSources>{kEach, kEach, kEach}));
    KeyContactEvent left;
    EXPECT_FALSE(queue.front(left));
}

TEST(ContactQueueTest, FullQueueRefusesAndRecovers)
{
    ContactQueue<4> queue;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(queue.push({i, KeyContact::Dit, true}));
    EXPECT_FALSE(queue.push({4, KeyContact::Dit, true}));
    KeyContactEvent event;
    ASSERT_TRUE(queue.front(event));
    EXPECT_EQ(event.atNs, 0);
    queue.popFront();
    EXPECT_TRUE(queue.push({5, KeyContact::Dah, false}));
    std::vector<std::int64_t> order;
    while (queue.front(event)) {
        queue.popFront();
        order.push_back(event.atNs);
    }
    // The refused 4 left no trace, and 5 took the place freed by 0.
    EXPECT_EQ(order, (std::vector<std::int64_t>{1, 2, 3, 5}));
}
