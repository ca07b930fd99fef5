#include "app/GradingCommands.h"

#include <utility>

#include <QRect>
#include <QTimer>
#include <QWidget>

#include "app/LearningLoop.h"
#include "app/SignalControlsPanel.h"
#include "app/StatusNotices.h"
#include "grading/CheckCopyContext.h"
#include "grading/ProgressRecord.h"
#include "grading/widgets/CheckCopyDialog.h"
#include "grading/widgets/ProgressWindow.h"
#include "session/SessionEngine.h"

// Check Copy and the progress record, as the main window offers them.

GradingCommands::GradingCommands(SessionEngine &engine, SettingsStore &store,
                                 SignalControlsPanel &panel, StatusNotices &notices,
                                 Actions actions, QWidget &window, QString progressRecordPath)
    : m_engine(engine)
    , m_panel(panel)
    , m_actions(actions)
    , m_window(window)
    , m_progressRecordPath(std::move(progressRecordPath))
{
    // The ended session is taken before the learning loop hears of it.
    connect(&engine, &SessionEngine::sessionEnded, this, &GradingCommands::takeEndedSession);
    m_learningLoop = std::make_unique<LearningLoop>(engine, store, panel.lessonStrip(), notices,
                                                    m_actions.recordAudioFile);
    connect(&notices, &StatusNotices::checkCopyRequested, this, &GradingCommands::checkCopy);
    connect(&panel.typedCopyBox(), &TypedCopyBox::typingFinished, this,
            &GradingCommands::takeTypedCopy);
}

GradingCommands::~GradingCommands() = default;

void GradingCommands::checkCopy()
{
    if (!checkCopyAvailable())
        return;
    // Asked for while the last keystrokes may still come: what is typed so far is the copy.
    m_panel.typedCopyBox().finishTyping();
    m_typedCopyWaits = false;
    if (m_checkCopyHandler) {
        m_checkCopyHandler();
        return;
    }
    // The session is graded as it was played, whatever the controls show now.
    const EndedSession ended = *m_endedSession;
    CheckCopyContext context
        = makeCheckCopyContext(m_engine.copyDisplay(), m_engine.characterList(), ended.lessonSize,
                               ended.speed, ended.lengthMinutes, ended.playedSeconds);
    m_learningLoop->copyChecked();
    // A copy typed while listening is graded once, as the dialog opens after the session.
    if (ended.typed) {
        context.typedCopy = ended.typed->text;
        context.recognition = ended.typed->recognition;
        m_endedSession->typed.reset();
    }
    // A second grade of the same session replaces the entry of the first.
    context.recordedId = ended.recordedId;
    const CheckCopyOutcome outcome = runCheckCopy(&m_window, context, &progressRecord());
    if (m_endedSession)
        m_endedSession->recordedId = outcome.recordedId;
    if (outcome.addCharacterChosen)
        addNextCharacter(ended.lessonSize);
}

bool GradingCommands::checkCopyAvailable() const
{
    return m_idle && m_endedSession.has_value();
}

void GradingCommands::showProgress()
{
    ProgressRecord &record = progressRecord();
    QRect placed;
    if (m_progressWindow) {
        placed = m_progressWindow->geometry();
        m_progressWindow->close();
    }
    ProgressWindow *window = showProgressWindow(&m_window, record);
    window->setObjectName(QStringLiteral("ProgressWindow"));
    if (placed.isValid())
        window->setGeometry(placed);
    m_progressWindow = window;
    // The window shows why the record cannot be read; Check Copy need not say it again.
    record.takeOpenFailureNotice();
}

void GradingCommands::closeProgressWindow()
{
    if (m_progressWindow)
        m_progressWindow->close();
}

QString GradingCommands::progressRecordPath() const
{
    return m_progressRecordPath.isEmpty() ? ProgressRecord::defaultPath() : m_progressRecordPath;
}

ProgressRecord &GradingCommands::progressRecord()
{
    if (!m_progressRecord)
        m_progressRecord = std::make_unique<ProgressRecord>(progressRecordPath());
    return *m_progressRecord;
}

void GradingCommands::setIdle(bool idle)
{
    m_idle = idle;
    updateCheckCopyCommands();
}

void GradingCommands::takeEndedSession()
{
    m_endedSession
        = EndedSession{m_panel.lessonSize(), m_engine.speed(), m_engine.sessionLengthMinutes(),
                       m_engine.playedSeconds(), std::nullopt};
    updateCheckCopyCommands();
    // A copy typed while listening comes once its last keystrokes are in.
    m_panel.typedCopyBox().sessionEnded();
}

void GradingCommands::takeTypedCopy()
{
    if (!m_endedSession)
        return;
    m_endedSession->typed = m_panel.typedCopyBox().finishedCopy();
    // Opened from the event loop, not from inside the key or timer event that ended typing;
    // a Check Copy that asked for the copy has graded it by then.
    m_typedCopyWaits = m_endedSession->typed.has_value();
    if (m_typedCopyWaits) {
        QTimer::singleShot(0, this, [this] {
            if (std::exchange(m_typedCopyWaits, false))
                checkCopy();
        });
    }
}

void GradingCommands::updateCheckCopyCommands()
{
    const bool available = checkCopyAvailable();
    m_actions.checkCopyButton.setEnabled(available);
    m_actions.checkCopyItem.setEnabled(available);
}

void GradingCommands::addNextCharacter(int gradedLessonSize)
{
    // The spinner's own change handler rewrites the masks and changes the lesson. Accepting
    // twice for one session lands on the same size.
    const int next = gradedLessonSize + 1;
    if (next > m_panel.largestLessonSize())
        return;
    const int before = m_panel.lessonSize();
    m_panel.chooseLessonSize(next);
    if (m_panel.lessonSize() != before)
        m_learningLoop->characterAdded();
}
