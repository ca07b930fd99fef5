/*
 * Counts the events that reach the application's event filter and repeats passes of the loop until
 * one leaves the count unchanged.
 */
#include "audio/EventLoopDrainer.h"

#include <QCoreApplication>
#include <QEventLoop>

EventLoopDrainer::EventLoopDrainer()
{
    QCoreApplication::instance()->installEventFilter(this);
}

EventLoopDrainer::~EventLoopDrainer()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void EventLoopDrainer::drain()
{
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const std::uint64_t before = m_seen;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (m_seen == before)
            return;
    }
}

bool EventLoopDrainer::eventFilter(QObject *, QEvent *)
{
    ++m_seen;
    // False lets the event go on to its receiver; the filter only counts.
    return false;
}
