#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QDialog>
#include <QString>

#include "grading/SolidCopy.h"

class MaterialLocator;
class PeriodicTimer;
class ProgressRecord;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class SessionEngine;
class SettingsStore;

/// The proficiency test as the clubs give it: five minutes of plain text (random QSOs of the
/// current QSO file, or a text file) at the main window's speed, copied by typing. Passed when
/// one minute of the sending is copied without an error, or under the stricter choice when
/// three minutes are copied with fewer than five. The copy display stays hidden while the test
/// runs; Stop (F6, Escape) ends it early. After the sending the copy is taken until the typing
/// rests for two seconds or Enter is pressed; then the verdict shows, goes into the progress
/// record and the personal best at each speed is shown from there. Main thread only.
class ProficiencyTestWindow : public QDialog
{
    Q_OBJECT

public:
    /// How long the sending runs, milliseconds of the sound clock.
    static constexpr int kTestMs = 5 * 60 * 1000;
    /// How long the typing must rest after the sending before the copy is judged.
    static constexpr int kTypingPauseMs = 2000;

    /// Everything given must outlive the window. Main thread only.
    ProficiencyTestWindow(SessionEngine &engine, SettingsStore &store,
                          const MaterialLocator &locator, ProgressRecord &record,
                          QWidget *parent = nullptr);
    ~ProficiencyTestWindow() override;

    /// The test plays this text file instead of QSOs (the Text File choice). Main thread only.
    void chooseTextFile(const QString &path);
    /// Starts the test with the choices shown; false (with the reason shown) when the
    /// material cannot be had or a session of the main window runs. Main thread only.
    bool startTest();
    /// Ends the test early (Stop). Main thread only.
    void stopTest();
    /// The copy is complete: judged at once (Enter after the sending). Main thread only.
    void finishCopy();
    /// The verdict of the last test; none before one has been judged.
    const std::optional<SolidCopyJudgement> &judgement() const { return m_judgement; }
    /// A test is under way: sending, or its copy still taken.
    bool testing() const { return m_stage != Stage::Ready; }

    void done(int result) override;

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Stage
    {
        Ready,
        Starting,
        Sending,
        LastKeystrokes,
    };

    std::optional<QByteArray> material(QString *problem);
    int effectiveWpm() const;
    void sendingBegun();
    void sendingTimeUp();
    void sendingEnded();
    void judge();
    void showClock();
    void showBests();
    void setChoicesEnabled(bool enabled);
    // Puts the learner's display delay back once the copy display may show the text again.
    void restoreDisplayDelay();

    SessionEngine &m_engine;
    SettingsStore &m_store;
    const MaterialLocator &m_locator;
    ProgressRecord &m_record;
    Stage m_stage = Stage::Ready;
    QString m_textFile;
    std::int64_t m_beginMs = 0;
    // The five minutes of sending have passed.
    bool m_timeUp = false;
    // The display-delay item the test hid the copy display from, while it is hidden.
    std::optional<int> m_hiddenDelayItem;
    int m_wpm = 0;
    SolidCopyRule m_rule = SolidCopyRule::OneMinuteSolid;
    std::optional<SolidCopyJudgement> m_judgement;
    std::unique_ptr<PeriodicTimer> m_endTimer;
    std::unique_ptr<PeriodicTimer> m_clockTimer;
    std::unique_ptr<PeriodicTimer> m_pauseTimer;
    qint64 m_storedId = 0;

    QRadioButton *m_qsoChoice = nullptr;
    QRadioButton *m_fileChoice = nullptr;
    QPushButton *m_chooseFile = nullptr;
    QRadioButton *m_oneMinute = nullptr;
    QRadioButton *m_threeMinutes = nullptr;
    QLabel *m_speed = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    QLabel *m_clock = nullptr;
    QPlainTextEdit *m_copy = nullptr;
    QPlainTextEdit *m_sent = nullptr;
    QLabel *m_result = nullptr;
    QTableWidget *m_bests = nullptr;
};
