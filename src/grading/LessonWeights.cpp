/*
 * Turns the counts of recent graded sessions into one integer draw weight per lesson character,
 * and words those weights as percentages for tooltips. fromRecord reads the sessions and passes
 * them to forLessonSet; the vector that comes back is indexed like the set, and describeCharacter
 * and describe rely on that indexing. Both work out shares of the same total, which leaves out
 * entry 0.
 */
#include "grading/LessonWeights.h"

#include <algorithm>
#include <map>
#include <numeric>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "grading/CharacterHistory.h"
#include "grading/ProgressRecord.h"
#include "session/ActiveLessonSet.h"

namespace {

// The sum of the characters' weights; entry 0, the word gap, is never drawn by weight.
qint64 drawWeightTotal(const std::vector<int> &weights)
{
    // The empty case is handled first because begin() + 1 would step past the end.
    return weights.empty() ? 0 : std::accumulate(weights.begin() + 1, weights.end(), qint64{0});
}

} // namespace

namespace LessonWeights {

std::vector<int> forLessonSet(const ActiveLessonSet &set,
                              const std::vector<GradedSession> &sessions)
{
    std::map<GradeToken, RecentCharacter> recent;
    for (const RecentCharacter &r : recentCharacters(sessions, kRecentSessionCount))
        recent[r.token] = r;
    std::vector<int> weights(static_cast<std::size_t>(std::max(set.size(), 0)), 0);
    for (int i = 1; i < set.size(); ++i) {
        qint64 sent = 0;
        qint64 errors = 0;
        const std::string &display = set.at(i).display;
        for (const GradeToken token :
             GradeTokens::fromBytes(QByteArray(display.data(), qsizetype(display.size())))) {
            if (const auto found = recent.find(token); found != recent.end()) {
                sent += found->second.sent;
                errors += found->second.errors;
            }
        }
        // With 20 sent and 5 errors the weight is 200 + 5 * 1000 / 20 = 450. The clamp holds the
        // rate at 1, so more errors than characters sent still give no more than kMost, 1200.
        weights[static_cast<std::size_t>(i)] = sent > 0
            ? kFloor + static_cast<int>(std::clamp<qint64>(errors, 0, sent) * 1000 / sent)
            : kMost;
    }
    return weights;
}

std::vector<int> fromRecord(const ActiveLessonSet &set, ProgressRecord &record)
{
    // Reading through the record opens it, and opening creates the folder and the file, hence the
    // test beforehand.
    if (!QFileInfo::exists(record.path()))
        return forLessonSet(set, {});
    // Only the sessions that count are read: a long record costs no more than a short one.
    return forLessonSet(
        set, record.latestSessions(kRecentSessionCount).value_or(std::vector<GradedSession>{}));
}

QString describeCharacter(const std::vector<int> &weights, int index)
{
    if (index < 1 || static_cast<std::size_t>(index) >= weights.size())
        return QString();
    const qint64 total = drawWeightTotal(weights);
    if (total <= 0)
        return QString();
    const int weight = weights[static_cast<std::size_t>(index)];
    // The first division gives tenths of a percent, and adding 5 before the second rounds to the
    // nearest whole: 450 of 3600 gives 125, then 13.
    return QCoreApplication::translate("LessonWeights", "Drawn %1% of the time (weight %2)")
        .arg((weight * 1000 / total + 5) / 10)
        .arg(weight / 1000.0, 0, 'f', 2);
}

QString describe(const ActiveLessonSet &set, const std::vector<int> &weights)
{
    if (set.size() < 2 || weights.size() != static_cast<std::size_t>(set.size()))
        return QString();
    const qint64 total = drawWeightTotal(weights);
    if (total <= 0)
        return QString();
    std::vector<int> order;
    for (int i = 1; i < set.size(); ++i)
        order.push_back(i);
    // Stable, so characters of equal weight stay in lesson order.
    std::stable_sort(order.begin(), order.end(), [&weights](int a, int b) {
        return weights[static_cast<std::size_t>(a)] > weights[static_cast<std::size_t>(b)];
    });
    QStringList entries;
    for (const int i : order) {
        // Each share is rounded by itself, so the list need not add up to 100: three equal weights
        // show 33% each.
        const qint64 percent = (weights[static_cast<std::size_t>(i)] * 1000 / total + 5) / 10;
        entries << QStringLiteral("%1 %2%")
                       .arg(QString::fromStdString(set.at(i).display).toUpper())
                       .arg(percent);
    }
    return QCoreApplication::translate("LessonWeights",
                                       "Chance of each character in the next groups: %1")
        .arg(entries.join(QStringLiteral(", ")));
}

} // namespace LessonWeights
