#pragma once

#include <memory>
#include <optional>

#include <QDialog>

#include "grading/CallsignLadder.h"
#include "material/CallsignTable.h"

class AudioBackend;
class CharacterPlayer;
class ProgressRecord;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class SessionEngine;
class SettingsStore;

/// The callsign ladder: 50 calls in real formats, played one at a time at a speed that climbs
/// with every right answer and falls with every wrong one. The learner types each call and
/// presses Enter; Replay plays the call once more for half its points; Stop (F6, Escape)
/// ends the run. The result, with the calls missed, goes into the progress record, and the
/// window shows the best runs from there. The calls play on a voice of their own, outside
/// any session, at the window's pitch. Main thread only.
class CallsignLadderWindow : public QDialog
{
    Q_OBJECT

public:
    /// Everything given must outlive the window; the calls are drawn from engine's generator.
    CallsignLadderWindow(SessionEngine &engine, AudioBackend &audio, SettingsStore &store,
                         ProgressRecord &record, QWidget *parent = nullptr);
    ~CallsignLadderWindow() override;

    /// Starts a run at the start speed shown (stored as the new start speed): the first call
    /// plays. Refused while a session of the main window runs. Main thread only.
    void startRun();
    /// Takes the typed answer to the call that was played and plays the next (Enter).
    void submitAnswer();
    /// Plays the call once more, the first time for a call (Replay).
    void replayCall();
    /// Ends a run under way; what was answered is kept as an unfinished run. Main thread only.
    void stopRun();
    /// The run under way or the last one; none before the first.
    const CallsignLadder *run() const { return m_run ? &*m_run : nullptr; }
    bool running() const { return m_run && !m_run->finished() && !m_ended; }
    /// The voice the calls play on (tests).
    const CharacterPlayer &player() const { return *m_player; }

protected:
    void reject() override;

private:
    void playCurrentCall();
    void showStatus();
    void endRun();
    void showResult();
    void showTopList();

    SessionEngine &m_engine;
    SettingsStore &m_store;
    ProgressRecord &m_record;
    CallsignTable m_table;
    std::unique_ptr<CharacterPlayer> m_player;
    std::optional<CallsignLadder> m_run;
    bool m_ended = false;
    // The run as stored in the record, to mark it in the top list.
    qint64 m_storedId = 0;

    QSpinBox *m_startSpeed = nullptr;
    QPushButton *m_start = nullptr;
    QLabel *m_status = nullptr;
    QLineEdit *m_answer = nullptr;
    QPushButton *m_replay = nullptr;
    QPushButton *m_stop = nullptr;
    QLabel *m_feedback = nullptr;
    QLabel *m_result = nullptr;
    QTableWidget *m_missed = nullptr;
    QTableWidget *m_topList = nullptr;
};
