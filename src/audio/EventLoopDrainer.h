#pragma once

#include <cstdint>

#include <QObject>

/// Runs the main thread's event loop until it is idle: until a pass of the loop delivers
/// no event at all. It watches every event of the main thread through an application
/// event filter while it exists. Main thread only; a QCoreApplication must exist.
class EventLoopDrainer final : public QObject
{
public:
    /// Passes after which drain() gives up, so a handler that posts to itself for ever
    /// cannot hang the caller.
    static constexpr int kMaxPasses = 100000;

    EventLoopDrainer();
    ~EventLoopDrainer() override;

    /// Delivers posted events, timers and notifiers until nothing more is delivered. Main
    /// thread only.
    void drain();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::uint64_t m_seen = 0;
};
