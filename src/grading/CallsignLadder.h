#pragma once

#include <vector>

#include <QDateTime>
#include <QString>

#include "grading/PracticeResult.h"

/// One call of a ladder run as the learner answered it.
struct LadderAnswer
{
    QString call;
    /// What the learner typed, as typed.
    QString typed;
    /// The speed the call was sent at, words per minute.
    int wpm = 0;
    bool replayed = false;
    bool right = false;
    double points = 0.0;

    bool operator==(const LadderAnswer &) const = default;
};

/// The points of a call copied right: the square of the speed times the length of the call
/// (every character, the slash too) over 100, halved when the call was replayed; 0 for a
/// wrong copy. 20 wpm and K1ABC: 20² × 5 / 100 = 20 points. Pure.
double ladderPoints(int wpm, int length, bool replayed, bool right);

/// Whether typed is a right copy of call: the same characters, upper or lower case, blanks
/// at either end ignored. Pure.
bool ladderCopyRight(const QString &call, const QString &typed);

/// A run of the callsign ladder: the calls one at a time, each answered once; a right
/// answer raises the speed by kStepWpm, a wrong one lowers it (within kSlowestWpm ..
/// kFastestWpm); one replay of each call is allowed and halves its points. Pure state; the
/// window plays the calls and hands in the answers. Main thread only.
class CallsignLadder
{
public:
    static constexpr int kCalls = 50;
    static constexpr int kStepWpm = 2;
    static constexpr int kSlowestWpm = 5;
    static constexpr int kFastestWpm = 80;
    /// The fixed record name of a run in the progress record; never change it.
    static constexpr const char *kRecordName = "callsign ladder";

    /// A run over calls (at least one) starting at startWpm (clamped to the speeds above).
    CallsignLadder(std::vector<QString> calls, int startWpm);

    /// The call to play now; empty once finished.
    QString currentCall() const;
    /// The speed to play it at, words per minute.
    int currentWpm() const { return m_wpm; }
    /// 0-based number of the current call; the number of calls answered.
    int index() const { return static_cast<int>(m_answers.size()); }
    int callCount() const { return static_cast<int>(m_calls.size()); }
    bool finished() const { return index() >= callCount(); }
    /// Asks to hear the current call again: true the first time for a call (the call's points
    /// are halved from now on), false when it was replayed already or the run has finished.
    bool replay();
    /// The current call has been replayed.
    bool replayed() const { return m_replayed; }
    /// Takes the answer to the current call and moves to the next one at the new speed; the
    /// answer as judged. Nothing (an empty answer) once finished.
    LadderAnswer answer(const QString &typed);

    const std::vector<LadderAnswer> &answers() const { return m_answers; }
    int startWpm() const { return m_startWpm; }
    /// The sum of the points so far.
    double score() const;
    /// The highest speed of a call copied right, 0 while none was.
    int topWpm() const;
    /// The mean speed the answered calls were sent at; 0 before the first answer.
    double averageWpm() const;
    /// The answers that were wrong, in their order.
    std::vector<LadderAnswer> missed() const;

    /// The run as the progress record keeps it: score = points, wpm = top speed, details
    /// "average wpm", "start wpm", "calls" and "completed", one item per answered call
    /// (call, typed, right, value = points). Main thread only.
    PracticeResult result(const QDateTime &at) const;

private:
    std::vector<QString> m_calls;
    std::vector<LadderAnswer> m_answers;
    int m_startWpm;
    int m_wpm;
    bool m_replayed = false;
};

/// The best completed runs of results (any kind's results may be among them; only complete
/// callsign ladder runs count), highest score first, at most count. Pure.
std::vector<PracticeResult> ladderTopList(const std::vector<PracticeResult> &results, int count);
