/*
 * Carries a wake-up from any thread to the main thread's event loop through a flag and, except on
 * Windows, a descriptor. The wake() that sets the flag writes to the descriptor; the notifier then
 * runs woken(), which empties it, clears the flag and calls onWake. Further wakes before the flag
 * is cleared fold into that one call. On Windows a timer polls the flag instead.
 */
#include "audio/MainThreadWaker.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <QSocketNotifier>
#include <QTimer>

#if defined(Q_OS_LINUX)
#include <sys/eventfd.h>
#include <unistd.h>
#elif !defined(Q_OS_WIN)
#include <fcntl.h>
#include <unistd.h>
#endif

static_assert(std::atomic<bool>::is_always_lock_free);

MainThreadWaker::MainThreadWaker(std::function<void()> onWake)
    : m_onWake(std::move(onWake))
{
#if defined(Q_OS_LINUX)
    m_readFd = m_writeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_readFd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
#elif !defined(Q_OS_WIN)
    int fds[2];
    if (::pipe(fds) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    for (int fd : fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    m_readFd = fds[0];
    m_writeFd = fds[1];
#endif
#if defined(Q_OS_WIN)
    // No descriptor to watch here: look at the flag every few milliseconds.
    m_poll = std::make_unique<QTimer>();
    m_poll->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_poll.get(), &QTimer::timeout, m_poll.get(), [this] {
        if (m_pending.load(std::memory_order_acquire))
            woken();
    });
    m_poll->start(2);
#else
    m_notifier = std::make_unique<QSocketNotifier>(m_readFd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { woken(); });
#endif
    m_valid = true;
}

MainThreadWaker::~MainThreadWaker()
{
    // The notifier goes before its descriptor is closed, so it never watches a closed number.
    m_notifier.reset();
    m_poll.reset();
#if !defined(Q_OS_WIN)
    if (m_readFd >= 0)
        ::close(m_readFd);
    if (m_writeFd >= 0 && m_writeFd != m_readFd)
        ::close(m_writeFd);
#endif
}

void MainThreadWaker::wake() noexcept
{
    if (m_pending.exchange(true, std::memory_order_acq_rel))
        return;
#if !defined(Q_OS_WIN)
    const std::uint64_t one = 1;
    // An eventfd takes 8 bytes per write; for a pipe one byte is enough to make it readable.
    [[maybe_unused]] const auto written = ::write(m_writeFd, &one, m_writeFd == m_readFd ? 8 : 1);
#endif
}

void MainThreadWaker::woken()
{
#if !defined(Q_OS_WIN)
    // Drained before the flag is cleared. The other way round, a wake() in between could lose its
    // byte here while the flag stayed set, and later wakes would write nothing.
    char drain[64];
    while (::read(m_readFd, drain, sizeof drain) > 0) { }
#endif
    // Cleared before the work, so a wake() during the work makes another round.
    m_pending.store(false, std::memory_order_release);
    if (m_onWake)
        m_onWake();
}
