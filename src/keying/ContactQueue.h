#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "keying/KeyContact.h"

/// A fixed-size lock-free queue of contact changes from any number of source threads (the
/// keyboard on the main thread, a serial or MIDI thread) to the one sound thread. Each slot
/// carries the number of the turn it is in, so a producer claims a slot with one
/// compare-and-swap and the consumer sees an item only once it is written. No call
/// allocates, locks or waits for another thread.
template <std::size_t Capacity> class ContactQueue
{
    static_assert(Capacity > 1 && (Capacity & (Capacity - 1)) == 0,
                  "capacity must be a power of two");
    static_assert(std::atomic<std::size_t>::is_always_lock_free);

public:
    ContactQueue()
    {
        for (std::size_t i = 0; i < Capacity; ++i)
            m_slots[i].turn.store(i, std::memory_order_relaxed);
    }

    /// Appends event; false when the queue is full. Any thread; real-time safe.
    bool push(const KeyContactEvent &event)
    {
        std::size_t tail = m_tail.load(std::memory_order_relaxed);
        for (;;) {
            Slot &slot = m_slots[tail % Capacity];
            const std::size_t turn = slot.turn.load(std::memory_order_acquire);
            const auto lag = static_cast<std::ptrdiff_t>(turn - tail);
            if (lag == 0) {
                if (m_tail.compare_exchange_weak(tail, tail + 1, std::memory_order_relaxed)) {
                    slot.event = event;
                    slot.turn.store(tail + 1, std::memory_order_release);
                    return true;
                }
            } else if (lag < 0) {
                return false; // the consumer has not freed this slot yet: full
            } else {
                tail = m_tail.load(std::memory_order_relaxed);
            }
        }
    }

    /// The oldest event into event, leaving it queued; false when none is ready. The one
    /// consumer only; real-time safe.
    bool front(KeyContactEvent &event) const
    {
        const Slot &slot = m_slots[m_head % Capacity];
        if (slot.turn.load(std::memory_order_acquire) != m_head + 1)
            return false;
        event = slot.event;
        return true;
    }

    /// Drops the oldest event, which front() has just shown. The one consumer only.
    void popFront()
    {
        m_slots[m_head % Capacity].turn.store(m_head + Capacity, std::memory_order_release);
        ++m_head;
    }

private:
    struct Slot
    {
        std::atomic<std::size_t> turn{0};
        KeyContactEvent event;
    };
    alignas(64) std::atomic<std::size_t> m_tail{0}; // claimed by the producers
    alignas(64) std::size_t m_head = 0; // the consumer's own
    std::array<Slot, Capacity> m_slots{};
};
