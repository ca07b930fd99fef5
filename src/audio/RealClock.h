#pragma once

#include <QElapsedTimer>

#include "audio/Clock.h"

/// The wall clock: QTime for the time of day, a monotonic timer for elapsed time and
/// QTimer for the ticks. Used with a real device and with the silent back end.
class RealClock final : public Clock
{
public:
    RealClock();

    double timeOfDaySeconds() const override;
    std::int64_t elapsedMs() const override;
    std::unique_ptr<PeriodicTimer> createTimer(int intervalMs,
                                               std::function<void()> onTick) override;

private:
    QElapsedTimer m_elapsed;
};
