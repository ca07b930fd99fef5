#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QObject>

#include "util/RandomGenerator.h"

class CuePlayer;
class PeriodicTimer;

/// How long the learner's own key press takes: a handful of trials, each a wait of random
/// length and then a tone; the learner presses any key on hearing it. A trial's time runs from
/// the tone's start on the sound clock (the end of the wait's buffer, as every sound end is
/// taken) to the key press. A press before the tone starts the trial afresh after a new
/// wait, and so does a tone left unanswered for kMissedAfterMs. The median of the trials is
/// the learner's key-press time. Main thread only.
class KeyPressCalibration : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTrials = 7;
    /// The wait before each tone, milliseconds: drawn evenly from this range so the tone
    /// cannot be foreseen.
    static constexpr int kShortestWaitMs = 1500;
    static constexpr int kLongestWaitMs = 4000;
    static constexpr int kToneMs = 400;
    /// A tone not answered within this (from its start) is played again after a new wait.
    static constexpr int kMissedAfterMs = 2500;

    /// player and random must outlive the calibration. Main thread only.
    KeyPressCalibration(CuePlayer &player, RandomDraws random, QObject *parent = nullptr);
    ~KeyPressCalibration() override;

    /// Starts trials trials (at least 1) of a tone at pitch Hz; false when the sound could not
    /// be played. Main thread only.
    bool start(int pitch, int trials = kDefaultTrials);
    /// A key was pressed now. Main thread only.
    void keyPressed();
    /// Ends the trials at once; finished does not follow. Main thread only.
    void stop();
    bool running() const { return m_running; }
    /// The tone of the current trial is sounding, or has sounded and waits for the press.
    bool toneStarted() const { return m_toneStartMs >= 0; }
    /// The times of the trials done, milliseconds, in their order.
    const std::vector<int> &reactionsMs() const { return m_reactions; }
    int trials() const { return m_trials; }

    /// The median of times, milliseconds (the mean of the middle two of an even count, rounded
    /// down); 0 for none. Pure; any thread.
    static int medianMs(std::vector<int> times);

signals:
    /// A trial's wait has begun (trial 0..trials-1): the learner listens.
    void trialWaiting(int trial);
    /// A trial was answered: its time.
    void trialDone(int trial, int ms);
    /// A key came before the tone, or the tone went unanswered: the trial starts afresh.
    void trialRepeated(int trial, bool tooSoon);
    /// Every trial is done: the median of their times.
    void finished(int medianMs);

private:
    bool playTrial();
    void blockEnded(int index, std::int64_t endMs);
    void missed();

    CuePlayer &m_player;
    RandomDraws m_random;
    std::unique_ptr<PeriodicTimer> m_missTimer;
    std::vector<int> m_reactions;
    int m_trials = kDefaultTrials;
    int m_pitch = 600;
    std::int64_t m_toneStartMs = -1;
    bool m_running = false;
};
