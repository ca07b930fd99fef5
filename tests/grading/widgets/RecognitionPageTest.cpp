/*
 * Stores two days of drill results and one calibration in a fresh progress database, opens the
 * progress window on it and reads the recognition page back through its widgets. Labels, chart
 * views and series are found by object name, so a name changed in the window fails here. The
 * figures checked follow from the answer times laid down in the loop at the top.
 */
#include <gtest/gtest.h>

#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QTest>

#include "grading/ProgressRecord.h"
#include "grading/RecognitionRecord.h"
#include "grading/widgets/ProgressWindow.h"

namespace {

using namespace RecognitionRecord;

// A missing chart view gives null just as a missing series does, so the callers' one null check
// after the cast covers both, and a series of the wrong type as well.
QAbstractSeries *seriesOf(QWidget &window, const char *view, const char *name)
{
    auto *chartView = window.findChild<QChartView *>(QLatin1String(view));
    if (!chartView)
        return nullptr;
    for (QAbstractSeries *s : chartView->chart()->series()) {
        if (s->objectName() == QLatin1String(name))
            return s;
    }
    return nullptr;
}

// The Progress window's recognition page: each drill's median over time against its limit,
// and every character's times against the limit, the instant ones named and in green.
TEST(RecognitionPageTest, DrillsShowOverTimeAndEachCharacterAgainstTheLimit)
{
    // Declared before the record so that it outlives it: the database file lies in this directory.
    QTemporaryDir dir;
    ProgressRecord record(dir.filePath("progress.sqlite"));
    const QDateTime start(QDate(2026, 12, 1), QTime(18, 0));
    // "m" right in time ten times (instant), "k" right but late half of the time.
    for (int day = 0; day < 2; ++day) {
        std::vector<PracticeItem> items;
        for (int i = 0; i < 5; ++i) {
            items.push_back(drillItem("m", "m", 200 + 10 * i, 600, true));
            // With i from 0 to 4 the times are 300, 900, 300, 900, 300: three within the limit of
            // 600 and two late on each day.
            items.push_back(drillItem("k", "k", i % 2 ? 900 : 300, 600, true));
        }
        ASSERT_TRUE(record.addPracticeResult(
            drillResult(start.addDays(day), 20, 20, 600, 150, false, items)))
            << record.lastError().toStdString();
    }
    // A calibration is no drill: not on the page.
    ASSERT_TRUE(record.addPracticeResult(calibrationResult(start, {200}, 200)));

    QWidget parent;
    ProgressWindow *window = showProgressWindow(&parent, record);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *page = window->findChild<QWidget *>("RecognitionPage");
    ASSERT_NE(page, nullptr);
    auto *instant = page->findChild<QLabel *>("InstantLabel");
    ASSERT_NE(instant, nullptr);
    EXPECT_TRUE(instant->text().startsWith("Drills: 2.")) << instant->text().toStdString();
    // The list after the colon is M alone, so K must not be among the instant ones.
    EXPECT_TRUE(instant->text().endsWith(": M")) << instant->text().toStdString();

    auto *medians
        = qobject_cast<QLineSeries *>(seriesOf(*page, "DrillTimeChart", "DrillMedianSeries"));
    ASSERT_NE(medians, nullptr);
    ASSERT_EQ(medians->count(), 2);
    // 200 210 220 230 240 | 300 300 300 900 900: the mean of the middle two.
    EXPECT_EQ(medians->at(0).y(), 270);

    auto *boxes = qobject_cast<QBoxPlotSeries *>(
        seriesOf(*page, "CharacterRecognitionChart", "CharacterBoxSeries"));
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->count(), 2);
    // K comes before M, although m was answered first in both drills.
    const QList<QBoxSet *> sets = boxes->boxSets();
    EXPECT_EQ(sets[0]->label(), "K");
    // Both days together give K six times of 300 and four of 900, so the middle two are both 300.
    EXPECT_EQ(sets[0]->at(QBoxSet::Median), 300);
    EXPECT_EQ(sets[0]->at(QBoxSet::UpperExtreme), 900);
    EXPECT_EQ(sets[1]->label(), "M");
    // M has each of 200, 210, 220, 230 and 240 twice; the fifth and sixth of the ten are 220.
    EXPECT_EQ(sets[1]->at(QBoxSet::Median), 220);
    EXPECT_NE(sets[0]->brush().color(), sets[1]->brush().color()) << "instant stands out";
    auto *limit
        = qobject_cast<QLineSeries *>(seriesOf(*page, "CharacterRecognitionChart", "LimitLine"));
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->at(0).y(), 600);
}

} // namespace
