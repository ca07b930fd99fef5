/*
 * Checks what the progress window makes of a record: its charts, tables, status line and CSV
 * export. The fixture stores three graded sessions on consecutive days, and tests open a window
 * either from a list of sessions or through showProgressWindow() with a record. They then find
 * charts, series and labels by object name and compare the plotted values with results worked out
 * by hand. Other tests cover empty, unreadable and damaged records, which must still open a
 * window, and extreme values, which must stay within the axes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include "../OldRecordFixture.h"
#include "grading/ProgressRecord.h"
#include "grading/widgets/ProgressWindow.h"
#include "morse/CharacterList.h"

namespace {

// Provides a record with three sessions in a temporary folder. Several tests rely on these exact
// entries, so a change to the copies, days or lesson sizes alters the expected values below.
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
        // sent each time: "kmr ksm" (6 characters); copies score 50 %, 83.3 %, 100 %
        const Entry entries[] = {{"km usmx", 2}, {"kmr ks", 2}, {"kmr ksm", 3}};
        int day = 0;
        // All three scores are out of six. The first copy misses r, has u for k and adds x: four
        // correct less one extra is 3 of 6, or 50 %. The second misses the last m, 5 of 6. The
        // sessions fall on March 1st, 2nd and 3rd at 18:00.
        for (const Entry &e : entries) {
            ASSERT_TRUE(m_record->addSession(makeGradedSession(
                gradeCopy(QByteArray("kmr ksm"), QByteArray(e.copy)), start.addDays(day++),
                SessionKind::RandomGroups, e.lessonSize, 20, 15, 5)));
        }
    }

    // Looks a series up by name, so the order in which a chart holds its series does not matter. A
    // missing view or series is reported here, while a series of another type gives null without a
    // message; callers therefore check the pointer themselves.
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
    EXPECT_DOUBLE_EQ(scores->at(0).y(), 50.0);
    EXPECT_DOUBLE_EQ(scores->at(1).y(), 83.3);
    EXPECT_DOUBLE_EQ(scores->at(2).y(), 100.0);
    // The horizontal position stands for time, so a later session lies further right.
    EXPECT_LT(scores->at(0).x(), scores->at(2).x());

    auto *pass = seriesOf<QLineSeries>(window, "ScoreChart", "PassLine");
    ASSERT_NE(pass, nullptr);
    ASSERT_EQ(pass->count(), 2);
    EXPECT_DOUBLE_EQ(pass->at(0).y(), 90.0);
    EXPECT_DOUBLE_EQ(pass->at(1).y(), 90.0);
    // The pass line has two points and must reach at least from the first session to the last.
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
    // Only characters that were sent get a bar. The u and x of the first copy were written but not
    // sent, so they have none.
    ASSERT_EQ(set->count(), 4);
    EXPECT_DOUBLE_EQ(set->at(0), 83.3);
    EXPECT_DOUBLE_EQ(set->at(1), 83.3);
    // Two of three is 66.66 %, and 66.6 shows that the value is cut off after one decimal and not
    // rounded up to 66.7.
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
    // Stands in for the save dialog, which would otherwise wait for a user.
    window.setSavePathChooser([&](QWidget *) { return path; });
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>("ExportButton"), Qt::LeftButton);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // One line for the header and one for each of the three sessions.
    EXPECT_EQ(written.count('\n'), 4);
    EXPECT_TRUE(written.contains(",k>u 1,")) << written.toStdString(); // the confusions
    EXPECT_TRUE(window.findChild<QLabel *>("StatusLabel")->text().startsWith("Exported to "));

    // A cancelled save dialog writes nothing; a path that cannot be written says so.
    window.setSavePathChooser([](QWidget *) { return QString(); });
    QTest::mouseClick(window.findChild<QPushButton *>("ExportButton"), Qt::LeftButton);
    // The message of the first export is still there, so cancelling leaves the status line as it
    // was.
    EXPECT_TRUE(window.findChild<QLabel *>("StatusLabel")->text().startsWith("Exported to "));
    // The folder "missing" does not exist, so the file cannot be created.
    EXPECT_FALSE(window.exportTo(m_dir.filePath("missing/export.csv")));
    EXPECT_TRUE(window.findChild<QLabel *>("StatusLabel")->text().contains("not exported"));
}

TEST_F(ProgressWindowTest, EmptyOrUnreadableRecordStillOpens)
{
    // An empty list of sessions still gives a complete window: the series exists but has no
    // points, and the status line says that there is nothing to show.
    ProgressWindow empty({});
    empty.show();
    EXPECT_TRUE(empty.findChild<QLabel *>("StatusLabel")->text().startsWith("No graded sessions"));
    auto *scores = seriesOf<QLineSeries>(&empty, "ScoreChart", "ScoreSeries");
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->count(), 0);

    // A folder takes the name of the database file, which makes opening the database fail. The
    // window must appear all the same and give the reason in its status line.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("taken/progress.sqlite"));
    ProgressRecord broken(m_dir.filePath("taken/progress.sqlite"));
    QWidget parent;
    ProgressWindow *window = showProgressWindow(&parent, broken);
    EXPECT_TRUE(window->findChild<QLabel *>("StatusLabel")->text().contains("cannot be opened"));
    EXPECT_TRUE(window->sessions().empty());
}

// A record with 2000 sessions is damaged inside the file. The window must show the sessions, name
// the damaged file, allow an export and leave the file itself untouched.
TEST_F(ProgressWindowTest, DamagedFileShowsWhatCanBeReadAndSaysWhatIsWrong)
{
    const QString path = m_dir.filePath("damaged.sqlite");
    writeLayoutOneRecord(path, 2000);
    damageMiddlePage(path);
    // Taken after the damage was done, as the state the file must still have at the end.
    const QByteArray before = fileBytes(path);
    ProgressRecord record(path);
    QWidget parent;
    ProgressWindow *window = showProgressWindow(&parent, record);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->sessions().size(), 2000u);
    EXPECT_EQ(seriesOf<QLineSeries>(window, "ScoreChart", "ScoreSeries")->count(), 2000);
    const QString status = window->findChild<QLabel *>("StatusLabel")->text();
    EXPECT_TRUE(status.startsWith("2000 graded sessions. The progress record "
                                  + QDir::toNativeSeparators(path) + " is damaged"))
        << status.toStdString();
    // Error texts of the Qt SQL drivers commonly begin with these words; the status line is to
    // carry the message for the learner instead.
    EXPECT_FALSE(status.contains("Unable to")) << status.toStdString();
    // What can be read can be saved.
    EXPECT_TRUE(window->exportTo(m_dir.filePath("saved.csv")));
    // The header and 2000 sessions, one line each.
    EXPECT_EQ(fileBytes(m_dir.filePath("saved.csv")).count('\n'), 2001);
    window->close();
    // Reading, showing and exporting the record must not have changed a single byte of the damaged
    // file.
    EXPECT_EQ(fileBytes(path), before);
}

// The vertical axis of the lesson chart.
QValueAxis *lessonAxis(QWidget *window)
{
    // Gives null when the chart is missing, has no vertical axis, or has one of another type.
    auto *view = window->findChild<QChartView *>(QStringLiteral("LessonChart"));
    if (!view)
        return nullptr;
    const QList<QAbstractAxis *> axes = view->chart()->axes(Qt::Vertical);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis *>(axes.front());
}

// Builds one session for each size, a day apart and with a perfect copy, so that the lesson size
// and the time are all that differ between them.
std::vector<GradedSession> sessionsOfSizes(const std::vector<int> &sizes)
{
    std::vector<GradedSession> sessions;
    QDateTime when(QDate(2024, 3, 1), QTime(18, 0));
    for (const int size : sizes) {
        sessions.push_back(makeGradedSession(gradeCopy("kmr", "kmr"), when,
                                             SessionKind::RandomGroups, size, 20, 20, 5));
        when = when.addDays(1);
    }
    return sessions;
}

// Lesson sizes are whole numbers, so the axis must start at zero, step by whole numbers and end
// above the largest size without crowding its ticks. The cases run from the smallest lesson used
// here to the largest 32-bit integer.
TEST(ProgressWindowAxes, LessonSizesSitOnWholeNumberTicks)
{
    struct Case
    {
        std::vector<int> sizes;
        int largest;
    };
    const Case cases[] = {
        {{2}, 2},
        {{2, 3, 2}, 3},
        {{7, 9, 12}, 12},
        {{40}, 40},
        {{65}, 65},
        // Larger than any lesson; given to the window directly it still must not overflow.
        {{3, 2147483647}, 2147483647},
    };
    for (const Case &c : cases) {
        ProgressWindow window(sessionsOfSizes(c.sizes));
        window.show();
        QValueAxis *axis = lessonAxis(&window);
        ASSERT_NE(axis, nullptr);
        const qreal step = axis->tickInterval();
        SCOPED_TRACE(c.largest);
        // Dynamic ticks are placed at multiples of the interval counted from the anchor. With an
        // anchor of zero and a whole interval, every tick falls on a whole number.
        EXPECT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
        EXPECT_EQ(axis->tickAnchor(), 0.0);
        EXPECT_GE(step, 1.0);
        EXPECT_EQ(step, std::floor(step));
        EXPECT_EQ(axis->min(), 0.0);
        EXPECT_EQ(axis->max(), std::floor(axis->max()));
        // The end of the axis must lie above the largest size, not on it. For 2147483647 that is a
        // number no 32-bit int can hold, so the limit cannot be worked out in int.
        EXPECT_GT(axis->max(), c.largest);
        // Together with the checks above this sets a lower bound for the interval. For size 65 the
        // axis ends at 66 or more, so the interval must be at least 6.6 and, being whole, at least
        // 7.
        EXPECT_LE(axis->max() / step, 10.0); // a readable number of ticks
        auto *sizes = qobject_cast<QLineSeries *>(
            window.findChild<QChartView *>("LessonChart")->chart()->series().front());
        ASSERT_NE(sizes, nullptr);
        ASSERT_EQ(sizes->count(), static_cast<int>(c.sizes.size()));
        int i = 0;
        for (const int size : c.sizes)
            EXPECT_EQ(sizes->at(i++).y(), size);
    }
}

// One session takes the singular, more take the plural. The window is not shown here, so the text
// must be in place once it has been constructed.
TEST(ProgressWindowAxes, StatusCountsSessionsInWords)
{
    const std::pair<std::vector<int>, const char *> cases[] = {
        {{2}, "1 graded session."},
        {{2, 3}, "2 graded sessions."},
        {{2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6}, "11 graded sessions."},
    };
    for (const auto &[sizes, text] : cases) {
        ProgressWindow window(sessionsOfSizes(sizes));
        EXPECT_EQ(window.findChild<QLabel *>("StatusLabel")->text(), QLatin1String(text));
    }
}

// Writes impossible values into a readable database and expects the window to bring them within
// bounds. This differs from a damaged file: nothing fails to open, and the status line reports no
// problem.
TEST_F(ProgressWindowTest, DamagedRecordOpensWithValuesWithinBounds)
{
    {
        // A connection name of its own keeps this apart from other connections. The block ends
        // before removeDatabase() because Qt requires that no database or query object still uses
        // a connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
        db.setDatabaseName(m_dir.filePath("progress.sqlite"));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // Only the third session of the fixture has lesson size 3, so the other two keep their
        // sizes.
        ASSERT_TRUE(query.exec("UPDATE graded_session SET lesson_size = 2147483647,"
                               " sent_count = 2147483647, correct_count = 2147483647"
                               " WHERE lesson_size = 3"));
        // Adding two such counts already exceeds a 32-bit int, so totals over several sessions
        // would overflow if they were kept in one.
        ASSERT_TRUE(query.exec("UPDATE character_errors SET sent_count = 2147483647"));
        // A time that cannot be read: the session counts, but has no place on a time axis.
        ASSERT_TRUE(query.exec("UPDATE graded_session SET graded_at = 'not a date' WHERE id = 1"));
    }
    QSqlDatabase::removeDatabase("damage");

    QWidget parent;
    ProgressWindow *window = showProgressWindow(&parent, *m_record);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_EQ(window->sessions().size(), 3u);
    EXPECT_EQ(window->findChild<QLabel *>("StatusLabel")->text(), "3 graded sessions.");
    auto *lesson = seriesOf<QLineSeries>(window, "LessonChart", "LessonSeries");
    ASSERT_NE(lesson, nullptr);
    // Three sessions are counted but two are drawn, as the one without a readable time has no
    // place on the axis. Index 1 is therefore the third session, whose huge lesson size has been
    // limited to the largest possible lesson.
    ASSERT_EQ(lesson->count(), 2);
    EXPECT_EQ(lesson->at(1).y(), CharacterList::kMaxSize);
    auto *timeAxis = qobject_cast<QDateTimeAxis *>(
        window->findChild<QChartView *>("ScoreChart")->chart()->axes(Qt::Horizontal).front());
    ASSERT_NE(timeAxis, nullptr);
    // The unreadable time must not stretch the axis to some far-off date; it still begins in the
    // year of the remaining sessions.
    EXPECT_EQ(timeAxis->min().date().year(), 2024);
    EXPECT_EQ(seriesOf<QLineSeries>(window, "ScoreChart", "ScoreSeries")->count(), 2);
    EXPECT_GT(lessonAxis(window)->max(), CharacterList::kMaxSize);
    auto *scores = seriesOf<QLineSeries>(window, "ScoreChart", "ScoreSeries");
    ASSERT_NE(scores, nullptr);
    // Whatever the stored counts are, a score must remain a percentage; the same holds for the
    // accuracy bars below.
    for (int i = 0; i < scores->count(); ++i) {
        EXPECT_GE(scores->at(i).y(), 0.0);
        EXPECT_LE(scores->at(i).y(), 100.0);
    }
    const QBarSet *set
        = seriesOf<QBarSeries>(window, "AccuracyChart", "AccuracySeries")->barSets().front();
    for (int i = 0; i < set->count(); ++i) {
        EXPECT_GE(set->at(i), 0.0);
        EXPECT_LE(set->at(i), 100.0);
    }
    window->close();
}

} // namespace

namespace {

// Uses two sessions whose errors all fall on r, so that the order of the confusions, the accuracy
// and the average times can be worked out by hand.
TEST(ProgressWindowDetails, ConfusionsMostFrequentOnTopAndRecentCharactersWithTheirTimes)
{
    const QDateTime start(QDate(2024, 3, 1), QTime(18, 0));
    // In the first session r is taken for k twice, in the second for s once. Only the second has
    // answer times, each given as a character, a count and a total in milliseconds, and it has
    // none for r.
    std::vector<GradedSession> sessions{
        makeGradedSession(gradeCopy("kmr kmr", "kmk kmk"), start, SessionKind::RandomGroups, 3, 20,
                          20, 5),
        makeGradedSession(gradeCopy("kmr kmr", "kms kmr"), start.addDays(1),
                          SessionKind::RandomGroups, 3, 20, 20, 5, 300,
                          {{'k', 2, 1500}, {'m', 2, 700}}),
    };
    ProgressWindow window(sessions);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto *view = window.findChild<QChartView *>("ConfusionChart");
    ASSERT_NE(view, nullptr);
    auto *bars = qobject_cast<QHorizontalBarSeries *>(view->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    // The bars are attached to a category axis and a value axis, in an order this test does not
    // rely on, so the second is tried when the first is of the wrong type. value() gives null
    // instead of failing when the list is too short.
    auto *axis = qobject_cast<QBarCategoryAxis *>(bars->attachedAxes().value(0));
    if (!axis)
        axis = qobject_cast<QBarCategoryAxis *>(bars->attachedAxes().value(1));
    ASSERT_NE(axis, nullptr);
    // Drawn from the bottom up: the most frequent pair is the last category, at the top.
    EXPECT_EQ(axis->categories(), (QStringList{"R \u2192 S", "R \u2192 K"}));
    // Index 1 belongs to the pair R and K, which occurred twice.
    EXPECT_EQ(bars->barSets().value(0)->at(1), 2);

    auto *table = window.findChild<QTableWidget *>("RecentTable");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(0, 0)->text(), "K");
    EXPECT_EQ(table->item(0, 2)->text(), "100.0%");
    // Two answers took 1500 ms together, which makes 0.75 s on average.
    EXPECT_EQ(table->item(0, 3)->text(), "0.75 s");
    EXPECT_EQ(table->item(2, 0)->text(), "R");
    // Of the four r sent, only the last one was copied correctly.
    EXPECT_EQ(table->item(2, 2)->text(), "25.0%");
    // No time was recorded for r, so a dash is shown in place of a number.
    EXPECT_EQ(table->item(2, 3)->text(), "\u2013");
}

// Results of sending practice and drills get their page, and go into the export among the
// sessions by their time; a record without them shows no such page.
TEST_F(ProgressWindowTest, PracticeResultsHaveTheirPageAndGoIntoTheExport)
{
    {
        QWidget parent;
        ProgressWindow *window = showProgressWindow(&parent, *m_record);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The fixture has stored graded sessions only, so the page must be absent and not merely
        // empty.
        EXPECT_EQ(window->findChild<QWidget *>("PracticeResultsTable"), nullptr);
    }
    PracticeResult sent;
    // Falls between the first session and the second, which was on the same day at 18:00, so the
    // export has to sort by time and not only by date.
    sent.recordedAt = QDateTime(QDate(2024, 3, 2), QTime(7, 0));
    sent.kind = "send free";
    sent.wpm = 18;
    sent.score = 87.5;
    // One item: K was expected, K was answered, no time was taken, and the answer was right.
    sent.items = {{"K", "K", std::nullopt, true, 0.0}};
    ASSERT_TRUE(m_record->addPracticeResult(sent)) << m_record->lastError().toStdString();

    QWidget parent;
    ProgressWindow *window = showProgressWindow(&parent, *m_record);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *table = window->findChild<QTableWidget *>("PracticeResultsTable");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), "send free");
    EXPECT_EQ(table->item(0, 3)->text(), "87.5");

    const QString path = m_dir.filePath("progress.csv");
    ASSERT_TRUE(window->exportTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The header, three sessions and one practice result make five lines. Each ends with a line
    // break, so the split yields an empty sixth piece.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].endsWith(
        ",practice_score,practice_details,practice_items (expected>answered ms right)\r"));
    // Between the first session (March 1st) and the second (March 2nd, 18:00).
    EXPECT_TRUE(lines[2].startsWith("2024-03-02T07:00:00,send free,,18,")) << lines[2].data();
    // The item is written as expected>answered, then a dash for the missing time and 1 for right.
    // Lines end with a carriage return and a line feed; the split took away the line feed, so the
    // carriage return is still there.
    EXPECT_TRUE(lines[2].endsWith(",87.5,{},K>K - 1\r")) << lines[2].data();
    // A graded session leaves the three practice columns empty, which shows as three commas at the
    // end of its line.
    EXPECT_TRUE(lines[1].endsWith(",,,\r")) << lines[1].data();
}

} // namespace
