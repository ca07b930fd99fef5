#pragma once

#include <vector>

#include <QString>

#include "grading/PracticeResult.h"

class QWidget;

/// The Progress window's page of sending practice: the timing score and the speed of every
/// practice over time, one line per mode, and the latest results with the characters sent
/// worst.
namespace SendingProgressPage {

/// Whether a result of this record name is sending practice ("send free", "send prompt",
/// "send echo"). Pure.
bool shows(const QString &kind);
/// The page over results (oldest first). Main thread only.
QWidget *make(const std::vector<PracticeResult> &results, QWidget *parent);

} // namespace SendingProgressPage
