#pragma once

#include <array>
#include <atomic>
#include <cstddef>

/// A fixed-size lock-free queue for one producer thread and one consumer thread. No call
/// allocates, locks or waits, so either side may be a real-time thread.
template <typename T, std::size_t Capacity> class SpscQueue
{
    static_assert(Capacity > 0 && (Capacity & (Capacity - 1)) == 0,
                  "capacity must be a power of two");
    static_assert(std::atomic<std::size_t>::is_always_lock_free);

public:
    /// Appends item; false when the queue is full. Producer only; real-time safe.
    bool push(const T &item)
    {
        const std::size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail - m_head.load(std::memory_order_acquire) == Capacity)
            return false;
        m_items[tail % Capacity] = item;
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    /// The oldest item into item, leaving it queued; false when empty. Consumer only;
    /// real-time safe.
    bool front(T &item) const
    {
        const std::size_t head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire))
            return false;
        item = m_items[head % Capacity];
        return true;
    }

    /// Removes the oldest item into item; false when empty. Consumer only; real-time safe.
    bool pop(T &item)
    {
        if (!front(item))
            return false;
        m_head.store(m_head.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        return true;
    }

    /// True when nothing is queued (a snapshot). Either side.
    bool empty() const
    {
        return m_head.load(std::memory_order_acquire) == m_tail.load(std::memory_order_acquire);
    }

    static constexpr std::size_t capacity() { return Capacity; }

private:
    alignas(64) std::atomic<std::size_t> m_head{0}; // written by the consumer
    alignas(64) std::atomic<std::size_t> m_tail{0}; // written by the producer
    alignas(64) std::array<T, Capacity> m_items{};
};
