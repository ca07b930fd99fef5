/*
 * Builds charts, views and axes in a common look, reading colours from the application palette at
 * the moment of each call.
 */
#include "grading/widgets/ChartParts.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPalette>

namespace ChartParts {

QChart *newChart()
{
    auto *chart = new QChart;
    const QPalette palette = QApplication::palette();
    // The theme comes first because setTheme overwrites colours and brushes set earlier; the
    // palette's own are laid over it afterwards.
    chart->setTheme(palette.color(QPalette::Base).lightness() < 128 ? QChart::ChartThemeDark
                                                                    : QChart::ChartThemeLight);
    chart->setBackgroundBrush(palette.color(QPalette::Base));
    chart->setTitleBrush(palette.color(QPalette::Text));
    chart->legend()->setLabelColor(palette.color(QPalette::Text));
    return chart;
}

QChartView *makeView(QChart *chart, const QString &name, QWidget *parent, int minimumHeight)
{
    auto *view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, minimumHeight);
    return view;
}

void dashInTextColour(QLineSeries *line)
{
    QPen dashed = line->pen();
    dashed.setStyle(Qt::DashLine);
    dashed.setColor(QApplication::palette().color(QPalette::Text));
    line->setPen(dashed);
}

QDateTimeAxis *timeAxis(QDateTime first, QDateTime last)
{
    constexpr qint64 kOneHourMs = 3600 * 1000;
    auto *axis = new QDateTimeAxis;
    axis->setFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
    axis->setTickCount(5);
    // Half an hour is added on each side, so two points 10 minutes apart get an axis of 70
    // minutes.
    if (first.msecsTo(last) < kOneHourMs) {
        first = first.addMSecs(-kOneHourMs / 2);
        last = last.addMSecs(kOneHourMs / 2);
    }
    axis->setRange(first, last);
    return axis;
}

qint64 wholeTickStep(qint64 top, qint64 mostTicks)
{
    // Doubling, except that every third change multiplies by 2.5, gives 1, 2, 5, 10, 20, 50. For
    // top 37 and 10 ticks, step 1 needs 37 intervals, 2 needs 19 and 5 needs 8, so 5 is returned.
    // mostTicks must be at least 1, since any top above 0 needs one interval.
    qint64 step = 1;
    for (int k = 0; (top + step - 1) / step > mostTicks; ++k)
        step = k % 3 == 1 ? step * 5 / 2 : step * 2;
    return step;
}

} // namespace ChartParts
