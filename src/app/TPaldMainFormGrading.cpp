/*
 * Grades a finished session and gives access to the progress record. takeEndedSession freezes the
 * session's lesson size, speed and times in m_endedSession, CheckCopyClick grades from that
 * snapshot, and an accepted result leads to addNextCharacter. The commands are available only
 * while the controls are idle and a snapshot exists. One ProgressRecord, created on first use,
 * serves both grading and the progress window.
 */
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

// Check Copy and the progress record, as the main window offers them.

void TPaldMainForm::CheckCopyClick()
{
    // Checked here as well as through the enabled state of the commands, since takeEndedSession
    // also calls this from a timer.
    if (!checkCopyAvailable())
        return;
    // An installed handler replaces the whole grading below, so a typed copy stays in
    // m_endedSession.
    if (m_checkCopyHandler) {
        m_checkCopyHandler();
        return;
    }
    // The session is graded as it was played, whatever the controls show now.
    const EndedSession ended = *m_endedSession;
    CheckCopyContext context
        = makeCheckCopyContext(m_engine->copyDisplay(), m_engine->characterList(), ended.lessonSize,
                               ended.speed, ended.lengthMinutes, ended.playedSeconds);
    // Reported before the dialog opens, so it counts even if the dialog is then cancelled.
    m_learningLoop->copyChecked();
    // A copy typed while listening is graded once, as the dialog opens after the session.
    if (ended.typed) {
        context.typedCopy = ended.typed->text;
        context.recognition = ended.typed->recognition;
        // Clears the member only; ended is a separate copy, so the context keeps its text.
        // Checking the same session again starts without the typed copy.
        m_endedSession->typed.reset();
    }
    if (runCheckCopy(this, context, &progressRecord()))
        addNextCharacter(ended.lessonSize);
}

bool TPaldMainForm::checkCopyAvailable() const
{
    return m_controlsIdle && m_endedSession.has_value();
}

void TPaldMainForm::Progress1Click()
{
    ProgressRecord &record = progressRecord();
    // Stays an invalid rectangle when no window was open, and the new window then keeps its
    // default place. Otherwise the replacement takes over the old geometry.
    QRect placed;
    if (m_progressWindow) {
        placed = m_progressWindow->geometry();
        m_progressWindow->close();
    }
    ProgressWindow *window = showProgressWindow(this, record);
    window->setObjectName(QStringLiteral("ProgressWindow"));
    if (placed.isValid())
        window->setGeometry(placed);
    m_progressWindow = window;
    // The window shows why the record cannot be read; Check Copy need not say it again.
    record.takeOpenFailureNotice();
}

QString TPaldMainForm::progressRecordPath() const
{
    return m_options.progressRecordPath.isEmpty() ? ProgressRecord::defaultPath()
                                                  : m_options.progressRecordPath;
}

// The path is fixed at the first call; a later change to m_options would not reach the record.
ProgressRecord &TPaldMainForm::progressRecord()
{
    if (!m_progressRecord)
        m_progressRecord = std::make_unique<ProgressRecord>(progressRecordPath());
    return *m_progressRecord;
}

void TPaldMainForm::takeEndedSession()
{
    m_endedSession = EndedSession{m_panel->CharacterCountSpinEdit->value(),
                                  m_engine->controls().speed, m_engine->sessionLengthMinutes(),
                                  m_engine->playedSeconds(), m_panel->typedCopyBox->sessionEnded()};
    // Must follow the assignment, because availability depends on m_endedSession holding a value.
    updateCheckCopyCommands();
    // Queued, so the dialog opens from the event loop and not inside the handling of the session's
    // end. CheckCopyClick tests availability again by then.
    if (m_endedSession->typed)
        QTimer::singleShot(0, this, &TPaldMainForm::CheckCopyClick);
}

void TPaldMainForm::updateCheckCopyCommands()
{
    const bool available = checkCopyAvailable();
    ToolButtonCheckCopy->setEnabled(available);
    CheckCopy1->setEnabled(available);
}

void TPaldMainForm::addNextCharacter(int gradedLessonSize)
{
    // The spinner's own change handler rewrites the masks and changes the lesson. Accepting
    // twice for one session lands on the same size.
    const int next = gradedLessonSize + 1;
    // At the top of the range there is nothing to add: with a maximum of 40, a graded 40 gives 41
    // and returns.
    if (next > m_panel->CharacterCountSpinEdit->maximum())
        return;
    const int before = m_panel->CharacterCountSpinEdit->value();
    // With a step of 1, a graded 12 and a spinner at 12 give 13. Accepted again, the spinner is at
    // 13, setValue(13) changes nothing and no character is reported. Had the user gone down to 8,
    // it would jump to 13.
    if (before == gradedLessonSize)
        m_panel->CharacterCountSpinEdit->stepUp();
    else
        m_panel->CharacterCountSpinEdit->setValue(next);
    if (m_panel->CharacterCountSpinEdit->value() != before)
        m_learningLoop->characterAdded();
}
