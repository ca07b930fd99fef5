#pragma once

#include <QPushButton>

/// A button that shows a key of the keyboard and takes a new one: pressed (click, Space or
/// Enter), it waits for the next key and keeps that key's native scan code, so the left and
/// right Ctrl, Shift and Alt keys are told apart. Escape gives up waiting; Delete or Backspace
/// sets no key (0), where the key may be left out. Main thread only.
class KeyCaptureButton : public QPushButton
{
    Q_OBJECT

public:
    /// allowNone: Delete and Backspace set no key.
    explicit KeyCaptureButton(bool allowNone, QWidget *parent = nullptr);

    /// The key's native scan code (the X key code); 0 for none.
    int scanCode() const { return m_scanCode; }
    /// Shows the key of scanCode and keeps it; not waiting any more.
    void setScanCode(int scanCode);

    /// The name of the key of scanCode: the modifier keys by their side, other keys by the
    /// name last seen for them here, else by their number. Pure, but for that memory.
    QString keyName(int scanCode) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void startWaiting();
    void stopWaiting();

    int m_scanCode = 0;
    bool m_allowNone;
    bool m_waiting = false;
    // The names of keys taken here, for keys the modifier table does not name.
    QString m_takenName;
    int m_takenCode = 0;
};
