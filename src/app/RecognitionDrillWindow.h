#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>

#include "session/RecognitionDrill.h"
#include "util/RandomGenerator.h"

class AudioBackend;
class CuePlayer;
class KeyPressCalibration;
class ProgressRecord;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class DrillKeyPad;

/// "Recognition": the instant recognition drill with the key-press calibration. The learner's
/// key-press time is measured before the first drill (and on demand) and taken off every
/// answer; the drill asks one character at a time, from the lesson or from every character,
/// until Stop; each drill and each calibration goes into the progress record, and the chart
/// shows every character's recognition time against the limit. Main thread only.
class RecognitionDrillWindow : public QDialog
{
    Q_OBJECT

public:
    /// What the drill plays, as the main window stands when it opens.
    struct Setup
    {
        /// The characters of the lesson and every character of the master list; only those
        /// shown as one character (so one key answers them) are asked.
        std::vector<MorseCharacter> lesson;
        std::vector<MorseCharacter> all;
        /// Character speed and the effective speed the limit is derived from, wpm; pitch, Hz.
        int wpm = 20;
        int effectiveWpm = 20;
        int pitch = 750;
    };

    /// audio, record and random (the draws and the waits) must outlive the window. Main
    /// thread only.
    RecognitionDrillWindow(AudioBackend &audio, ProgressRecord &record, const RandomDraws &random,
                           Setup setup, QWidget *parent = nullptr);
    ~RecognitionDrillWindow() override;

    /// Start: the drill, after a calibration when no key-press time is known yet. Main thread
    /// only.
    void startDrill();
    /// Measure key press: a calibration now. Main thread only.
    void calibrate();
    /// Stop: ends the calibration or the drill; a drill with answers is stored. Main thread
    /// only.
    void stop();
    /// Close, Esc or the window's close: stops as Stop does, then closes. Main thread only.
    void reject() override;

    /// The learner's key-press time, ms: the latest calibration's median; none before one.
    std::optional<int> keyPressMs() const { return m_keyPressMs; }
    /// The answer limit, ms (recognitionLimitMs of the effective speed).
    int limitMs() const;
    const RecognitionDrill &drill() const { return *m_drill; }
    const KeyPressCalibration &calibration() const { return *m_calibration; }

private:
    void keyTyped(const QString &text);
    void calibrationFinished(int medianMs);
    void beginDrill();
    void showAnswer();
    void storeDrill();
    void showChart();
    void showKeyPressTime();
    void updateButtons();
    std::vector<DrillCharacter> drillCharacters() const;

    ProgressRecord &m_record;
    Setup m_setup;
    std::unique_ptr<CuePlayer> m_player;
    std::unique_ptr<KeyPressCalibration> m_calibration;
    std::unique_ptr<RecognitionDrill> m_drill;
    std::optional<int> m_keyPressMs;
    bool m_drillAfterCalibration = false;

    QLabel *m_limitLabel;
    QLabel *m_keyPressLabel;
    QComboBox *m_charactersBox;
    DrillKeyPad *m_pad;
    QLabel *m_tallyLabel;
    QLabel *m_statusLabel;
    QPushButton *m_startButton;
    QPushButton *m_calibrateButton;
    QPushButton *m_stopButton;
    QVBoxLayout *m_chartHolder;
};
