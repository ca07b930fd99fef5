#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QObject>
#include <QPointer>
#include <QString>

#include "app/TypedCopyBox.h"
#include "signal/SpeedSelection.h"

class LearningLoop;
class ProgressRecord;
class QAction;
class QWidget;
class SessionEngine;
class SettingsStore;
class SignalControlsPanel;
class StatusNotices;

/// The main window's grading commands: Check Copy of the session that has just ended, the
/// Progress window over the progress record, and the learning loop that ties the lesson
/// strip and the status notices to the engine. Main thread only.
class GradingCommands : public QObject
{
    Q_OBJECT

public:
    /// The window's actions these commands drive.
    struct Actions
    {
        /// The toolbar's and the copy display menu's "Check Copy", enabled while it can run.
        QAction &checkCopyButton;
        QAction &checkCopyItem;
        /// "Record Audio File", checked while a recording is armed.
        QAction &recordAudioFile;
    };

    /// Everything given must outlive the commands; window is the parent of the dialogs.
    /// progressRecordPath empty: ProgressRecord::defaultPath(). Main thread only.
    GradingCommands(SessionEngine &engine, SettingsStore &store, SignalControlsPanel &panel,
                    StatusNotices &notices, Actions actions, QWidget &window,
                    QString progressRecordPath);
    ~GradingCommands() override;

    /// Check Copy: grades the copy of the session that has just ended; an accepted next
    /// character raises the lesson size by one. Does nothing while a session runs or before
    /// one has ended. Main thread only.
    void checkCopy();
    /// Whether Check Copy has a session to grade: one has ended and none runs now. Main
    /// thread only.
    bool checkCopyAvailable() const;
    /// What Check Copy runs instead of the grading dialog (tools and tests). Main thread only.
    void setCheckCopyHandler(std::function<void()> handler)
    {
        m_checkCopyHandler = std::move(handler);
    }
    /// Progress: the Progress window over the progress record (non-modal; a second use
    /// replaces the open window with a fresh one). Main thread only.
    void showProgress();
    /// The database file the progress record uses (nothing is created by asking). Main thread
    /// only.
    QString progressRecordPath() const;
    /// The progress record, opened at its first use. Main thread only.
    ProgressRecord &progressRecord();
    /// The window's idle controls are shown (true) or the session's (false). Main thread only.
    void setIdle(bool idle);
    /// The loop of lesson strip, notices and engine. Main thread only.
    LearningLoop &learningLoop() { return *m_learningLoop; }
    /// Closes the Progress window, if it is open. Main thread only.
    void closeProgressWindow();

private:
    void takeEndedSession();
    void takeTypedCopy();
    void updateCheckCopyCommands();
    void addNextCharacter(int gradedLessonSize);

    SessionEngine &m_engine;
    SignalControlsPanel &m_panel;
    Actions m_actions;
    QWidget &m_window;
    QString m_progressRecordPath;
    std::function<void()> m_checkCopyHandler;
    std::unique_ptr<LearningLoop> m_learningLoop;

    /// The particulars of the session that ended last, as it was played.
    struct EndedSession
    {
        int lessonSize = 0;
        SpeedState speed;
        int lengthMinutes = 0;
        int playedSeconds = 0;
        /// The copy typed while listening, until Check Copy has graded it.
        std::optional<TypedSessionCopy> typed;
        /// Its entry in the progress record once graded; 0 before.
        qint64 recordedId = 0;
    };
    std::optional<EndedSession> m_endedSession;
    bool m_idle = true;
    // A typed copy is in and its Check Copy is yet to open by itself.
    bool m_typedCopyWaits = false;
    // Made at the first grade or Progress, so a program that never grades creates no file.
    std::unique_ptr<ProgressRecord> m_progressRecord;
    QPointer<QWidget> m_progressWindow;
};
