#pragma once

#include <vector>

#include "grading/PracticeResult.h"

class QWidget;

/// The Progress page of the callsign ladder: points and top speed of every run over time,
/// and the best runs. Main thread only.
QWidget *callsignLadderProgressPage(const std::vector<PracticeResult> &results, QWidget *parent);

/// The Progress page of the proficiency test: the longest solid copy of every test over
/// time against the minute it asks for, and the best at each speed. Main thread only.
QWidget *proficiencyTestProgressPage(const std::vector<PracticeResult> &results, QWidget *parent);
