/*
 * Builds two pages, one for callsign ladder runs and one for proficiency tests, each a chart over
 * time above a caption and a table of bests. Both take the same path: a titled chart gets its time
 * axis, addSeries draws one figure as a line, the best results become rows of text and page()
 * stacks the parts. The time axis must be on the chart before addSeries attaches a line to it.
 * Results are expected oldest first.
 */
#include "grading/widgets/DrillProgressPages.h"

#include <algorithm>

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QLabel>
#include <QLineSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "grading/CallsignLadder.h"
#include "grading/SolidCopy.h"
#include "grading/widgets/ChartParts.h"
#include "grading/widgets/ResultTable.h"

namespace {

// Limits the table of best runs only; the chart above it is drawn from the whole list.
constexpr int kBestRuns = 10;

// The text arrives at run time, so callers mark their literals with QT_TRANSLATE_NOOP in this same
// context; unmarked, lupdate would not collect them and they would stay untranslated.
QString translated(const char *text)
{
    return QCoreApplication::translate("DrillProgressPages", text);
}

// Local time for the reader; a time that cannot be read gives an empty cell, so such a result can
// still be listed.
QString dateText(const PracticeResult &r)
{
    return r.recordedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A result whose time cannot be read has no place on the time axis.
bool charted(const PracticeResult &r)
{
    return r.recordedAt.isValid();
}

QChart *newChart(const QString &title)
{
    QChart *chart = ChartParts::newChart();
    chart->setTitle(title);
    return chart;
}

// The results' time axis; a single result (or none) still gets a span to show.
QDateTimeAxis *timeAxis(const std::vector<PracticeResult> &results)
{
    QDateTime first = QDateTime::currentDateTime();
    QDateTime last = first;
    // Searching from both ends skips unreadable times and takes the list's order as the order of
    // time. If the forward search finds a result, so does the backward one, hence the single check
    // below. With none found, both ends stay at the present moment.
    const auto firstCharted = std::find_if(results.begin(), results.end(), charted);
    const auto lastCharted = std::find_if(results.rbegin(), results.rend(), charted);
    if (firstCharted != results.end()) {
        first = firstCharted->recordedAt.toLocalTime();
        last = lastCharted->recordedAt.toLocalTime();
    }
    return ChartParts::timeAxis(first, last);
}

// A line of one figure of every charted result, on its own value axis from 0.
QLineSeries *addSeries(QChart *chart, QDateTimeAxis *axisX,
                       const std::vector<PracticeResult> &results,
                       double (*figure)(const PracticeResult &), const char *name,
                       const char *objectName, Qt::Alignment side)
{
    auto *series = new QLineSeries;
    series->setObjectName(QLatin1String(objectName));
    series->setName(translated(name));
    series->setPointsVisible(true);
    // Starts at 1 so that an empty list or figures of zero still give the axis some height. A
    // highest figure of 40 gives a range of 0 to 44, which keeps the top point off the edge.
    double top = 1.0;
    for (const PracticeResult &r : results) {
        if (!charted(r))
            continue;
        // QDateTimeAxis places points by milliseconds since the epoch, so no conversion to local
        // time is needed here.
        series->append(static_cast<qreal>(r.recordedAt.toMSecsSinceEpoch()), figure(r));
        top = std::max(top, figure(r));
    }
    auto *axisY = new QValueAxis;
    axisY->setRange(0, top * 1.1);
    axisY->setLabelFormat(QStringLiteral("%d"));
    axisY->setTitleText(translated(name));
    // attachAxis works only with a series and axes that the chart already holds, so the line and
    // its value axis are added first. The chart owns them from then on.
    chart->addSeries(series);
    chart->addAxis(axisY, side);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
    return series;
}

QWidget *page(QWidget *parent, std::initializer_list<QWidget *> parts)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QVBoxLayout(widget);
    for (QWidget *part : parts) {
        part->setParent(widget);
        // A chart view gets stretch 2 and other parts 1, so with a chart, a caption and a table
        // the chart takes about half the height.
        layout->addWidget(part, qobject_cast<QChartView *>(part) ? 2 : 1);
    }
    return widget;
}

} // namespace

