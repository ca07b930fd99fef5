/*
 * Turns key and mouse events of one widget into contact changes for a sink. eventFilter() finds
 * the contact, take() keeps the state of the two devices apart, and change() stamps the time and
 * calls the sink. open() and close() bracket all this; without a sink nothing is reported.
 */
#include "app/DeskKeySource.h"

#include <chrono>

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr int kNone = -1;

// The value indexes the arrays of closed contacts, so it must stay within 0 to 2.
int index(KeyContact contact)
{
    return static_cast<int>(contact);
}

} // namespace

DeskKeySource::DeskKeySource(QWidget &area, Options options, Clock clock)
    : m_area(&area)
    , m_options(options)
    , m_clock(clock ? std::move(clock) : Clock(&DeskKeySource::monotonicNowNs))
{ }

DeskKeySource::~DeskKeySource()
{
    close();
}

std::int64_t DeskKeySource::monotonicNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString DeskKeySource::open(KeyContactSink &sink)
{
    // Opening again first releases what is held, towards the old sink.
    close();
    m_sink = &sink;
    m_eventClock.reset();
    if (m_area)
        m_area->installEventFilter(this);
    return {};
}

void DeskKeySource::close()
{
    if (!m_sink)
        return;
    // Must come before the sink is cleared, as it reports the releases there; the sink has to be
    // alive still.
    openEveryContact();
    if (m_area)
        m_area->removeEventFilter(this);
    m_sink = nullptr;
}

void DeskKeySource::setOptions(const Options &options)
{
    // Done under the old keys: the release of a key no longer assigned would not be recognised,
    // and its contact would stay closed.
    openEveryContact();
    m_options = options;
}

void DeskKeySource::openEveryContact()
{
    if (!m_sink)
        return;
    const std::int64_t now = m_eventClock.map(0, m_clock());
    for (int contact = 0; contact < 3; ++contact) {
        // A contact held by both devices is reported open once.
        if (m_keyClosed[contact] || m_buttonClosed[contact])
            m_sink->contactChanged({now, static_cast<KeyContact>(contact), false});
        m_keyClosed[contact] = false;
        m_buttonClosed[contact] = false;
    }
}

int DeskKeySource::keyContact(const QEvent &event) const
{
    const auto &key = static_cast<const QKeyEvent &>(event);
    if (key.isAutoRepeat())
        return kNone;
    const quint32 code = key.nativeScanCode();
    // An option of 0 means no key, so an event without a scan code must not reach the comparisons
    // below, where it would match.
    if (code == 0)
        return kNone;
    if (code == m_options.ditKey)
        return index(KeyContact::Dit);
    if (code == m_options.dahKey)
        return index(KeyContact::Dah);
    if (code == m_options.straightKey)
        return index(KeyContact::Straight);
    return kNone;
}

int DeskKeySource::buttonContact(const QEvent &event) const
{
    const auto &mouse = static_cast<const QMouseEvent &>(event);
    if (mouse.button() == Qt::LeftButton)
        return index(KeyContact::Dit);
    if (mouse.button() == Qt::RightButton)
        return index(KeyContact::Dah);
    return kNone;
}

bool DeskKeySource::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_area || !m_sink)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return take(keyContact(*event), event->type() == QEvent::KeyPress, m_keyClosed,
                    m_buttonClosed, *event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: // the second press of a quick pair comes as this
    case QEvent::MouseButtonRelease:
        return take(buttonContact(*event), event->type() != QEvent::MouseButtonRelease,
                    m_buttonClosed, m_keyClosed, *event);
    case QEvent::FocusOut:
    case QEvent::Hide:
        // The release would go to another window: nothing may stay keyed.
        openEveryContact();
        return false;
    default:
        return false;
    }
}

bool DeskKeySource::take(int contact, bool closed, std::array<bool, 3> &device,
                         const std::array<bool, 3> &other, const QEvent &event)
{
    if (contact == kNone)
        return false;
    // With Left Ctrl held, pressing the left button reports nothing; nor does letting go of Ctrl.
    // The release of the button then opens the dit contact.
    if (device[contact] != closed) {
        device[contact] = closed;
        // A contact the other device holds closed stays so.
        if (!other[contact])
            change(contact, closed, static_cast<const QInputEvent &>(event));
    }
    // True swallows the event, so the area does not act on it as well.
    return true;
}

void DeskKeySource::change(int contact, bool closed, const QInputEvent &event)
{
    const std::int64_t at = m_eventClock.map(event.timestamp(), m_clock());
    m_sink->contactChanged({at, static_cast<KeyContact>(contact), closed});
}
