/*
 * Draws the recognition drill's progress: a summary line, a chart of median and limit per drill,
 * and a box plot per character. recognitionProgressPage works out the character figures once and
 * uses them for both the summary and the box plot, while the drill chart reads the drills
 * directly. Both charts collect the largest value they plot and hand it to msAxis, so that their
 * vertical axes start at 0 and reach past it.
 */
#include "grading/widgets/RecognitionCharts.h"

#include <algorithm>

#include <QBarCategoryAxis>
#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#include "grading/widgets/ChartParts.h"

namespace {

using RecognitionRecord::CharacterFigures;

using ChartParts::newChart;

QChartView *viewOf(QChart *chart, const QString &name, QWidget *parent)
{
    return ChartParts::makeView(chart, name, parent, 220);
}

// A millisecond axis from 0 past top, with at most five ticks on round numbers, so their
// labels fit a low chart.
QValueAxis *msAxis(int top)
{
    auto *axis = new QValueAxis;
    // In hundreds of milliseconds: 100, 200, 500, 1000 ...
    const qint64 end = std::max(100, top * 11 / 10);
    // The top gets a tenth of headroom, is counted in hundreds rounded up and then lifted to a
    // whole step. With top 1200, end is 1320, or 14 hundreds; if the step comes out as 500, the
    // axis ends at 1500.
    const qint64 step = 100 * ChartParts::wholeTickStep((end + 99) / 100, 5);
    const qint64 rounded = (end + step - 1) / step * step;
    axis->setRange(0, static_cast<qreal>(rounded));
    // Dynamic ticks are what makes the anchor and interval count; with fixed ticks the axis would
    // divide its range by a tick count instead.
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(static_cast<qreal>(step));
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTitleText(QObject::tr("ms"));
    return axis;
}

// The latest limit a drill was held to (its details), ms.
int limitOf(const PracticeResult &drill)
{
    // A drill without this detail yields 0, which is then plotted as a limit of 0.
    return drill.details.value(QStringLiteral("limitMs")).toInt();
}

QChartView *drillsOverTime(const std::vector<PracticeResult> &drills, QWidget *parent)
{
    auto *chart = newChart();
    chart->setTitle(QObject::tr("Recognition time per drill"));
    auto *medians = new QLineSeries;
    medians->setObjectName(QStringLiteral("DrillMedianSeries"));
    medians->setName(QObject::tr("Median (ms)"));
    medians->setPointsVisible(true);
    auto *limits = new QLineSeries;
    limits->setObjectName(QStringLiteral("DrillLimitSeries"));
    limits->setName(QObject::tr("Limit (ms)"));
    int top = 100;
    QDateTime first;
    QDateTime last;
    for (const PracticeResult &drill : drills) {
        // A drill without a valid time has no place on the axis and is left out of both lines.
        if (!drill.recordedAt.isValid())
            continue;
        const auto x = static_cast<qreal>(drill.recordedAt.toMSecsSinceEpoch());
        // Without a median the drill still adds its limit, so the median line runs straight from
        // the drill before to the one after.
        if (const std::optional<int> median = RecognitionRecord::medianRightMs(drill)) {
            medians->append(x, *median);
            top = std::max(top, *median);
        }
        limits->append(x, limitOf(drill));
        top = std::max(top, limitOf(drill));
        // The span is the first and last valid time met, with no comparison, so it relies on
        // drills being oldest first.
        if (!first.isValid())
            first = drill.recordedAt.toLocalTime();
        last = drill.recordedAt.toLocalTime();
    }
    if (!first.isValid())
        first = last = QDateTime::currentDateTime();
    auto *axisX = ChartParts::timeAxis(first, last);
    auto *axisY = msAxis(top);
    chart->addSeries(medians);
    chart->addSeries(limits);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    // attachAxis needs series and axes that already belong to the chart, hence after the adding
    // above.
    for (QLineSeries *series : {medians, limits}) {
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }
    ChartParts::dashInTextColour(limits);
    return viewOf(chart, QStringLiteral("DrillTimeChart"), parent);
}

} // namespace

