#include "keying/BlockingCallWaker.h"

#include <cerrno>
#include <csignal>
#include <ctime>

namespace {
// A real-time signal nothing else in the program uses; only ever sent to our own waiting
// threads.
int wakeSignal()
{
    return SIGRTMIN + 5;
}

void ignoreWake(int) { }

void installHandlerOnce()
{
    static const bool installed = [] {
        struct sigaction action = {};
        action.sa_handler = &ignoreWake;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: the blocking call must return EINTR rather than go on waiting.
        action.sa_flags = 0;
        return sigaction(wakeSignal(), &action, nullptr) == 0;
    }();
    (void)installed;
}
} // namespace

BlockingCallWaker::BlockingCallWaker()
{
    installHandlerOnce();
}

void BlockingCallWaker::enter()
{
    // Threads inherit the signal mask of whoever made them; the wake must get through.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, wakeSignal());
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    m_thread.store(pthread_self());
    // Both flags are sequentially consistent: either wake() sees the thread in the call and
    // signals it, or the thread sees m_woken before making the call.
    m_inCall.store(true);
}

void BlockingCallWaker::leave(int result)
{
    const int saved = errno;
    m_inCall.store(false);
    errno = result == -1 && m_woken.load() ? EINTR : saved;
}

void BlockingCallWaker::wake()
{
    m_woken.store(true);
    const timespec pause{0, 2'000'000};
    while (m_inCall.load()) {
        pthread_kill(m_thread.load(), wakeSignal());
        nanosleep(&pause, nullptr);
    }
}
