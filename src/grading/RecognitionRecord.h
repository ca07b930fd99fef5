#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "grading/PracticeResult.h"

/// The recognition drill and the key-press calibration as the progress record keeps them,
/// and what the record says of each character. Any thread.
namespace RecognitionRecord {

/// The record names of the two kinds; never change them.
inline constexpr char kDrillKind[] = "recognition drill";
inline constexpr char kCalibrationKind[] = "key-press calibration";

/// How many of a character's latest answers its figures and the draw weight look at; a
/// character is instant when at least kInstantAnswers of them were right within the limit.
inline constexpr int kLatestAnswers = 10;
inline constexpr int kInstantAnswers = 9;
/// How many of the latest drills the record is read for.
inline constexpr int kLatestDrills = 20;

/// One answer of a drill as stored: the character asked (expected), what was typed
/// (answered), the recognition time (ms), whether it was the character (right) and the limit
/// it was held to (value, ms).
PracticeItem drillItem(const QString &expected, const QString &answered, int ms, int limitMs,
                       bool right);

/// A drill with its answers, at wpm with the limit, the key-press time and the effective speed
/// in its details; its score is the percentage of answers right within the limit.
PracticeResult drillResult(const QDateTime &at, int wpm, int effectiveWpm, int limitMs,
                           int keyPressMs, bool allCharacters, std::vector<PracticeItem> items);
/// A calibration: every trial an item (expected "tone", answered "key", its ms), the median
/// as its score.
PracticeResult calibrationResult(const QDateTime &at, const std::vector<int> &trialsMs,
                                 int medianMs);

/// An answer was right and within its limit.
bool inTime(const PracticeItem &item);

/// What the latest answers to one character show.
struct CharacterFigures
{
    QString character;
    /// Answers looked at (at most kLatestAnswers) and, of them, right, and right within the
    /// limit.
    int answers = 0;
    int right = 0;
    int inTime = 0;
    /// Of the times of the right answers: median, quartiles, fastest and slowest, ms; none
    /// without a right answer.
    std::optional<int> medianMs;
    int lowerQuartileMs = 0;
    int upperQuartileMs = 0;
    int fastestMs = 0;
    int slowestMs = 0;

    /// Right within the limit in kInstantAnswers of the latest kLatestAnswers.
    bool instant() const { return inTime >= kInstantAnswers; }
};

/// The median time of a drill's right answers, ms; none without one.
std::optional<int> medianRightMs(const PracticeResult &drill);

/// Each character's latest answers over drills (oldest first), ordered by character.
std::vector<CharacterFigures> characterFigures(const std::vector<PracticeResult> &drills);

/// The share of draws a character gets, in hundredths: 100 × (1 + 2e + min(2, t / L)), with e
/// the share of its latest answers that were wrong or late, t the median time of its right
/// ones and L the limit now (t / L counts as 2 without a right answer). A character never
/// answered gets the most, 500, so it comes up soon.
int drawWeight(const CharacterFigures *figures, int limitMs);

} // namespace RecognitionRecord
