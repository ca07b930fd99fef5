/*
 * Builds the page of sending practice from stored results. make() sorts a copy by time and passes
 * it to the chart, which plots scores per mode and one shared set of speeds, and to the table,
 * which walks it backwards for the newest rows. kModes ties these together: it decides which kinds
 * shows() accepts, which lines are drawn and how a kind is captioned.
 */
#include "grading/widgets/SendingProgressPage.h"

#include <algorithm>

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "grading/widgets/ChartParts.h"
#include "grading/widgets/ResultTable.h"

namespace {

// The context has to match the one in the QT_TRANSLATE_NOOP marks below, or the captions would not
// find their translations.
QString translated(const char *text)
{
    return QCoreApplication::translate("ProgressWindow", text);
}

// The modes by their record names, with the caption of each.
struct Mode
{
    const char *recordName;
    const char *caption;
};

constexpr Mode kModes[] = {
    {"send free", QT_TRANSLATE_NOOP("ProgressWindow", "Free sending")},
    {"send prompt", QT_TRANSLATE_NOOP("ProgressWindow", "Send what you see")},
    {"send echo", QT_TRANSLATE_NOOP("ProgressWindow", "Echo")},
};

QString captionOf(const QString &kind)
{
    for (const Mode &mode : kModes) {
        if (kind == QLatin1String(mode.recordName))
            return translated(mode.caption);
    }
    // An unlisted kind is returned as it stands, so its row still has a name.
    return kind;
}

QChartView *scoreChart(const std::vector<PracticeResult> &results, QWidget *parent)
{
    QChart *chart = ChartParts::newChart();
    chart->setTitle(translated("Timing score of your sending"));

    auto *time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
    time->setTickCount(4);
    auto *score = new QValueAxis;
    score->setRange(0, 100);
    score->setLabelFormat(QStringLiteral("%d"));
    score->setTitleText(translated("Timing score"));
    auto *speed = new QValueAxis;
    speed->setLabelFormat(QStringLiteral("%d"));
    speed->setTitleText(translated("WPM"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(score, Qt::AlignLeft);
    chart->addAxis(speed, Qt::AlignRight);

    QDateTime first;
    QDateTime last;
    // With no speed above 10 the right axis is set to 0 to 15 before it is rounded.
    int fastest = 10;
    auto *wpm = new QScatterSeries;
    wpm->setName(translated("WPM"));
    wpm->setMarkerSize(6);
    // Each mode scans all results for its own, so a mode without any still adds an empty line
    // under its caption.
    for (const Mode &mode : kModes) {
        auto *line = new QLineSeries;
        line->setName(translated(mode.caption));
        for (const PracticeResult &r : results) {
            if (r.kind != QLatin1String(mode.recordName) || !r.recordedAt.isValid())
                continue;
            const auto at = static_cast<qreal>(r.recordedAt.toMSecsSinceEpoch());
            line->append(at, r.score);
            wpm->append(at, r.wpm);
            fastest = std::max(fastest, r.wpm);
            first = first.isValid() ? std::min(first, r.recordedAt) : r.recordedAt;
            last = last.isValid() ? std::max(last, r.recordedAt) : r.recordedAt;
        }
        chart->addSeries(line);
        line->attachAxis(time);
        line->attachAxis(score);
    }
    chart->addSeries(wpm);
    wpm->attachAxis(time);
    wpm->attachAxis(speed);
    speed->setRange(0, fastest + 5);
    speed->applyNiceNumbers();
    // A single practice still gets a span to show.
    if (!first.isValid())
        first = last = QDateTime::currentDateTime();
    // Half an hour is added at each end: one practice at 12:00 is shown from 11:30 to 12:30.
    time->setRange(first.toLocalTime().addSecs(-1800), last.toLocalTime().addSecs(1800));

    return ChartParts::makeView(chart, QStringLiteral("SendingScoreChart"), parent, 220);
}

QString worstOf(const PracticeResult &r)
{
    QStringList worst;
    // A missing entry reads as an empty array and gives an empty cell.
    const QJsonArray stored = r.details.value(QStringLiteral("worst")).toArray();
    for (const auto &value : stored)
        worst << value.toString().toUpper();
    return worst.join(u' ');
}

QTableWidget *latestTable(const std::vector<PracticeResult> &results, QWidget *parent)
{
    constexpr int kLatest = 50;
    const int rows = std::min(kLatest, static_cast<int>(results.size()));
    std::vector<QStringList> cells;
    // The results are in ascending time, so going from the end puts the newest first; it stops
    // after 50 rows.
    for (auto r = results.rbegin(); r != results.rend() && int(cells.size()) < rows; ++r) {
        // Stored in thousandths: 985 becomes 98.5%. Where no number is stored the cell stays
        // blank, not 0%.
        const QJsonValue copy = r->details.value(QStringLiteral("copyPermille"));
        cells.push_back(
            {r->recordedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
             captionOf(r->kind), QString::number(r->wpm), QString::number(r->score, 'f', 0),
             copy.isDouble() ? QStringLiteral("%1%").arg(copy.toDouble() / 10.0, 0, 'f', 1)
                             : QString(),
             worstOf(*r)});
    }
    QTableWidget *table
        = resultTable(cells,
                      {translated("Date"), translated("Practice"), translated("WPM"),
                       translated("Timing score"), translated("Copy"), translated("Sent worst")},
                      QStringLiteral("SendingResultsTable"), parent);
    // The other columns keep the width of their contents; the last takes what is left.
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

} // namespace

bool SendingProgressPage::shows(const QString &kind)
{
    return std::any_of(std::begin(kModes), std::end(kModes), [&kind](const Mode &mode) {
        return kind == QLatin1String(mode.recordName);
    });
}

QWidget *SendingProgressPage::make(const std::vector<PracticeResult> &stored, QWidget *parent)
{
    // By their time: a record keeps them in the order they were written.
    std::vector<PracticeResult> results = stored;
    // A stable sort keeps results of equal time in the order they were written. The table depends
    // on ascending time for its newest rows, and the chart's lines need it to run from left to
    // right.
    std::stable_sort(results.begin(), results.end(),
                     [](const PracticeResult &a, const PracticeResult &b) {
                         return a.recordedAt < b.recordedAt;
                     });
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(scoreChart(results, page), 2);
    layout->addWidget(latestTable(results, page), 1);
    return page;
}
