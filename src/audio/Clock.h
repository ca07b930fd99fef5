#pragma once

#include <cstdint>
#include <functional>
#include <memory>

/// A repeating timer on a Clock's time. Main thread only.
class PeriodicTimer
{
public:
    virtual ~PeriodicTimer() = default;
    /// Starts or restarts the timer; the first tick comes one interval from now. Main thread only.
    virtual void start() = 0;
    /// Stops the timer; no tick follows. Main thread only.
    virtual void stop() = 0;
    /// True while started. Main thread only.
    virtual bool isActive() const = 0;
    /// The interval in milliseconds.
    virtual int intervalMs() const = 0;
};

/// The time as the session sees it: the wall clock on a real device, virtual time on the
/// virtual back end. Main thread only.
class Clock
{
public:
    /// The interval of the session timer, in milliseconds.
    static constexpr int kSessionTickMs = 50;

    virtual ~Clock() = default;
    /// Time of day in seconds since midnight, 0 <= t < 86400. Main thread only.
    virtual double timeOfDaySeconds() const = 0;
    /// Monotonic time in milliseconds since the clock was made. Main thread only.
    virtual std::int64_t elapsedMs() const = 0;
    /// A timer that calls onTick on the main thread every intervalMs (at least 1) while
    /// started; made stopped. Main thread only.
    virtual std::unique_ptr<PeriodicTimer> createTimer(int intervalMs, std::function<void()> onTick)
        = 0;

    /// Time of day in whole seconds since midnight (fractions dropped), 0..86399.
    int wholeSecondsOfDay() const { return static_cast<int>(timeOfDaySeconds()) % 86400; }
};
