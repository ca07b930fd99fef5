/*
 * Shows the graded sessions and practice results as tabs of charts and tables, and exports both
 * lists to a CSV file. showProgressWindow() reads the record once and passes the lists to the
 * constructor, which builds every tab from them, so the window shows the state at opening and does
 * not follow later changes. Each chart function takes the full session list and returns a chart
 * for makeView to wrap. Practice pages come from the table of practiceProgressPages(), and a page
 * without results gets no tab. The status label is shared: it first holds the session count or a
 * reading problem, later the outcome of an export.
 */
#include "grading/widgets/ProgressWindow.h"

#include <algorithm>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "grading/CharacterHistory.h"
#include "grading/ProgressCsv.h"
#include "grading/ProgressRecord.h"
#include "grading/ProgressSummary.h"
#include "grading/widgets/ChartParts.h"
#include "grading/widgets/PracticeProgressPages.h"

namespace {

// The confusion chart shows this many of the most frequent pairs.
constexpr int kConfusionBars = 15;

using ChartParts::makeView;
using ChartParts::newChart;
using ChartParts::wholeTickStep;

// A session whose stored time cannot be read (a damaged or hand-edited record) has no place
// on a time axis and is left out of the charts over time; it still counts everywhere else.
bool charted(const GradedSession &s)
{
    return s.gradedAt.isValid();
}

// The time axis over the sessions; a single session (or none) still gets a span to show.
QDateTimeAxis *timeAxis(const std::vector<GradedSession> &sessions)
{
    QDateTime first = QDateTime::currentDateTime();
    QDateTime last = first;
    // The first and last readable times serve as the ends, so the sessions must be in order of
    // time. Both searches succeed or fail together, which is why one check is enough; on failure
    // both ends stay at the present moment.
    const auto firstCharted = std::find_if(sessions.begin(), sessions.end(), charted);
    const auto lastCharted = std::find_if(sessions.rbegin(), sessions.rend(), charted);
    if (firstCharted != sessions.end()) {
        first = firstCharted->gradedAt.toLocalTime();
        last = lastCharted->gradedAt.toLocalTime();
    }
    QDateTimeAxis *axis = ChartParts::timeAxis(first, last);
    axis->setTitleText(QObject::tr("Graded"));
    return axis;
}

QChart *scoreChart(const std::vector<GradedSession> &sessions)
{
    auto *chart = newChart();
    chart->setTitle(QObject::tr("Score"));
    auto *scores = new QLineSeries;
    scores->setObjectName(QStringLiteral("ScoreSeries"));
    scores->setName(QObject::tr("Score (%)"));
    scores->setPointsVisible(true);
    for (const GradedSession &s : sessions) {
        // The score is kept in thousandths: 875 is drawn as 87.5 percent.
        if (charted(s))
            scores->append(static_cast<qreal>(s.gradedAt.toMSecsSinceEpoch()),
                           s.counts.scorePermille() / 10.0);
    }
    auto *axisX = timeAxis(sessions);
    auto *pass = new QLineSeries;
    pass->setObjectName(QStringLiteral("PassLine"));
    pass->setName(QObject::tr("90% (next character)"));
    // Two points at the ends of the axis draw the mark across its full width, so the axis has to
    // exist before this line is filled.
    pass->append(static_cast<qreal>(axisX->min().toMSecsSinceEpoch()), 90.0);
    pass->append(static_cast<qreal>(axisX->max().toMSecsSinceEpoch()), 90.0);

    auto *axisY = new QValueAxis;
    axisY->setRange(0, 100);
    axisY->setLabelFormat(QStringLiteral("%d"));
    axisY->setTitleText(QObject::tr("Percent"));
    // Series and axes must be on the chart before they are attached to each other. Both lines
    // share the same pair of axes, so the scores can be read directly against the 90 percent mark.
    chart->addSeries(scores);
    chart->addSeries(pass);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    for (QLineSeries *series : {scores, pass}) {
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }
    ChartParts::dashInTextColour(pass);
    return chart;
}

QChart *lessonChart(const std::vector<GradedSession> &sessions)
{
    auto *chart = newChart();
    chart->setTitle(QObject::tr("Lesson size"));
    chart->legend()->hide();
    auto *sizes = new QLineSeries;
    sizes->setObjectName(QStringLiteral("LessonSeries"));
    sizes->setName(QObject::tr("Characters"));
    sizes->setPointsVisible(true);
    // Starting at 2 gives the value axis a usable height even when there are no sessions.
    qint64 largest = 2;
    for (const GradedSession &s : sessions) {
        if (charted(s))
            sizes->append(static_cast<qreal>(s.gradedAt.toMSecsSinceEpoch()), s.lessonSize);
        // Runs for every session, also one left off the chart for its unreadable time, so such a
        // session can still raise the top of the axis.
        largest = std::max<qint64>(largest, s.lessonSize);
    }
    auto *axisX = timeAxis(sessions);
    auto *axisY = new QValueAxis;
    // A lesson has a whole number of characters: ticks on whole numbers only.
    const qint64 step = wholeTickStep(largest + 1);
    // Rounds to the first multiple of the step above the largest size, so the highest point never
    // touches the top edge. With a step of 5, a largest size of 12 gives 17 / 5 * 5 = 15, and 10
    // gives 15 as well.
    const qint64 top = (largest + step) / step * step;
    axisY->setRange(0, static_cast<qreal>(top));
    // Dynamic ticks are counted from the anchor in steps of the interval. A fixed tick count would
    // divide the range evenly and could land between whole numbers.
    axisY->setTickType(QValueAxis::TicksDynamic);
    axisY->setTickAnchor(0);
    axisY->setTickInterval(static_cast<qreal>(step));
    axisY->setLabelFormat(QStringLiteral("%d"));
    axisY->setTitleText(QObject::tr("Characters"));
    chart->addSeries(sizes);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    sizes->attachAxis(axisX);
    sizes->attachAxis(axisY);
    return chart;
}

QChart *accuracyChart(const std::vector<GradedSession> &sessions)
{
    auto *chart = newChart();
    chart->setTitle(QObject::tr("Accuracy per character"));
    chart->legend()->hide();
    auto *set = new QBarSet(QObject::tr("Accuracy (%)"));
    QStringList categories;
    // Bars and categories are matched by position, so each pass must append exactly one of both.
    for (const CharacterAccuracy &a : accuracyByCharacter(sessions)) {
        categories << GradeTokens::shownName(a.token).toUpper();
        *set << a.accuracyPermille() / 10.0;
    }
    auto *bars = new QBarSeries;
    bars->setObjectName(QStringLiteral("AccuracySeries"));
    bars->append(set);
    // The categories alone define this axis; bars need no numeric positions.
    auto *axisX = new QBarCategoryAxis;
    axisX->append(categories);
    auto *axisY = new QValueAxis;
    axisY->setRange(0, 100);
    axisY->setLabelFormat(QStringLiteral("%d"));
    axisY->setTitleText(QObject::tr("Percent copied right"));
    chart->addSeries(bars);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    bars->attachAxis(axisX);
    bars->attachAxis(axisY);
    return chart;
}

QChart *confusionChart(const std::vector<GradedSession> &sessions)
{
    auto *chart = newChart();
    chart->setTitle(QObject::tr("Characters taken for others (sent \u2192 copied)"));
    chart->legend()->hide();
    auto *set = new QBarSet(QObject::tr("Times"));
    QStringList categories;
    // The cut below keeps the front of the list, so it relies on confusionTotals() putting the
    // most frequent pairs first.
    std::vector<Confusion> totals = confusionTotals(sessions);
    if (totals.size() > static_cast<std::size_t>(kConfusionBars))
        totals.resize(kConfusionBars);
    // At least 1, so that the axis still has a range when nothing was confused.
    int most = 1;
    // A horizontal bar chart draws its first category at the bottom: most frequent on top.
    for (auto it = totals.rbegin(); it != totals.rend(); ++it) {
        categories << QStringLiteral("%1 \u2192 %2")
                          .arg(GradeTokens::shownName(it->sent).toUpper(),
                               GradeTokens::shownName(it->copied).toUpper());
        *set << it->count;
        most = std::max(most, it->count);
    }
    auto *bars = new QHorizontalBarSeries;
    bars->setObjectName(QStringLiteral("ConfusionSeries"));
    bars->append(set);
    // The bars lie flat, so the roles of the axes are swapped: pairs on the left, counts along the
    // bottom.
    auto *axisY = new QBarCategoryAxis;
    axisY->append(categories);
    auto *axisX = new QValueAxis;
    const qint64 step = wholeTickStep(most);
    // Rounds up to a multiple of the step but, unlike the lesson chart, leaves an exact multiple
    // alone. With a step of 5, 12 gives 16 / 5 * 5 = 15, while 10 gives 14 / 5 * 5 = 10.
    const qint64 top = (most + step - 1) / step * step; // whole steps
    axisX->setRange(0, static_cast<qreal>(top));
    axisX->setTickType(QValueAxis::TicksDynamic);
    axisX->setTickAnchor(0);
    axisX->setTickInterval(static_cast<qreal>(step));
    axisX->setLabelFormat(QStringLiteral("%d"));
    axisX->setTitleText(QObject::tr("Times"));
    chart->addSeries(bars);
    chart->addAxis(axisY, Qt::AlignLeft);
    chart->addAxis(axisX, Qt::AlignBottom);
    bars->attachAxis(axisY);
    bars->attachAxis(axisX);
    return chart;
}

// Each character over the latest sessions: accuracy and recognition time.
QTableWidget *recentTable(const std::vector<GradedSession> &sessions, QWidget *parent)
{
    const std::vector<RecentCharacter> recent = recentCharacters(sessions);
    // The rows are created up front, since setItem() below fills existing cells and does not add
    // rows.
    auto *table = new QTableWidget(static_cast<int>(recent.size()), 4, parent);
    table->setObjectName(QStringLiteral("RecentTable"));
    table->setHorizontalHeaderLabels({QObject::tr("Character"), QObject::tr("Sent"),
                                      QObject::tr("Accuracy"), QObject::tr("Recognition time")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    int row = 0;
    for (const RecentCharacter &r : recent) {
        // A character not sent in these sessions has no accuracy to speak of, so it gets a dash
        // rather than a percentage.
        const QString accuracy
            = r.sent > 0 ? scoreText(r.accuracyPermille()) : QStringLiteral("\u2013");
        // There may be no recognition time to average, in which case the cell shows a dash. A mean
        // of 1234 ms is shown as 1.23 s.
        const std::optional<int> ms = r.meanRecognitionMs();
        const QString time
            = ms ? QObject::tr("%1 s").arg(*ms / 1000.0, 0, 'f', 2) : QStringLiteral("\u2013");
        // The order must match the header labels above and their count the 4 columns of the table.
        const QString cells[]
            = {GradeTokens::shownName(r.token).toUpper(), QString::number(r.sent), accuracy, time};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(column == 0 ? Qt::AlignCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item.
            table->setItem(row, column, item);
        }
        ++row;
    }
    return table;
}

// Suggests progress.csv in the user's documents folder. Cancelling the file dialog returns an
// empty path, which exportClicked() takes as a wish to do nothing.
QString askSavePath(QWidget *parent)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileDialog::getSaveFileName(parent, QObject::tr("Export Progress"),
                                        QDir(folder).filePath(QStringLiteral("progress.csv")),
                                        QObject::tr("CSV Files (*.csv)"));
}

} // namespace

// The charts are built from the members, because the parameters have already been moved from.
// Members are initialised in the order of their declaration, so m_sessions has to be declared
// before the three views. The file chooser is kept in a member, so the export button goes through
// whatever function is stored there.
ProgressWindow::ProgressWindow(std::vector<GradedSession> sessions, const QString &problem,
                               QWidget *parent, std::vector<PracticeResult> practice)
    : QDialog(parent)
    , m_sessions(std::move(sessions))
    , m_practice(std::move(practice))
    , m_chooseSavePath(askSavePath)
    , m_scoreView(makeView(scoreChart(m_sessions), QStringLiteral("ScoreChart"), this))
    , m_lessonView(makeView(lessonChart(m_sessions), QStringLiteral("LessonChart"), this))
    , m_accuracyView(makeView(accuracyChart(m_sessions), QStringLiteral("AccuracyChart"), this))
    , m_statusLabel(new QLabel(this))
    , m_exportButton(new QPushButton(tr("&Export CSV..."), this))
{
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(tr("Progress"));
    m_statusLabel->setObjectName(QStringLiteral("StatusLabel"));
    m_statusLabel->setWordWrap(true);
    m_exportButton->setObjectName(QStringLiteral("ExportButton"));
    // Buttons in a QDialog are auto-default, so without this Enter could start an export.
    m_exportButton->setAutoDefault(false);
    QString status;
    // The count and the problem are reported independently: three sessions from a damaged record
    // give the count followed by the problem, and no sessions with a problem give the problem
    // alone. The hint to use Check Copy appears only when the record is empty and was read without
    // complaint.
    if (const int count = static_cast<int>(m_sessions.size()); count == 1)
        status = tr("%n graded session.", nullptr, count);
    else if (count > 1)
        status = tr("%n graded sessions.", nullptr, count);
    else if (problem.isEmpty())
        status = tr("No graded sessions yet. Use Check Copy after a session.");
    // A damaged record shows what can still be read, and says what is wrong with it.
    if (!problem.isEmpty())
        status = status.isEmpty() ? problem : status + QLatin1Char(' ') + problem;
    m_statusLabel->setText(status);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("ChartTabs"));
    tabs->addTab(m_scoreView, tr("Score"));
    tabs->addTab(m_lessonView, tr("Lesson size"));
    tabs->addTab(m_accuracyView, tr("Characters"));
    tabs->addTab(makeView(confusionChart(m_sessions), QStringLiteral("ConfusionChart"), this),
                 tr("Confusions"));
    auto *recentPage = new QWidget(this);
    auto *recentLayout = new QVBoxLayout(recentPage);
    recentLayout->addWidget(
        new QLabel(tr("Each character over the last %n graded sessions (recognition time: from "
                      "the end of its sound to your keystroke, when typed while listening).",
                      nullptr, kRecentSessionCount),
                   recentPage));
    // The label was created inside the call above and has no variable, so it is fetched back as
    // the layout's first item. It must therefore stay first.
    recentLayout->itemAt(0)->widget()->setProperty("wordWrap", true);
    recentLayout->addWidget(recentTable(m_sessions, recentPage), 1);
    tabs->addTab(recentPage, tr("Recent"));
    for (const PracticeProgressPage &page : practiceProgressPages()) {
        // The page gets only its own results, still oldest first as the make functions expect.
        const std::vector<PracticeResult> shown = resultsOfPage(page, m_practice);
        if (shown.empty())
            continue;
        QWidget *pageWidget = page.make(shown, this);
        // Set after make() has run, so the name from the table replaces one the page may have
        // given itself.
        pageWidget->setObjectName(QString::fromLatin1(page.objectName));
        // The lookup uses the context of this class, which is why the table marks its titles for
        // "ProgressWindow".
        tabs->addTab(pageWidget, tr(page.title));
    }

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_statusLabel, 1);
    bottom->addWidget(m_exportButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(bottom);
    resize(720, 480);

    connect(m_exportButton, &QPushButton::clicked, this, &ProgressWindow::exportClicked);
}

