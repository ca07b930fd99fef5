#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

#include "app/DeskKeySource.h"
#include "app/SendPrompts.h"
#include "app/SendingOutcome.h"
#include "decoding/KeyTransition.h"
#include "grading/PracticeResult.h"
#include "keying/KeySource.h"
#include "util/RandomGenerator.h"

class ExternalKey;
class KeyingPicture;
class PeriodicTimer;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class SessionEngine;
class SettingsStore;
class TimelineDecoder;
class SendKeying;

/// "Send": sending practice with the learner's own key. Free sending decodes what is keyed
/// as it comes; Send what you see shows a prompt (lesson groups, words, a callsign, a QSO
/// line), grades what was keyed against it as Check Copy grades a copy and shows the next;
/// Echo plays a group of the lesson at the lesson's speed, and the learner keys it back.
/// After each attempt the window shows how the keying went (speed, proportions, spread, the
/// timing score, a picture of marks and gaps against ideal, the characters sent worst) and
/// hands the result to the progress record. The keyboard (Left Ctrl dit, Right Ctrl dah) and
/// the mouse key on the practice area; everything else is reached by the keyboard as in the
/// rest of the program. Main thread only.
class SendWindow : public QDialog
{
    Q_OBJECT

public:
    /// What the window needs of the rest of the program; everything must outlive it.
    struct Context
    {
        SessionEngine &engine;
        SettingsStore &store;
        /// The entries of the current word list (Words) or QSO file (Qso); empty when there is
        /// none.
        std::function<QList<QByteArray>(bool words, RandomGenerator &random)> material;
        /// Stores a result; returns why it could not be stored, or empty.
        std::function<QString(const PracticeResult &)> record;
        /// The monotonic clock in ns; empty: CLOCK_MONOTONIC (tests give a virtual one).
        DeskKeySource::Clock clock;
    };

    explicit SendWindow(Context context, QWidget *parent = nullptr);
    ~SendWindow() override;

    /// The practice mode and, for Send what you see, its material. Main thread only.
    void setMode(SendMode mode);
    SendMode mode() const { return m_mode; }
    void setPromptMaterial(PromptMaterial material);
    /// The prompt to send (Send what you see), or the group played (Echo, once keyed back).
    const QString &prompt() const { return m_prompt; }
    /// What has been decoded of the current attempt.
    QString decodedSoFar() const;
    /// Ends the attempt: grades it, shows and stores the result, and moves on to the next
    /// prompt or group. Does nothing when nothing was keyed. Main thread only.
    void finishAttempt();
    /// Plays the Echo group again (or a new one when none is waiting). Main thread only.
    void playGroup();
    /// One step of the live decoding: takes what was keyed, decodes it up to now and ends
    /// the attempt once the whole prompt has been keyed. The window's timer runs it; tests
    /// call it after moving the virtual clock. Main thread only.
    void poll();
    /// The last attempt's outcome; none before the first. Main thread only.
    const std::optional<SendingOutcome> &lastOutcome() const { return m_lastOutcome; }
    /// The area the keyboard and mouse key on.
    QWidget &practiceArea() const;
    /// Takes up the key, the keyer and the sidetone as now stored (the setup dialog has
    /// closed); the attempt under way starts again. Nothing while the window is hidden. Main
    /// thread only.
    void takeStoredKeying();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildLayout();
    void startKeying();
    void stopKeying();
    void resetAttempt();
    void nextPrompt();
    void showOutcome(const SendingOutcome &outcome);
    void showStatus(const QString &text);
    void modeChosen(int index);
    void echoPlayingChanged(bool playing);
    DeskKeySource::Options keyOptions() const;
    bool wholePromptKeyed(std::int64_t nowNs) const;
    void feedKeyed(const KeyTimeline &timeline);
    // What was keyed up to untilNs, from the keyer or from a keyed tone.
    KeyTimeline takeKeyed(std::int64_t untilNs);

    Context m_context;
    SendMode m_mode = SendMode::Free;
    PromptMaterial m_material = PromptMaterial::LessonGroups;
    QString m_prompt;
    // The master positions of the Echo group waiting to be keyed back.
    std::vector<int> m_echoPositions;
    bool m_echoPlaying = false;
    std::unique_ptr<SendKeying> m_keying;
    std::unique_ptr<TimelineDecoder> m_decoder;
    // The window's own draws, so practising sending leaves a seeded session's draws alone.
    RandomGenerator m_random;
    std::unique_ptr<DeskKeySource> m_deskKey;
    // The key the setup dialog names beyond the keyboard and the mouse; null for those.
    std::unique_ptr<ExternalKey> m_externalKey;
    std::int64_t m_lastEdgeNs = 0;
    std::int64_t m_advancedNs = 0;
    bool m_keyDown = false;
    bool m_keyedAny = false;
    std::optional<SendingOutcome> m_lastOutcome;
    QTimer *m_pollTimer;
    std::unique_ptr<PeriodicTimer> m_nextGroupTimer;
    QComboBox *m_modeChoice;
    QComboBox *m_materialChoice;
    QLabel *m_promptLabel;
    QFrame *m_practiceArea;
    QLabel *m_areaHint;
    QPlainTextEdit *m_decodedText;
    QLabel *m_figuresLabel;
    KeyingPicture *m_picture;
    QLabel *m_statusLabel;
    QPushButton *m_doneButton;
    QPushButton *m_playButton;
};
