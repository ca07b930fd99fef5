#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class AudioBackend;
class CallsignLadderWindow;
class MaterialLocator;
class ProficiencyTestWindow;
class ProgressRecord;
class QWidget;
class SessionEngine;
class SettingsStore;

/// The main window's drills: the callsign ladder and the proficiency test, each in a window of
/// its own over the main window (modal to it, so no session starts beside a drill). A second
/// use while a drill's window is open brings that window forward. Main thread only.
class DrillCommands : public QObject
{
    Q_OBJECT

public:
    /// Everything given must outlive the commands; record gives the window's progress record
    /// (opened at its first use); window is the drills' parent. Main thread only.
    DrillCommands(SessionEngine &engine, AudioBackend &audio, SettingsStore &store,
                  const MaterialLocator &locator, std::function<ProgressRecord &()> record,
                  QWidget &window);
    /// Closes the drills' windows: they go before what they were given. Main thread only.
    ~DrillCommands() override;

    /// "Callsign Ladder": opens its window. Main thread only.
    void openCallsignLadder();
    /// "Proficiency Test": opens its window. Main thread only.
    void openProficiencyTest();
    /// The open windows; null while closed.
    CallsignLadderWindow *callsignLadder() const;
    ProficiencyTestWindow *proficiencyTest() const;

private:
    void place(QWidget *drill);

    SessionEngine &m_engine;
    AudioBackend &m_audio;
    SettingsStore &m_store;
    const MaterialLocator &m_locator;
    std::function<ProgressRecord &()> m_record;
    QWidget &m_window;
    QPointer<CallsignLadderWindow> m_ladder;
    QPointer<ProficiencyTestWindow> m_test;
};
