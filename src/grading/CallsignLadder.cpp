/*
 * Runs a drill that plays calls one by one, with the list of answers as its only record of
 * progress: its length picks the current call and decides when the run is over. Each answer is
 * judged and scored at the speed in force, stored, and only then moves the speed for the next
 * call. The totals are worked out afresh from the stored answers, and a run packed as a practice
 * record can later be filtered and ranked among others.
 */
#include "grading/CallsignLadder.h"

#include <algorithm>
#include <numeric>

#include <QJsonObject>

double ladderPoints(int wpm, int length, bool replayed, bool right)
{
    if (!right)
        return 0.0;
    // The cast makes the whole product floating point, so fractions survive: 25 wpm and 5
    // characters give 3125 / 100 = 31.25.
    const double points = static_cast<double>(wpm) * wpm * length / 100.0;
    return replayed ? points / 2.0 : points;
}

bool ladderCopyRight(const QString &call, const QString &typed)
{
    // Only the typed text is trimmed, and a blank inside it still counts as wrong: "k1abc "
    // matches K1ABC, "K1 ABC" does not.
    return typed.trimmed().compare(call, Qt::CaseInsensitive) == 0;
}

CallsignLadder::CallsignLadder(std::vector<QString> calls, int startWpm)
    : m_calls(std::move(calls))
    , m_startWpm(std::clamp(startWpm, kSlowestWpm, kFastestWpm))
    , m_wpm(m_startWpm)
{ }

QString CallsignLadder::currentCall() const
{
    return finished() ? QString() : m_calls[m_answers.size()];
}

bool CallsignLadder::replay()
{
    if (finished() || m_replayed)
        return false;
    m_replayed = true;
    return true;
}

LadderAnswer CallsignLadder::answer(const QString &typed)
{
    if (finished())
        return {};
    // Speed and replay flag are copied before either changes below, so the answer keeps the
    // conditions its call was sent under.
    LadderAnswer answer;
    answer.call = currentCall();
    answer.typed = typed;
    answer.wpm = m_wpm;
    answer.replayed = m_replayed;
    answer.right = ladderCopyRight(answer.call, typed);
    answer.points
        = ladderPoints(m_wpm, static_cast<int>(answer.call.size()), m_replayed, answer.right);
    // Storing the answer is also what moves the run on to the next call.
    m_answers.push_back(answer);
    // A step cut short at a limit shifts later speeds: right at 79 gives 80, not 81, and a wrong
    // answer then gives 78.
    m_wpm = std::clamp(m_wpm + (answer.right ? kStepWpm : -kStepWpm), kSlowestWpm, kFastestWpm);
    m_replayed = false;
    return answer;
}

double CallsignLadder::score() const
{
    return std::accumulate(m_answers.begin(), m_answers.end(), 0.0,
                           [](double sum, const LadderAnswer &a) { return sum + a.points; });
}

int CallsignLadder::topWpm() const
{
    int top = 0;
    for (const LadderAnswer &a : m_answers) {
        if (a.right)
            top = std::max(top, a.wpm);
    }
    return top;
}

double CallsignLadder::averageWpm() const
{
    // Avoids dividing zero by zero.
    if (m_answers.empty())
        return 0.0;
    const double sum = std::accumulate(m_answers.begin(), m_answers.end(), 0.0,
                                       [](double s, const LadderAnswer &a) { return s + a.wpm; });
    return sum / static_cast<double>(m_answers.size());
}

std::vector<LadderAnswer> CallsignLadder::missed() const
{
    std::vector<LadderAnswer> wrong;
    std::copy_if(m_answers.begin(), m_answers.end(), std::back_inserter(wrong),
                 [](const LadderAnswer &a) { return !a.right; });
    return wrong;
}

PracticeResult CallsignLadder::result(const QDateTime &at) const
{
    PracticeResult result;
    result.recordedAt = at;
    result.kind = QLatin1String(kRecordName);
    result.wpm = topWpm();
    result.score = score();
    result.details = QJsonObject{{QStringLiteral("average wpm"), averageWpm()},
                                 {QStringLiteral("start wpm"), m_startWpm},
                                 {QStringLiteral("calls"), callCount()},
                                 {QStringLiteral("completed"), finished()}};
    for (const LadderAnswer &a : m_answers)
        result.items.push_back(PracticeItem{a.call, a.typed, std::nullopt, a.right, a.points});
    return result;
}

std::vector<PracticeResult> ladderTopList(const std::vector<PracticeResult> &results, int count)
{
    std::vector<PracticeResult> runs;
    std::copy_if(results.begin(), results.end(), std::back_inserter(runs),
                 [](const PracticeResult &r) {
                     // A record without a "completed" entry counts as complete.
                     return r.kind == QLatin1String(CallsignLadder::kRecordName)
                         && r.details.value(QStringLiteral("completed")).toBool(true);
                 });
    // Equal scores: the earlier run keeps its place, as it got there first.
    std::stable_sort(
        runs.begin(), runs.end(),
        [](const PracticeResult &a, const PracticeResult &b) { return a.score > b.score; });
    // A negative count also gets here, even with no runs, and becomes an empty list.
    if (static_cast<int>(runs.size()) > count)
        runs.resize(static_cast<std::size_t>(std::max(count, 0)));
    return runs;
}
