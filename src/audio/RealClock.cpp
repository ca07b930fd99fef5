/*
 * Gives the time of day, the time since construction and repeating timers, all through Qt; ticks
 * arrive through the event loop, so a blocked thread gets none.
 */
#include "audio/RealClock.h"

#include <algorithm>

#include <QTime>
#include <QTimer>

namespace {
class RealTimer final : public PeriodicTimer
{
public:
    RealTimer(int intervalMs, std::function<void()> onTick)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        // QTimer with interval 0 fires on every pass of the event loop, so 0 or -5 becomes 1 ms.
        m_timer.setInterval(std::max(intervalMs, 1));
        // With the timer as context, the connection and onTick go when it is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(onTick));
    }

    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int intervalMs() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};
} // namespace

RealClock::RealClock()
{
    // Sets the zero point that elapsedMs counts from.
    m_elapsed.start();
}

double RealClock::timeOfDaySeconds() const
{
    // Drops back to 0 at midnight and follows system clock changes; 01:00:00.500 gives 3600.5.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::int64_t RealClock::elapsedMs() const
{
    return m_elapsed.elapsed();
}

std::unique_ptr<PeriodicTimer> RealClock::createTimer(int intervalMs, std::function<void()> onTick)
{
    return std::make_unique<RealTimer>(intervalMs, std::move(onTick));
}
