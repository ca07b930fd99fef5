#include "app/TPaldMainForm.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/AppTheme.h"
#include "app/LearningLoop.h"
#include "app/LessonStrip.h"
#include "app/MainFormParts.h"
#include "app/SignalControlsPanel.h"
#include "app/StatusNotices.h"
#include "app/TrainerToolBar.h"
#include "app/WindowPlacement.h"
#include "app/widgets/TConfigureForm.h"
#include "audio/AudioBackend.h"
#include "audio/AudioBackendFactory.h"
#include "audio/OutputDevices.h"
#include "grading/CheckCopyContext.h"
#include "grading/LessonWeights.h"
#include "grading/ProgressRecord.h"
#include "grading/widgets/CheckCopyDialog.h"
#include "grading/widgets/ProgressWindow.h"
#include "material/MaterialLocator.h"
#include "material/MenuCaption.h"
#include "recording/LameLibrary.h"
#include "recording/Recorder.h"
#include "session/CopyDisplay.h"
#include "session/SerialRigControl.h"
#include "session/SessionEngine.h"
#include "settings/DeferredSettingWrites.h"
#include "settings/SettingsBinding.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/CheckBoxState.h"
#include "settings/widgets/RadioGroup.h"
#include "signal/SpeedSelection.h"
#include "signal/SynthesisStyle.h"

// The window itself: showing, closing, keys, the tray and its placement.

using namespace MainFormParts;

void TPaldMainForm::setVisible(bool visible)
{
    if (visible && !isVisible())
        restorePlacement();
    QMainWindow::setVisible(visible);
}

void TPaldMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    FormShow();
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
        FormClose();
    }
    m_closed = true;
    if (TrayIcon1)
        TrayIcon1->hide();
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
    return TrayIcon1 && QSystemTrayIcon::isSystemTrayAvailable();
}

void TPaldMainForm::TrayIcon1Click()
{
    showFromTray();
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