QWidget *recognitionCharacterChart(const std::vector<CharacterFigures> &figures, int limitMs,
                                   QWidget *parent)
{
    auto *chart = newChart();
    chart->setTitle(
        QObject::tr("Recognition time per character, latest %1 answers (instant: green)")
            .arg(RecognitionRecord::kLatestAnswers));
    auto *boxes = new QBoxPlotSeries;
    boxes->setObjectName(QStringLiteral("CharacterBoxSeries"));
    QStringList categories;
    // Starting from the limit keeps its line in view when every answer was faster.
    int top = std::max(100, limitMs);
    for (const CharacterFigures &f : figures) {
        categories << f.character.toUpper();
        auto *box = new QBoxSet(f.character.toUpper());
        if (f.medianMs) {
            box->setValue(QBoxSet::LowerExtreme, f.fastestMs);
            box->setValue(QBoxSet::LowerQuartile, f.lowerQuartileMs);
            box->setValue(QBoxSet::Median, *f.medianMs);
            box->setValue(QBoxSet::UpperQuartile, f.upperQuartileMs);
            box->setValue(QBoxSet::UpperExtreme, f.slowestMs);
            top = std::max(top, f.slowestMs);
        }
        box->setBrush(f.instant() ? QColor(0x4c, 0xaf, 0x50) : QColor(0xff, 0x98, 0x00));
        // Added even without values, so that each later box stays over its own category.
        boxes->append(box);
    }
    auto *limit = new QLineSeries;
    limit->setObjectName(QStringLiteral("LimitLine"));
    limit->setName(QObject::tr("Limit %1 ms").arg(limitMs));
    // Category i is centred on i and reaches half a unit to each side, so five categories span
    // -0.5 to 4.5. With none, the width counts as one, which leaves a span of -0.5 to 0.5.
    limit->append(-0.5, limitMs);
    limit->append(std::max<qsizetype>(1, categories.size()) - 0.5, limitMs);
    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    auto *axisY = msAxis(top);
    chart->addSeries(boxes);
    chart->addSeries(limit);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    boxes->attachAxis(axisX);
    boxes->attachAxis(axisY);
    // The limit spans the categories on a value axis of its own range, hidden.
    auto *lineX = new QValueAxis;
    lineX->setRange(-0.5, std::max<qsizetype>(1, categories.size()) - 0.5);
    lineX->setVisible(false);
    chart->addAxis(lineX, Qt::AlignBottom);
    limit->attachAxis(lineX);
    limit->attachAxis(axisY);
    ChartParts::dashInTextColour(limit);
    // The boxes' colours say more than a legend marker in one colour could.
    for (QLegendMarker *marker : chart->legend()->markers(boxes))
        marker->setVisible(false);
    return viewOf(chart, QStringLiteral("CharacterRecognitionChart"), parent);
}

QWidget *recognitionProgressPage(const std::vector<PracticeResult> &drills, QWidget *parent)
{
    auto *page = new QWidget(parent);
    const std::vector<CharacterFigures> figures = RecognitionRecord::characterFigures(drills);
    QStringList instant;
    for (const CharacterFigures &f : figures) {
        if (f.instant())
            instant << f.character.toUpper();
    }
    auto *summary = new QLabel(page);
    summary->setObjectName(QStringLiteral("InstantLabel"));
    summary->setWordWrap(true);
    summary->setText(
        QObject::tr("Drills: %1. Instant (right within the limit in %2 of the last %3 answers): %4")
            .arg(drills.size())
            .arg(RecognitionRecord::kInstantAnswers)
            .arg(RecognitionRecord::kLatestAnswers)
            .arg(instant.isEmpty() ? QObject::tr("none yet") : instant.join(QLatin1Char(' '))));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(summary);
    layout->addWidget(drillsOverTime(drills, page), 1);
    // With drills oldest first, the last one holds the latest limit; back() on an empty vector is
    // undefined, so no drills means a limit of 0.
    layout->addWidget(
        recognitionCharacterChart(figures, drills.empty() ? 0 : limitOf(drills.back()), page), 1);
    return page;
}
