#pragma once

#include <QDateTime>

class QChart;
class QDateTimeAxis;

/// A chart of the Progress window in the colours of the application's palette, light or
/// dark. Main thread only.
QChart *newProgressChart();

/// A time axis from first to last (local times), widened to an hour around them when they
/// lie closer, so a single point still gets a span to show. Main thread only.
QDateTimeAxis *progressTimeAxis(QDateTime first, QDateTime last);
