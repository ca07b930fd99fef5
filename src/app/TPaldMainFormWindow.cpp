#include "app/TPaldMainForm.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QShowEvent>
#include <QSystemTrayIcon>
#include <QTimer>

#include "app/MainFormParts.h"
#include "app/WindowPlacement.h"
#include "session/SessionEngine.h"
#include "settings/DeferredSettingWrites.h"
#include "settings/SettingsStore.h"

// The window itself: showing, closing, keys, dropped files, the tray and its placement.

using namespace MainFormParts;

void TPaldMainForm::setVisible(bool visible)
{
    if (visible && !isVisible())
        restorePlacement();
    QMainWindow::setVisible(visible);
}

bool TPaldMainForm::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // The controls' needs change while the window is open (the typed-copy box shows, a font
    // grows): the limit follows them, and a window too small for them grows to fit.
    if (event->type() == QEvent::LayoutRequest)
        updateMinimumSize();
    return handled;
}

void TPaldMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    runShowSteps();
    updateMinimumSize();
    // The window manager reports the frame only once the window is mapped.
    QTimer::singleShot(0, this, &TPaldMainForm::updateMinimumSize);
}

void TPaldMainForm::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (!m_engine->mayClose()) {
        event->ignore();
        return;
    }
    {
        // The placement and the close-time values in one rewrite of the settings file; the
        // close writes every value that still waited.
        m_settingWrites->discard();
        const SettingsStore::Batch batch(*m_store);
        savePlacement();
        finishClose();
    }
    m_closed = true;
    if (m_trayIcon)
        m_trayIcon->hide();
    m_grading->closeProgressWindow();
    event->accept();
}

void TPaldMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && hidesToTray()) {
        // Hidden, the window is reached through the tray icon; hide once the state change
        // has been handled.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized())
                hide();
        });
    }
}

void TPaldMainForm::keyPressEvent(QKeyEvent *event)
{
    // Keys typed into the window itself (not into one of its controls) are discarded.
    event->accept();
}

void TPaldMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TPaldMainForm::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    dropUrls(event->mimeData()->urls());
}

bool TPaldMainForm::hidesToTray() const
{
    return m_trayIcon && QSystemTrayIcon::isSystemTrayAvailable();
}

void TPaldMainForm::showFromTray()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TPaldMainForm::updateMinimumSize()
{
    updateWindowMinimumSize(*this, QSize(kMinimumWidth, kMinimumHeight));
}

void TPaldMainForm::restorePlacement()
{
    restoreWindowPlacement(*this, *m_store);
}

void TPaldMainForm::savePlacement()
{
    saveWindowPlacement(*this, *m_store);
}
