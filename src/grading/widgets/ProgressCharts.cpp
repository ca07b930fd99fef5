/*
 * Creates the palette-coloured chart and the time axis, which the caller then adds to a chart.
 */
#include "grading/widgets/ProgressCharts.h"

#include <QApplication>
#include <QChart>
#include <QDateTimeAxis>
#include <QPalette>

namespace {
constexpr qint64 kOneHourMs = 3600 * 1000;
}

QChart *newProgressChart()
{
    auto *chart = new QChart;
    const QPalette palette = QApplication::palette();
    // Lightness runs from 0 to 255, so 128 splits dark from light. The theme goes first because it
    // sets brushes of its own.
    chart->setTheme(palette.color(QPalette::Base).lightness() < 128 ? QChart::ChartThemeDark
                                                                    : QChart::ChartThemeLight);
    chart->setBackgroundBrush(palette.color(QPalette::Base));
    chart->setTitleBrush(palette.color(QPalette::Text));
    chart->legend()->setLabelColor(palette.color(QPalette::Text));
    return chart;
}

QDateTimeAxis *progressTimeAxis(QDateTime first, QDateTime last)
{
    auto *axis = new QDateTimeAxis;
    axis->setFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
    axis->setTickCount(5);
    // A single point at 10:00 gets 09:30 to 10:30.
    if (first.msecsTo(last) < kOneHourMs) {
        first = first.addMSecs(-kOneHourMs / 2);
        last = last.addMSecs(kOneHourMs / 2);
    }
    axis->setRange(first, last);
    return axis;
}
