#pragma once

#include <vector>

#include "grading/PracticeResult.h"
#include "grading/RecognitionRecord.h"

class QWidget;

/// Each character's recognition time over its latest answers as a box (median, quartiles,
/// fastest and slowest) against the limit, a dashed line; instant characters' boxes in green,
/// the others in orange, a character never answered right without a box. Main thread only.
QWidget *recognitionCharacterChart(const std::vector<RecognitionRecord::CharacterFigures> &figures,
                                   int limitMs, QWidget *parent);

/// The Progress window's page of the recognition drill: the median recognition time and the
/// limit of every drill over time, each character's chart as above (against the limit of the
/// latest drill) and the characters that are instant. drills oldest first. Main thread only.
QWidget *recognitionProgressPage(const std::vector<PracticeResult> &drills, QWidget *parent);