QWidget *callsignLadderProgressPage(const std::vector<PracticeResult> &results, QWidget *parent)
{
    QChart *chart
        = newChart(translated(QT_TRANSLATE_NOOP("DrillProgressPages", "Callsign ladder runs")));
    QDateTimeAxis *axisX = timeAxis(results);
    chart->addAxis(axisX, Qt::AlignBottom);
    addSeries(
        chart, axisX, results, [](const PracticeResult &r) { return r.score; },
        QT_TRANSLATE_NOOP("DrillProgressPages", "Points"), "LadderPointsSeries", Qt::AlignLeft);
    // Speed has a value axis of its own on the right: on a shared one, the smaller of the two
    // figures would be pressed flat.
    addSeries(
        chart, axisX, results, [](const PracticeResult &r) { return static_cast<double>(r.wpm); },
        QT_TRANSLATE_NOOP("DrillProgressPages", "Top WPM"), "LadderSpeedSeries", Qt::AlignRight);
    std::vector<QStringList> rows;
    // The cells must keep the order of the headers below. A run stored without an average speed
    // shows 0.0 there, since a missing value converts to zero.
    for (const PracticeResult &r : ladderTopList(results, kBestRuns))
        rows.push_back(
            {dateText(r), QString::number(r.score, 'f', 1), QString::number(r.wpm),
             QString::number(r.details.value(QStringLiteral("average wpm")).toDouble(), 'f', 1)});
    return page(
        parent,
        {ChartParts::makeView(chart, QStringLiteral("LadderChart"), parent),
         new QLabel(translated(QT_TRANSLATE_NOOP("DrillProgressPages", "Best runs")), parent),
         resultTable(rows,
                     {translated(QT_TRANSLATE_NOOP("DrillProgressPages", "Date")),
                      translated(QT_TRANSLATE_NOOP("DrillProgressPages", "Points")),
                      translated(QT_TRANSLATE_NOOP("DrillProgressPages", "Top WPM")),
                      translated(QT_TRANSLATE_NOOP("DrillProgressPages", "Average WPM"))},
                     QStringLiteral("LadderBestRuns"), parent)});
}

QWidget *proficiencyTestProgressPage(const std::vector<PracticeResult> &results, QWidget *parent)
{
    QChart *chart
        = newChart(translated(QT_TRANSLATE_NOOP("DrillProgressPages", "Proficiency tests")));
    QDateTimeAxis *axisX = timeAxis(results);
    chart->addAxis(axisX, Qt::AlignBottom);
    addSeries(
        chart, axisX, results, [](const PracticeResult &r) { return r.score; },
        QT_TRANSLATE_NOOP("DrillProgressPages", "Longest solid copy (s)"), "TestSolidSeries",
        Qt::AlignLeft);
    std::vector<QStringList> rows;
    // One row for each result returned, its cells in the order of the headers below. A test stored
    // without the "passed" detail is shown as not passed.
    for (const PracticeResult &r : proficiencyBestsBySpeed(results))
        rows.push_back({QString::number(r.wpm), QString::number(r.score, 'f', 1),
                        r.details.value(QStringLiteral("passed")).toBool()
                            ? translated(QT_TRANSLATE_NOOP("DrillProgressPages", "passed"))
                            : translated(QT_TRANSLATE_NOOP("DrillProgressPages", "not passed")),
                        dateText(r)});
    return page(
        parent,
        {ChartParts::makeView(chart, QStringLiteral("TestChart"), parent),
         new QLabel(translated(QT_TRANSLATE_NOOP("DrillProgressPages", "Best at each speed")),
                    parent),
         resultTable(rows,
                     {translated(QT_TRANSLATE_NOOP("DrillProgressPages", "WPM")),
                      translated(QT_TRANSLATE_NOOP("DrillProgressPages", "Longest solid copy (s)")),
                      translated(QT_TRANSLATE_NOOP("DrillProgressPages", "Result")),
                      translated(QT_TRANSLATE_NOOP("DrillProgressPages", "Date"))},
                     QStringLiteral("TestBestsBySpeed"), parent)});
}
