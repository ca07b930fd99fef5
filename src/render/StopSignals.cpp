/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal and a number that can be polled. The handler
 * notes the first signal and writes its number to a pipe; a notifier on the read end has drainPipe
 * emit caught from the event loop, where ordinary code may run. holdBack comes before
 * construction: it keeps these signals pending until the constructor has its handlers in place and
 * unblocks them.
 */
#include "render/StopSignals.h"

#include <QSocketNotifier>

#if defined(Q_OS_UNIX)
#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#if defined(Q_OS_UNIX)
constexpr std::array kStopSignals{SIGTERM, SIGINT, SIGHUP};

// A signal handler can reach nothing but process-wide state; these are written only by
// StopSignals' constructor and destructor and by the handler.
volatile std::sig_atomic_t g_received = 0;
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[kStopSignals.size()];
struct sigaction g_previousXfsz;

sigset_t stopSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kStopSignals)
        sigaddset(&set, signal);
    return set;
}

extern "C" void noteStopSignal(int signal)
{
    // The write may change errno, and the interrupted code may be just about to read its own.
    const int savedErrno = errno;
    if (g_received == 0)
        g_received = signal;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // The pipe does not block, so a full one loses the byte instead of hanging the handler;
    // g_received is set by then.
    [[maybe_unused]] const ssize_t ignored = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}
#endif

} // namespace

StopSignals::StopSignals(QObject *parent)
    : QObject(parent)
{
#if defined(Q_OS_UNIX)
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    g_received = 0;
    m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &StopSignals::drainPipe);
    struct sigaction action = {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted writes carry on: the program notices the signal between steps.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &action, &g_previous[i]);
    // With SIGXFSZ ignored, a write beyond the file size limit fails with EFBIG instead of ending
    // the process.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &g_previousXfsz);
    m_installed = true;
    // A signal held back while the program started is delivered to the handler now.
    const sigset_t held = stopSignalSet();
    ::sigprocmask(SIG_UNBLOCK, &held, nullptr);
#endif
}

void StopSignals::holdBack()
{
#if defined(Q_OS_UNIX)
    const sigset_t held = stopSignalSet();
    ::sigprocmask(SIG_BLOCK, &held, nullptr);
#endif
}

StopSignals::~StopSignals()
{
#if defined(Q_OS_UNIX)
    if (!m_installed)
        return;
    // The old handlers return before the pipe closes, so noteStopSignal cannot write to a closed
    // or reused descriptor.
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &g_previous[i], nullptr);
    ::sigaction(SIGXFSZ, &g_previousXfsz, nullptr);
    m_notifier.reset();
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
#endif
}

int StopSignals::received() const
{
#if defined(Q_OS_UNIX)
    return g_received;
#else
    return 0;
#endif
}

const char *StopSignals::name(int signal)
{
#if defined(Q_OS_UNIX)
    switch (signal) {
    case SIGTERM:
        return "TERM";
    case SIGINT:
        return "INT";
    case SIGHUP:
        return "HUP";
    default:
        break;
    }
#endif
    (void)signal;
    return "?";
}

void StopSignals::drainPipe()
{
#if defined(Q_OS_UNIX)
    unsigned char byte = 0;
    // Reads until the empty pipe gives -1, so one activation may emit several times; SIGTERM
    // arrives as caught(15).
    while (::read(g_pipe[0], &byte, 1) == 1)
        emit caught(byte);
#endif
}
