#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

class QSocketNotifier;
class QTimer;

/// Wakes the main thread from the audio thread without a lock: wake() writes to an eventfd
/// (a non-blocking pipe where there is none) whose QSocketNotifier runs onWake on the main
/// thread. write() on a non-blocking descriptor neither blocks nor allocates, and is
/// async-signal-safe; a flag makes only the first wake() before onWake write at all.
class MainThreadWaker
{
public:
    /// Made on the main thread; onWake runs there. Check isValid().
    explicit MainThreadWaker(std::function<void()> onWake);
    ~MainThreadWaker();

    /// True when the wake-up channel exists; errorText() says why not.
    bool isValid() const { return m_valid; }
    /// The system's text for a failed set-up.
    QString errorText() const { return m_error; }
    /// Makes onWake run soon on the main thread. Any thread; real-time safe.
    void wake() noexcept;

private:
    void woken();

    std::function<void()> m_onWake;
    std::atomic<bool> m_pending{false};
    int m_readFd = -1;
    int m_writeFd = -1;
    bool m_valid = false;
    QString m_error;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<QTimer> m_poll; // where no descriptor can be watched
};
