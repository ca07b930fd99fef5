/*
 * A push button that doubles as a key recorder: a click starts the waiting, and the next usable
 * key press ends it with a new code, while Escape or the loss of focus goes back to the code held
 * before. The waiting flag decides whether a key press belongs to the recorder or to the ordinary
 * button. The label is worked out afresh from the stored code whenever waiting ends, so giving up
 * needs no saved text.
 */
#include "app/widgets/KeyCaptureButton.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace {

// The X key codes of the keys a key adapter or a learner uses most, by side.
struct NamedCode
{
    int code;
    const char *name;
};
const NamedCode kNamedCodes[] = {
    {37, QT_TRANSLATE_NOOP("KeyCaptureButton", "Left Ctrl")},
    {105, QT_TRANSLATE_NOOP("KeyCaptureButton", "Right Ctrl")},
    {50, QT_TRANSLATE_NOOP("KeyCaptureButton", "Left Shift")},
    {62, QT_TRANSLATE_NOOP("KeyCaptureButton", "Right Shift")},
    {64, QT_TRANSLATE_NOOP("KeyCaptureButton", "Left Alt")},
    {108, QT_TRANSLATE_NOOP("KeyCaptureButton", "Right Alt")},
    {133, QT_TRANSLATE_NOOP("KeyCaptureButton", "Left Super")},
    {134, QT_TRANSLATE_NOOP("KeyCaptureButton", "Right Super")},
    {65, QT_TRANSLATE_NOOP("KeyCaptureButton", "Space")},
};

} // namespace

KeyCaptureButton::KeyCaptureButton(bool allowNone, QWidget *parent)
    : QPushButton(parent)
    , m_allowNone(allowNone)
{
    connect(this, &QPushButton::clicked, this, &KeyCaptureButton::startWaiting);
    setScanCode(0);
}

QString KeyCaptureButton::keyName(int scanCode) const
{
    if (scanCode <= 0)
        return tr("None");
    for (const NamedCode &named : kNamedCodes) {
        if (named.code == scanCode)
            return tr(named.name);
    }
    if (scanCode == m_takenCode && !m_takenName.isEmpty())
        return m_takenName;
    return tr("Key code %1").arg(scanCode);
}

void KeyCaptureButton::setScanCode(int scanCode)
{
    m_scanCode = std::max(0, scanCode);
    m_waiting = false;
    setText(keyName(m_scanCode));
}

void KeyCaptureButton::startWaiting()
{
    m_waiting = true;
    setText(m_allowNone ? tr("Press a key (Delete: none)...") : tr("Press a key..."));
}

void KeyCaptureButton::stopWaiting()
{
    m_waiting = false;
    setText(keyName(m_scanCode));
}

void KeyCaptureButton::keyPressEvent(QKeyEvent *event)
{
    if (!m_waiting) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    // Repeats of a key still held down, such as the Enter that started the waiting, must not count
    // as the answer.
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Escape) {
        stopWaiting();
        return;
    }
    if (m_allowNone && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        setScanCode(0);
        return;
    }
    const int code = static_cast<int>(event->nativeScanCode());
    // A key the window system gives no code for cannot be told from another.
    if (code <= 0)
        return;
    // This pair is set before setScanCode, whose label lookup falls back on it; the other way
    // round, a newly taken code 53 would show as "Key code 53".
    m_takenCode = code;
    m_takenName = QKeySequence(event->key()).toString(QKeySequence::NativeText);
    setScanCode(code);
}

void KeyCaptureButton::focusOutEvent(QFocusEvent *event)
{
    if (m_waiting)
        stopWaiting();
    QPushButton::focusOutEvent(event);
}
