/*
 * Builds practice results from drill answers and calibration trials, and turns drills back into
 * per-character figures and draw weights. The limit travels with each answer: drillItem puts it in
 * value and inTime reads it there, so scores and figures judge an answer by the limit it was given
 * under. drawWeight instead compares the median with the limit passed to it. No state is kept
 * between calls.
 */
#include "grading/RecognitionRecord.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QJsonObject>

#include "session/KeyPressCalibration.h"

namespace RecognitionRecord {

namespace {

// The value at fraction q (0..1) of sorted values, nearest rank.
int quantile(const std::vector<int> &sorted, double q)
{
    // The list must not be empty: size() is unsigned, so size() - 1 would wrap round to a huge
    // index.
    const auto last = static_cast<double>(sorted.size() - 1);
    // With 10 values, q = 0.25 gives 2.25, so index 2, and q = 0.75 gives 6.75, so index 7.
    return sorted[static_cast<std::size_t>(std::lround(q * last))];
}

} // namespace

PracticeItem drillItem(const QString &expected, const QString &answered, int ms, int limitMs,
                       bool right)
{
    return PracticeItem{expected, answered, ms, right, static_cast<double>(limitMs)};
}

PracticeResult drillResult(const QDateTime &at, int wpm, int effectiveWpm, int limitMs,
                           int keyPressMs, bool allCharacters, std::vector<PracticeItem> items)
{
    PracticeResult result;
    result.recordedAt = at;
    result.kind = QString::fromLatin1(kDrillKind);
    result.wpm = wpm;
    // Counted before items is moved into the result below, which would leave nothing dependable to
    // count.
    const auto good = std::count_if(items.begin(), items.end(), inTime);
    result.score = items.empty() ? 0.0 : 100.0 * static_cast<double>(good) / items.size();
    result.details = QJsonObject{{QStringLiteral("effectiveWpm"), effectiveWpm},
                                 {QStringLiteral("limitMs"), limitMs},
                                 {QStringLiteral("keyPressMs"), keyPressMs},
                                 {QStringLiteral("allCharacters"), allCharacters}};
    result.items = std::move(items);
    return result;
}

PracticeResult calibrationResult(const QDateTime &at, const std::vector<int> &trialsMs,
                                 int medianMs)
{
    PracticeResult result;
    result.recordedAt = at;
    result.kind = QString::fromLatin1(kCalibrationKind);
    result.score = medianMs;
    result.details = QJsonObject{{QStringLiteral("trials"), static_cast<int>(trialsMs.size())}};
    for (const int ms : trialsMs)
        result.items.push_back(
            PracticeItem{QStringLiteral("tone"), QStringLiteral("key"), ms, true, 0.0});
    return result;
}

bool inTime(const PracticeItem &item)
{
    // An answer exactly at the limit still counts; one without a time does not.
    return item.right && item.ms && *item.ms <= item.value;
}

std::optional<int> medianRightMs(const PracticeResult &drill)
{
    std::vector<int> times;
    for (const PracticeItem &item : drill.items) {
        if (item.right && item.ms)
            times.push_back(*item.ms);
    }
    if (times.empty())
        return std::nullopt;
    return KeyPressCalibration::medianMs(std::move(times));
}

std::vector<CharacterFigures> characterFigures(const std::vector<PracticeResult> &drills)
{
    // Newest answer first for every character, up to kLatestAnswers.
    std::map<QString, std::vector<const PracticeItem *>> latest;
    // Drills and their items are both walked backwards, so the newest answers fill the places
    // first and older ones are dropped. The pointers refer into drills, which must stay unchanged
    // while they are used.
    for (auto drill = drills.rbegin(); drill != drills.rend(); ++drill) {
        for (auto item = drill->items.rbegin(); item != drill->items.rend(); ++item) {
            // Lower-casing puts "K" and "k" under one entry.
            std::vector<const PracticeItem *> &answers = latest[item->expected.toLower()];
            if (answers.size() < static_cast<std::size_t>(kLatestAnswers))
                answers.push_back(&*item);
        }
    }
    std::vector<CharacterFigures> figures;
    for (const auto &[character, answers] : latest) {
        CharacterFigures f;
        f.character = character;
        f.answers = static_cast<int>(answers.size());
        std::vector<int> times;
        for (const PracticeItem *item : answers) {
            // A wrong answer still counts in answers, so it raises the missed share in drawWeight,
            // but its time is left out.
            if (!item->right)
                continue;
            ++f.right;
            if (inTime(*item))
                ++f.inTime;
            if (item->ms)
                times.push_back(*item->ms);
        }
        if (!times.empty()) {
            std::sort(times.begin(), times.end());
            f.medianMs = KeyPressCalibration::medianMs(times);
            f.lowerQuartileMs = quantile(times, 0.25);
            f.upperQuartileMs = quantile(times, 0.75);
            f.fastestMs = times.front();
            f.slowestMs = times.back();
        }
        figures.push_back(f);
    }
    return figures;
}

int drawWeight(const CharacterFigures *figures, int limitMs)
{
    if (!figures || figures->answers == 0)
        return 500;
    const double missed
        = static_cast<double>(figures->answers - figures->inTime) / figures->answers;
    const double slowness = figures->medianMs && limitMs > 0
        ? std::min(2.0, static_cast<double>(*figures->medianMs) / limitMs)
        : 2.0;
    // With 10 answers, 8 in time, a median of 600 and a limit of 800, missed is 0.2 and slowness
    // 0.75, giving 100 × 2.15 = 215.
    return static_cast<int>(std::lround(100.0 * (1.0 + 2.0 * missed + slowness)));
}

} // namespace RecognitionRecord