ProgressWindow::~ProgressWindow() = default;

// An empty chooser function counts as a cancelled dialog: nothing is written and the status text
// stays as it is.
void ProgressWindow::exportClicked()
{
    const QString path = m_chooseSavePath ? m_chooseSavePath(this) : QString();
    if (!path.isEmpty())
        exportTo(path);
}

// Writes all sessions and practice results, whatever tab is open, including sessions the charts
// leave out for their unreadable time. The outcome replaces the status text, and on failure the
// label gives the reason filled in by the export.
bool ProgressWindow::exportTo(const QString &path)
{
    QString reason;
    if (!exportProgressCsv(m_sessions, path, &reason, m_practice)) {
        m_statusLabel->setText(tr("The record was not exported to %1: %2")
                                   .arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    m_statusLabel->setText(tr("Exported to %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

ProgressWindow *showProgressWindow(QWidget *parent, ProgressRecord &record)
{
    const std::optional<std::vector<GradedSession>> sessions = record.sessions();
    // No value means that reading failed, and lastError() says why; otherwise the notice tells of
    // a record that could be read but has something to report. The text is taken before the
    // practice results are read, so it concerns the sessions.
    const QString problem = sessions ? record.readingNotice() : record.lastError();
    std::optional<std::vector<PracticeResult>> practice;
    // Practice results are asked for only once the sessions could be read; after a failure the
    // window opens with both lists empty and the problem as its status.
    if (sessions)
        practice = record.practiceResults(QString());
    auto *window = new ProgressWindow(sessions.value_or(std::vector<GradedSession>{}), problem,
                                      parent, practice.value_or(std::vector<PracticeResult>{}));
    // The window deletes itself when closed, so the returned pointer is valid only until then.
    // show() returns at once and leaves the rest of the application usable.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}
