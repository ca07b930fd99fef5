#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "grading/ProgressRecord.h"
#include "grading/widgets/ProgressWindow.h"

namespace {

class ProgressWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_record = std::make_unique<ProgressRecord>(m_dir.filePath("progress.sqlite"));
        const QDateTime start(QDate(2024, 3, 1), QTime(18, 0));
        struct Entry
        {
            const char *copy;
            int lessonSize;
        };
        // sent each time: "kmr ksm" (7); copies score 57.1 %, 85.7 %, 100 %
        const Entry entries[] = {{"km usmx", 2}, {"kmr ks", 2}, {"kmr ksm", 3}};
        int day = 0;
        for (const Entry &e : entries) {
            ASSERT_TRUE(m_record->addSession(makeGradedSession(
                gradeCopy(QByteArray("kmr ksm"), QByteArray(e.copy)), start.addDays(day++),
                SessionKind::RandomGroups, e.lessonSize, 20, 15, 5)));
        }
    }

    template <typename T> T *seriesOf(QWidget *window, const char *view, const char *series)
    {
        auto *chartView = window->findChild<QChartView *>(QString::fromLatin1(view));
        EXPECT_NE(chartView, nullptr) << view;
        if (!chartView)
            return nullptr;
        for (QAbstractSeries *s : chartView->chart()->series()) {
            if (s->objectName() == QLatin1String(series))
                return qobject_cast<T *>(s);
        }
        ADD_FAILURE() << "no series " << series;
        return nullptr;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ProgressRecord> m_record;
};

TEST_F(ProgressWindowTest, ChartsShowEverySessionOfTheRecord)
{
    QWidget parent;
    ProgressWindow *window = showProgressWindow(&parent, *m_record);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_EQ(window->sessions().size(), 3u);

    auto *scores = seriesOf<QLineSeries>(window, "ScoreChart", "ScoreSeries");
    ASSERT_NE(scores, nullptr);
    ASSERT_EQ(scores->count(), 3);
    EXPECT_DOUBLE_EQ(scores->at(0).y(), 57.1);
    EXPECT_DOUBLE_EQ(scores->at(1).y(), 85.7);
    EXPECT_DOUBLE_EQ(scores->at(2).y(), 100.0);
    EXPECT_LT(scores->at(0).x(), scores->at(2).x());

    auto *pass = seriesOf<QLineSeries>(window, "ScoreChart", "PassLine");
    ASSERT_NE(pass, nullptr);
    ASSERT_EQ(pass->count(), 2);
    EXPECT_DOUBLE_EQ(pass->at(0).y(), 90.0);
    EXPECT_DOUBLE_EQ(pass->at(1).y(), 90.0);
    EXPECT_LE(pass->at(0).x(), scores->at(0).x());
    EXPECT_GE(pass->at(1).x(), scores->at(2).x());

    auto *lesson = seriesOf<QLineSeries>(window, "LessonChart", "LessonSeries");
    ASSERT_NE(lesson, nullptr);
    ASSERT_EQ(lesson->count(), 3);
    EXPECT_DOUBLE_EQ(lesson->at(0).y(), 2);
    EXPECT_DOUBLE_EQ(lesson->at(2).y(), 3);

    // k: 6 sent, 1 wrong; m: 6 sent, 1 missed; r: 3 sent, 1 missed; s: 3 sent, all right
    auto *bars = seriesOf<QBarSeries>(window, "AccuracyChart", "AccuracySeries");
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 1);
    const QBarSet *set = bars->barSets().front();
    ASSERT_EQ(set->count(), 4);
    EXPECT_DOUBLE_EQ(set->at(0), 83.3);
    EXPECT_DOUBLE_EQ(set->at(1), 83.3);
    EXPECT_DOUBLE_EQ(set->at(2), 66.6);
    EXPECT_DOUBLE_EQ(set->at(3), 100.0);
    auto *categories = qobject_cast<QBarCategoryAxis *>(
        window->findChild<QChartView *>("AccuracyChart")->chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->categories(), (QStringList{"K", "M", "R", "S"}));

    window->close(); // deletes itself
}

TEST_F(ProgressWindowTest, ExportButtonWritesTheRecordAsCsv)
{
    const std::optional<std::vector<GradedSession>> sessions = m_record->sessions();
    ASSERT_TRUE(sessions);
    ProgressWindow window(*sessions);
    const QString path = m_dir.filePath("export.csv");
    window.setSavePathChooser([&](QWidget *) { return path; });
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>("ExportButton"), Qt::LeftButton);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count('\n'), 4);
    EXPECT_TRUE(window.findChild<QLabel *>("StatusLabel")->text().startsWith("Exported to "));

    // A cancelled save dialog writes nothing; a path that cannot be written says so.
    window.setSavePathChooser([](QWidget *) { return QString(); });
    QTest::mouseClick(window.findChild<QPushButton *>("ExportButton"), Qt::LeftButton);
    EXPECT_TRUE(window.findChild<QLabel *>("StatusLabel")->text().startsWith("Exported to "));
    EXPECT_FALSE(window.exportTo(m_dir.filePath("missing/export.csv")));
    EXPECT_TRUE(window.findChild<QLabel *>("StatusLabel")->text().contains("not exported"));
}

TEST_F(ProgressWindowTest, EmptyOrUnreadableRecordStillOpens)
{
    ProgressWindow empty({});
    empty.show();
    EXPECT_TRUE(empty.findChild<QLabel *>("StatusLabel")->text().startsWith("No graded sessions"));
    auto *scores = seriesOf<QLineSeries>(&empty, "ScoreChart", "ScoreSeries");
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->count(), 0);

    ASSERT_TRUE(QDir(m_dir.path()).mkpath("taken/progress.sqlite"));
    ProgressRecord broken(m_dir.filePath("taken/progress.sqlite"));
    QWidget parent;
    ProgressWindow *window = showProgressWindow(&parent, broken);
    EXPECT_TRUE(window->findChild<QLabel *>("StatusLabel")->text().contains("cannot be opened"));
    EXPECT_TRUE(window->sessions().empty());
}

} // namespace
