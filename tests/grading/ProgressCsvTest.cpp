/*
 * Compares the CSV export of two small graded sessions with its expected lines, writes the same
 * export to disk, and sums the sessions into an accuracy per character. The tests share the
 * sessions of one builder, so a change to its copies or times also changes the expected lines and
 * totals.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include "grading/ProgressCsv.h"
#include "grading/ProgressSummary.h"

namespace {

// The first session gives no played seconds, which the export shows as an empty field. The second
// has a comma in its text and recognition times; the mean for b, 1001 ms over 2, is exported as
// 500.
std::vector<GradedSession> twoSessions()
{
    const QDateTime when(QDate(2024, 3, 1), QTime(18, 30, 15));
    return {
        makeGradedSession(gradeCopy(QByteArray("kmr ksm"), QByteArray("km usmx")), when,
                          SessionKind::RandomGroups, 2, 20, 15, 5),
        // Stopped after 37 seconds of its ten minutes.
        makeGradedSession(gradeCopy(QByteArray("a,b"), QByteArray("a,b")), when.addDays(1),
                          SessionKind::TextFile, 40, 25, 25, 10, 37,
                          {{'a', 1, 420}, {'b', 2, 1001}}),
    };
}

TEST(ProgressCsv, OneLinePerSessionWithTheCountsCharacterErrorsConfusionsAndTimes)
{
    const QList<QByteArray> lines = progressCsv(twoSessions()).split('\n');
    ASSERT_EQ(lines.size(), 4); // header, two sessions, the empty rest after the last CR LF
    // The columns of earlier exports in their places, each list saying what its entries hold.
    EXPECT_EQ(lines[0],
              "graded_at,session_kind,lesson_size,character_wpm,effective_wpm,"
              "length_minutes,played_seconds,sent,copied,correct,wrong,missed,extra,score_percent,"
              "character_errors (character sent/missed/wrong/extra),"
              "confusions (sent>copied times),recognition_times (character timed/mean_ms)\r");
    // The score takes extras off the correct ones: (4 - 1) / 6 is 50.0 percent.
    EXPECT_EQ(lines[1],
              "2024-03-01T18:30:15,random groups,2,20,15,5,,6,6,4,1,1,1,50.0,"
              "k 2/0/1/0; m 2/0/0/0; r 1/1/0/0; s 1/0/0/0; x 0/0/0/1; gap 1/0/0/0,k>u 1,\r");
    // The comma of the sent text is quoted in the field.
    EXPECT_EQ(lines[2],
              "2024-03-02T18:30:15,text file,40,25,25,10,37,3,3,3,0,0,0,100.0,"
              "\", 1/0/0/0; a 1/0/0/0; b 1/0/0/0\",,a 1/420; b 2/500\r");
    EXPECT_TRUE(lines[3].isEmpty());
}

TEST(ProgressCsv, ExportWritesTheFileAndReportsAFolderThatIsMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("progress.csv");
    QString error;
    ASSERT_TRUE(exportProgressCsv(twoSessions(), path, &error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Equal bytes also mean that the CR LF line ends were not translated on the way to the file.
    EXPECT_EQ(file.readAll(), progressCsv(twoSessions()));

    EXPECT_FALSE(exportProgressCsv(twoSessions(), dir.filePath("missing/progress.csv"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ProgressSummary, AccuracyAddsUpOverSessionsAndLeavesGapsOut)
{
    // The x typed at the end was not sent, so it has no entry. k was sent twice with one error,
    // hence 500 permille.
    const std::vector<CharacterAccuracy> accuracy = accuracyByCharacter(twoSessions());
    const std::vector<CharacterAccuracy> expected{
        {',', 1, 0}, {'a', 1, 0}, {'b', 1, 0}, {'k', 2, 1}, {'m', 2, 0}, {'r', 1, 1}, {'s', 1, 0},
    };
    EXPECT_EQ(accuracy, expected);
    EXPECT_EQ(accuracy[3].accuracyPermille(), 500);
    EXPECT_TRUE(accuracyByCharacter({}).empty());
}

} // namespace
