/*
 * Holds the table of practice pages and picks the results that belong on each. Every entry pairs a
 * test on the record name of a kind with a function that builds the page, so the window can walk
 * the table without knowing the kinds. For each entry the caller filters with resultsOfPage() and
 * hands what is left to the entry's make function.
 */
#include "grading/widgets/PracticeProgressPages.h"

#include <QCoreApplication>
#include <QTableWidget>

#include "grading/CallsignLadder.h"
#include "grading/RecognitionRecord.h"
#include "grading/SolidCopy.h"
#include "grading/widgets/DrillProgressPages.h"
#include "grading/widgets/RecognitionCharts.h"
#include "grading/widgets/ResultTable.h"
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
QWidget *everyResultTable(const std::vector<PracticeResult> &results, QWidget *parent)
{
    std::vector<QStringList> rows;
    // Results come oldest first, so walking backwards puts the newest in the top row. The kind is
    // shown as stored, untranslated.
    for (auto r = results.rbegin(); r != results.rend(); ++r)
        rows.push_back({r->recordedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                        r->kind, QString::number(r->wpm), QString::number(r->score, 'f', 1)});
    return resultTable(rows,
                       {QCoreApplication::translate("ProgressWindow", "Date"),
                        QCoreApplication::translate("ProgressWindow", "Practice"),
                        QCoreApplication::translate("ProgressWindow", "WPM"),
                        QCoreApplication::translate("ProgressWindow", "Score")},
                       QString(), parent);
}

bool ladderRun(const QString &kind)
{
    return kind == QLatin1String(CallsignLadder::kRecordName);
}

bool proficiencyTest(const QString &kind)
{
    return kind == QLatin1String(SolidCopy::kRecordName);
}

// The order here is the order of the tabs. The tests may overlap: a ladder run appears both on the
// first page, which accepts every kind, and on its own. Titles are only marked for translation
// here and are looked up when the tab is added.
const PracticeProgressPage kPages[] = {
    {"PracticeResultsTable", QT_TRANSLATE_NOOP("ProgressWindow", "Practice"), everyKind,
     everyResultTable},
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

// The span points into a constant array that lives as long as the program, so callers may keep it.
std::span<const PracticeProgressPage> practiceProgressPages()
{
    return kPages;
}

// Returns copies, so the page does not depend on the caller's list; no match gives an empty
// vector.
std::vector<PracticeResult> resultsOfPage(const PracticeProgressPage &page,
                                          const std::vector<PracticeResult> &results)
{
    std::vector<PracticeResult> shown;
    std::copy_if(results.begin(), results.end(), std::back_inserter(shown),
                 [&page](const PracticeResult &r) { return page.shows(r.kind); });
    return shown;
}
