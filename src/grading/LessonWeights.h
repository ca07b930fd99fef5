#pragma once

#include <vector>

#include <QString>

#include "grading/GradedSession.h"

class ActiveLessonSet;
class ProgressRecord;

/// The draw weights of "Favour Weak Characters": each lesson character is drawn with a weight
/// that grows with its recent error rate.
///
///     weight = kFloor + 1000 * errors / sent       (thousandths)
///
/// where errors and sent are summed over the latest kRecentSessionCount graded sessions of the
/// record. A character with a display text of several characters (a prosign) takes the sums
/// of its characters. A character that was not sent in those sessions counts as never copied
/// right (rate 1): it has not been practised yet. The floor keeps every character coming up:
/// a character always copied right is still drawn a sixth as often as one never copied right.
namespace LessonWeights {

/// The least weight, thousandths.
inline constexpr int kFloor = 200;
/// The weight of a character with an error rate of 1, thousandths.
inline constexpr int kMost = kFloor + 1000;

/// One weight per entry of set (entry 0, the word gap, gets 0), from sessions (oldest first,
/// as the record gives them). Main thread only (the set refers to the master list).
std::vector<int> forLessonSet(const ActiveLessonSet &set,
                              const std::vector<GradedSession> &sessions);

/// The same from the sessions of record; a record file that does not exist yet is not made
/// (every character then counts as not practised). Main thread only.
std::vector<int> fromRecord(const ActiveLessonSet &set, ProgressRecord &record);

/// The tooltip note of entry index (1..size-1) of the set: "Drawn 12% of the time (weight
/// 0.45)"; empty when weights is empty or index is outside it. Any thread.
QString describeCharacter(const std::vector<int> &weights, int index);

/// The chance of every character of set under weights, for a tooltip:
/// "Chance of each character in the next groups: E 20%, T 15%, ...", most likely first.
/// Empty when weights does not fit set. Main thread only.
QString describe(const ActiveLessonSet &set, const std::vector<int> &weights);

} // namespace LessonWeights
