#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QWidget;

/// What the charts of the grading windows share: the palette's colours, the view, the dashed
/// line of a limit and round tick steps. Main thread only.
namespace ChartParts {

/// A chart in the colours of the window's palette, light or dark. Main thread only.
QChart *newChart();
/// A view of chart, named name, antialiased, at least 360 × minimumHeight pixels. Main thread
/// only.
QChartView *makeView(QChart *chart, const QString &name, QWidget *parent, int minimumHeight = 240);
/// Draws line dashed in the text colour; call it once the chart's theme has given the line its
/// pen. Main thread only.
void dashInTextColour(QLineSeries *line);
/// A time axis from first to last (local times), widened to an hour around them when they lie
/// closer, so a single point still gets a span to show. Main thread only.
QDateTimeAxis *timeAxis(QDateTime first, QDateTime last);
/// The tick interval of an axis of whole numbers from 0 to at least top: 1, 2, 5, 10, 20, ...,
/// the least that needs no more than mostTicks intervals. Pure.
qint64 wholeTickStep(qint64 top, qint64 mostTicks = 10);

} // namespace ChartParts
