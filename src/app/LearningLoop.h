#pragma once

#include <QObject>
#include <QString>

class LessonStrip;
class QAction;
class SessionEngine;
class SettingsStore;
class StatusNotices;

/// Ties the lesson strip and the status notices to the session engine: the strip follows
/// the lesson (size, masks, learning order, user-defined characters), plays a chosen
/// character, introduces a character added after Check Copy, and the status bar tells of a
/// session that ended by itself and of an armed recording. Main thread only.
class LearningLoop : public QObject
{
    Q_OBJECT

public:
    /// Everything given must outlive the loop. recordAction is the "Record Audio File" menu
    /// item, checked while a recording is armed.
    LearningLoop(SessionEngine &engine, SettingsStore &store, LessonStrip &strip,
                 StatusNotices &notices, QAction &recordAction, QObject *parent = nullptr);
    ~LearningLoop() override;

    /// Shows the lesson as it stands now on the strip.
    void refreshStrip();
    /// Puts the draw weights of "Favour Weak Characters" into the strip's tooltips (empty
    /// while that option is off). Main thread only.
    void refreshWeightNotes();
    /// The lesson has gained its newest character through Check Copy's offer: introduced at
    /// once when "Introduce New Characters" is on.
    void characterAdded();
    /// Plays the introduction of the newest character (refused while a session runs).
    bool introduceNewest();
    /// A recording was armed (or refused: empty name); the notice and the menu item follow.
    void recordingArmed(const QString &audioFile);
    /// Shows whether a recording is still armed.
    void refreshRecording();
    /// Check Copy has run: the end-of-session notice has done its job.
    void copyChecked();

private:
    void sessionEnded();

    SessionEngine &m_engine;
    SettingsStore &m_store;
    LessonStrip &m_strip;
    StatusNotices &m_notices;
    QAction &m_recordAction;
    QString m_recordingName;
    bool m_weightNotesShown = false;
};
