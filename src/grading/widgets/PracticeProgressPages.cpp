#include "grading/widgets/PracticeProgressPages.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableWidget>

#include "grading/CallsignLadder.h"
#include "grading/RecognitionRecord.h"
#include "grading/SolidCopy.h"
#include "grading/widgets/DrillProgressPages.h"
#include "grading/widgets/RecognitionCharts.h"
#include "grading/widgets/SendingProgressPage.h"

namespace {

bool everyKind(const QString &)
{
    return true;
}

bool recognitionDrill(const QString &kind)
{
    return kind == QLatin1String(RecognitionRecord::kDrillKind);
}

// Every result of every kind, newest first, as a table: the one page that knows no kind.
QWidget *resultTable(const std::vector<PracticeResult> &results, QWidget *parent)
{
    auto *table = new QTableWidget(static_cast<int>(results.size()), 4, parent);
    table->setHorizontalHeaderLabels({QCoreApplication::translate("ProgressWindow", "Date"),
                                      QCoreApplication::translate("ProgressWindow", "Practice"),
                                      QCoreApplication::translate("ProgressWindow", "WPM"),
                                      QCoreApplication::translate("ProgressWindow", "Score")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    int row = 0;
    for (auto r = results.rbegin(); r != results.rend(); ++r, ++row) {
        const QStringList cells{
            r->recordedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), r->kind,
            QString::number(r->wpm), QString::number(r->score, 'f', 1)};
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    return table;
}

bool ladderRun(const QString &kind)
{
    return kind == QLatin1String(CallsignLadder::kRecordName);
}

bool proficiencyTest(const QString &kind)
{
    return kind == QLatin1String(SolidCopy::kRecordName);
}

const PracticeProgressPage kPages[] = {
    {"PracticeResultsTable", QT_TRANSLATE_NOOP("ProgressWindow", "Practice"), everyKind,
     resultTable},
    {"SendingProgress", QT_TRANSLATE_NOOP("ProgressWindow", "Sending"), SendingProgressPage::shows,
     SendingProgressPage::make},
    {"RecognitionPage", QT_TRANSLATE_NOOP("ProgressWindow", "Recognition"), recognitionDrill,
     recognitionProgressPage},
    {"CallsignLadderPage", QT_TRANSLATE_NOOP("ProgressWindow", "Callsign Ladder"), ladderRun,
     callsignLadderProgressPage},
    {"ProficiencyTestPage", QT_TRANSLATE_NOOP("ProgressWindow", "Proficiency Test"),
     proficiencyTest, proficiencyTestProgressPage},
};

} // namespace

std::span<const PracticeProgressPage> practiceProgressPages()
{
    return kPages;
}

std::vector<PracticeResult> resultsOfPage(const PracticeProgressPage &page,
                                          const std::vector<PracticeResult> &results)
{
    std::vector<PracticeResult> shown;
    std::copy_if(results.begin(), results.end(), std::back_inserter(shown),
                 [&page](const PracticeResult &r) { return page.shows(r.kind); });
    return shown;
}
