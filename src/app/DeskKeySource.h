#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "keying/InputEventClock.h"
#include "keying/KeySource.h"

class QInputEvent;

/// The keyboard and the mouse as the learner's key, on one practice area: a straight key on
/// one key, paddles on two (by default Left Ctrl dit and Right Ctrl dah, as USB key adapters
/// that act as a keyboard send them), the left mouse button dit and the right one dah (in the
/// keyer's straight mode every contact keys as a straight key). Keys are named by their native
/// scan code (QKeyEvent::nativeScanCode, the X server's key code), which tells Left from Right
/// Ctrl where Qt's key code does not. Each change is timed by the event's own
/// stamp (QInputEvent::timestamp, the window system's milliseconds) mapped onto the monotonic
/// clock (InputEventClock), so a busy event loop does not move the keying. Auto-repeated keys
/// are ignored; a contact still closed when the area loses the focus, or when the source is
/// closed, is opened then. Main thread only.
class DeskKeySource : public QObject, public KeySource
{
    Q_OBJECT

public:
    /// The X server's key codes of Left and Right Ctrl.
    static constexpr quint32 kLeftControl = 37;
    static constexpr quint32 kRightControl = 105;

    /// The scan codes of the dit paddle, the dah paddle and the straight key; 0: no key.
    struct Options
    {
        quint32 ditKey = kLeftControl;
        quint32 dahKey = kRightControl;
        quint32 straightKey = 0;
    };

    /// The monotonic clock in ns (CLOCK_MONOTONIC; a test's virtual clock).
    using Clock = std::function<std::int64_t()>;

    /// A source on area (which must outlive it or be deleted first); clock empty: the
    /// monotonic clock. Main thread only.
    DeskKeySource(QWidget &area, Options options, Clock clock = {});
    ~DeskKeySource() override;

    /// Starts watching the area's key and mouse events. Never fails. Main thread only.
    QString open(KeyContactSink &sink) override;
    /// Opens what is closed and stops watching. Main thread only.
    void close() override;
    /// The keys and the kind of key from now on (a contact held is opened first). Main thread.
    void setOptions(const Options &options);

    /// The monotonic clock in ns (steady_clock, CLOCK_MONOTONIC on Linux). Any thread.
    static std::int64_t monotonicNowNs();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Which contact a key or button of the event closes, or none.
    int keyContact(const QEvent &event) const;
    int buttonContact(const QEvent &event) const;
    // One device's contact closed or opened: handed on unless the other device holds it;
    // false for an event that is no contact.
    bool take(int contact, bool closed, std::array<bool, 3> &device,
              const std::array<bool, 3> &other, const QEvent &event);
    void change(int contact, bool closed, const QInputEvent &event);
    void openEveryContact();

    QPointer<QWidget> m_area;
    Options m_options;
    Clock m_clock;
    InputEventClock m_eventClock;
    KeyContactSink *m_sink = nullptr;
    // Closed contacts by KeyContact, counting the keyboard and the mouse apart.
    std::array<bool, 3> m_keyClosed{};
    std::array<bool, 3> m_buttonClosed{};
};
