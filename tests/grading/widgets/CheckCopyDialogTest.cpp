/*
 * Drives the copy-checking dialog as a learner would and reads the outcome from its widgets,
 * signals, last result and the stored progress record. Helpers supply a session context and, for
 * the slow case, a long text with a faulty copy; the fixture opens a dialog, finds children by
 * object name and enters a copy. Short copies are read straight after the click, while the long
 * ones need a wait for the graded signal, or for the thread pool and then the event loop. Spies
 * have to be attached after open(), which replaces the dialog, and before the click they observe.
 */
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QThreadPool>
#include <QTimer>

#include <random>

#include "grading/CopyGrade.h"
#include "grading/GradeToken.h"
#include "grading/ProgressRecord.h"
#include "grading/widgets/CheckCopyDialog.h"
#include "grading/widgets/ProgressWindow.h"

namespace {

// Gives a context that varies only in the lesson sizes. The next character is empty once the
// lesson has reached its maximum, which is how a full lesson leaves the dialog nothing to offer.
CheckCopyContext context(int lessonSize, int maxLessonSize)
{
    CheckCopyContext c;
    c.sentText = "kmr ksm mrk skm rks"; // 15 characters; the gaps are not counted
    c.kind = SessionKind::RandomGroups;
    c.lessonSize = lessonSize;
    c.maxLessonSize = maxLessonSize;
    c.nextCharacter = lessonSize < maxLessonSize ? QStringLiteral("S") : QString();
    c.characterWpm = 20;
    c.effectiveWpm = 10;
    c.lengthMinutes = 5;
    return c;
}

// Groups of five random letters, an hour's worth at a high speed, and a poor copy of them
// (about one character in four wrong, left out or added), which takes long to grade.
std::pair<QByteArray, QString> longSessionAndCopy()
{
    // The fixed seed makes each run grade the same text, so a failure can be repeated. Taking the
    // remainder directly avoids the standard distributions, whose output may differ between
    // libraries.
    std::mt19937 random(5);
    QByteArray sent;
    QByteArray copy;
    for (int group = 0; group < 8000; ++group) {
        for (int k = 0; k < 5; ++k) {
            const char c = static_cast<char>('a' + random() % 26);
            sent += c;
            // Three of the twelve outcomes spoil a character: 0 drops it, 1 puts a random letter
            // in its place (now and then the same one), 2 adds a letter after it. The other nine
            // copy it as sent.
            switch (random() % 12) {
            case 0: // left out
                break;
            case 1:
                copy += static_cast<char>('a' + random() % 26);
                break;
            case 2:
                copy += c;
                copy += static_cast<char>('a' + random() % 26);
                break;
            default:
                copy += c;
            }
        }
        // Both texts keep the gap after each group, even when letters of the group were dropped,
        // so 8000 groups give 48000 bytes sent.
        sent += ' ';
        copy += ' ';
    }
    return {sent, QString::fromLatin1(copy)};
}

// Owns the dialog under test and a temporary folder for record files. The members are destroyed in
// reverse order, so the last dialog goes before the folder is removed.
class CheckCopyDialogTest : public ::testing::Test
{
protected:
    // Replaces the dialog of an earlier call, which is destroyed once the new one is built;
    // pointers to its widgets are then no longer valid. A null record means the grade is not kept.
    // The dialog must be on screen because several tests ask whether its children are visible.
    void open(const CheckCopyContext &c, ProgressRecord *record)
    {
        m_dialog = std::make_unique<CheckCopyDialog>(c, record);
        m_dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    template <typename T> T *find(const char *name) const
    {
        T *widget = m_dialog->findChild<T *>(QString::fromLatin1(name));
        // An EXPECT is used because the fatal ASSERT macros cannot stand in a function that
        // returns a value. The object name goes into the failure message.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void typeAndGrade(const QString &copy)
    {
        auto *edit = find<QPlainTextEdit>("CopyEdit");
        // Clearing the field first lets a test call this twice on one dialog: the second copy
        // replaces the first instead of being added to it.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, copy);
        QTest::mouseClick(find<QPushButton>("GradeButton"), Qt::LeftButton);
    }
    // A child widget counts as visible only while its window is shown, so this has to be asked
    // before the dialog closes.
    bool offered() const { return find<QPushButton>("AddCharacterButton")->isVisible(); }

    QTemporaryDir m_dir;
    std::unique_ptr<CheckCopyDialog> m_dialog;
};

TEST_F(CheckCopyDialogTest, GradesTheTypedCopyMarksErrorsAndRecordsIt)
{
    ProgressRecord record(m_dir.filePath("progress.sqlite"));
    open(context(3, 40), &record);
    EXPECT_FALSE(offered());

    // one wrong (s as u), one missed (r), one extra (x): 13 of 15 less 1 → 80 %
    typeAndGrade("KMR kum mk skmx rks");
    // The first group was typed in capitals and still counts as correct, so letter case plays no
    // part in the grade.
    const QString score = find<QLabel>("ScoreLabel")->text();
    EXPECT_TRUE(score.startsWith("Score: 80.0% (13 of 15 correct;")) << score.toStdString();
    const QString html = find<QTextBrowser>("MarkupView")->toHtml();
    // The three kinds of error have their own brackets: square for a missed character, round for
    // what was written in place of the right one, curly for an extra one.
    EXPECT_TRUE(html.contains("[r]")) << html.toStdString();
    EXPECT_TRUE(html.contains("(u)"));
    EXPECT_TRUE(html.contains("{x}"));
    EXPECT_TRUE(find<QLabel>("LegendLabel")->text().contains("missed"));
    EXPECT_TRUE(find<QLabel>("MissedLabel")->text().startsWith("Most often missed: "));
    EXPECT_FALSE(offered());

    // Regrading after a correction replaces the entry and reaches the pass mark.
    typeAndGrade("kmr ksm mrk skm rk");
    EXPECT_TRUE(find<QLabel>("ScoreLabel")->text().startsWith("Score: 93.3%"));
    EXPECT_TRUE(offered());
    EXPECT_EQ(find<QPushButton>("AddCharacterButton")->text(), "&Add the next character: S");

    const std::optional<std::vector<GradedSession>> stored = record.sessions();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    // Two grades were made in this dialog but one session is stored; comparing it with the last
    // result shows that it holds the second grade, not the first.
    EXPECT_EQ(stored->front().counts, m_dialog->lastResult()->counts);
    EXPECT_EQ(stored->front().lessonSize, 3);
    EXPECT_EQ(stored->front().effectiveWpm, 10);
    EXPECT_FALSE(find<QLabel>("RecordLabel")->isVisible());
}

// A copy of a two-character lesson that stops early with one group wrong: the marks sit where
// the learner erred, and Progress names the characters of that group as taken for others.
TEST_F(CheckCopyDialogTest, ErrorsAreMarkedAndRecordedWhereTheLearnerMadeThem)
{
    ProgressRecord record(m_dir.filePath("progress.sqlite"));
    CheckCopyContext c = context(2, 40);
    c.sentText = "mmkk kkkk mmmm mkmk kmkm mkmm mmmk mmkk kmkk mkkm";
    open(c, &record);
    typeAndGrade("mmkk xxxx mmmm mkmk kmkm mkmm mmmk mmkk");
    // Ten groups of four were sent. Seven were copied correctly (28), one entirely wrong (4) and
    // the last two not at all (8), so 28 of 40 gives 70 %.
    EXPECT_TRUE(find<QLabel>("ScoreLabel")
                    ->text()
                    .startsWith("Score: 70.0% (28 of 40 correct; 4 "
                                "wrong, 8 missed, 0 extra)"))
        << find<QLabel>("ScoreLabel")->text().toStdString();
    // The view may separate groups with non-breaking spaces, so these are turned into plain ones
    // before the text is compared.
    QString shown = find<QTextBrowser>("MarkupView")->toPlainText();
    shown.replace(QChar::Nbsp, QLatin1Char(' '));
    EXPECT_EQ(shown.simplified().toStdString(),
              "mmkk k(x)k(x)k(x)k(x) mmmm mkmk kmkm mkmm mmmk mmkk "
              "[k][m][k][k] [m][k][k][m]");

    const std::optional<std::vector<GradedSession>> stored = record.sessions();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    // The four k of the second group were each taken for x. The eight missed characters had
    // nothing written for them and so do not appear as confusions.
    EXPECT_EQ(stored->front().confusions, (std::vector<Confusion>{{'k', 'x', 4}}));
    ProgressWindow window(*stored);
    window.show();
    auto *confusions = window.findChild<QChartView *>("ConfusionChart");
    ASSERT_NE(confusions, nullptr);
    const QList<QAbstractAxis *> axes = confusions->chart()->axes(Qt::Vertical);
    ASSERT_FALSE(axes.isEmpty());
    auto *names = qobject_cast<QBarCategoryAxis *>(axes.front());
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->categories(), QStringList{QStringLiteral("K \u2192 X")});
}

// Follows the offer to its end: one click on the button must send the signal once, set the flag,
// close the dialog and leave it with the accepted result. No record is passed, so the offer does
// not depend on one.
TEST_F(CheckCopyDialogTest, AcceptingTheNextCharacterSignalsAndCloses)
{
    open(context(2, 40), nullptr);
    QSignalSpy accepted(m_dialog.get(), &CheckCopyDialog::addCharacterAccepted);
    typeAndGrade("kmr ksm mrk skm rks");
    ASSERT_TRUE(offered());
    QTest::mouseClick(find<QPushButton>("AddCharacterButton"), Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_TRUE(m_dialog->addCharacterChosen());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(m_dialog->isVisible());
}

// Checks the two conditions for the offer separately: there must be a next character, and the
// score must reach 90 %. The cases lie close to either side of each limit.
TEST_F(CheckCopyDialogTest, NoOfferAtTheFullLessonOrBelowNinetyPercent)
{
    struct Case
    {
        int lessonSize;
        int maxLessonSize;
        QByteArray copy;
        bool offers;
        QByteArray sent = {}; // the default context's text when empty
    };
    // A hundred letters in groups of five, and copies of them.
    QByteArray hundred;
    QByteArray elevenMissed; // two groups and one letter left out
    for (int group = 0; group < 20; ++group) {
        // Rotates the five letters by the group number, so group 7 starts two letters in and reads
        // "rsukm". Without its first letter it becomes "sukm"; together with the ten letters of
        // groups 3 and 11 this makes eleven missed.
        const QByteArray letters
            = QByteArray("kmrsu").mid(group % 5) + QByteArray("kmrsu").left(group % 5);
        hundred += letters + ' ';
        if (group != 3 && group != 11)
            elevenMissed += (group == 7 ? letters.mid(1) : letters) + ' ';
    }
    QByteArray runTogether = hundred;
    // Gaps are not graded, so a copy written without them must still score in full.
    runTogether.replace(' ', "");
    const Case cases[] = {
        {40, 40, "kmr ksm mrk skm rks", false},
        {64, 64, "kmr ksm mrk skm rks", false},
        {39, 40, "kmr ksm mrk skm rks", true},
        {2, 40, "kmr ksm mrk skm r", false}, // 13 of 15: 86.6 %
        {2, 40, "kmr ksm mrk skm rk", true}, // 14 of 15: 93.3 %
        {2, 40, elevenMissed, false, hundred}, // 89 of 100 letters: 89 %
        {2, 40, runTogether, true, hundred}, // every letter, no gaps: 100 %
    };
    for (const Case &c : cases) {
        CheckCopyContext opened = context(c.lessonSize, c.maxLessonSize);
        if (!c.sent.isEmpty())
            opened.sentText = c.sent;
        open(opened, nullptr);
        QSignalSpy accepted(m_dialog.get(), &CheckCopyDialog::addCharacterAccepted);
        typeAndGrade(QString::fromLatin1(c.copy));
        EXPECT_EQ(offered(), c.offers) << c.lessonSize << " " << c.copy.toStdString();
        EXPECT_EQ(m_dialog->offersNextCharacter(), c.offers);
        // Showing the offer must not count as accepting it; the signal belongs to the click on the
        // button.
        EXPECT_EQ(accepted.count(), 0);
    }
}

TEST_F(CheckCopyDialogTest, RecordThatCannotBeOpenedIsShownOnceAndGradingGoesOn)
{
    // Creates a folder with the name of the database file, so SQLite cannot open or create a file
    // there.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("taken/progress.sqlite"));
    ProgressRecord record(m_dir.filePath("taken/progress.sqlite"));
    open(context(2, 40), &record);
    QSignalSpy problems(m_dialog.get(), &CheckCopyDialog::recordProblem);
    typeAndGrade("kmr ksm mrk skm rks");
    EXPECT_TRUE(find<QLabel>("ScoreLabel")->text().startsWith("Score: 100.0%"));
    EXPECT_TRUE(offered());
    EXPECT_TRUE(find<QLabel>("RecordLabel")->isVisible());
    EXPECT_TRUE(find<QLabel>("RecordLabel")->text().contains("cannot be opened"));
    EXPECT_EQ(problems.count(), 1);

    // The next dialog grades as well but does not repeat the message.
    open(context(2, 40), &record);
    // This dialog was given the same record object, so the fact that the message has been shown
    // must outlast the first dialog.
    QSignalSpy later(m_dialog.get(), &CheckCopyDialog::recordProblem);
    typeAndGrade("kmr");
    EXPECT_TRUE(find<QLabel>("ScoreLabel")->text().startsWith("Score: "));
    EXPECT_FALSE(find<QLabel>("RecordLabel")->isVisible());
    EXPECT_EQ(later.count(), 0);
}

TEST_F(CheckCopyDialogTest, NothingSentLeavesNothingToGrade)
{
    CheckCopyContext empty = context(2, 40);
    // Spaces and line breaks alone hold no character that could be graded.
    empty.sentText = " \n";
    open(empty, nullptr);
    EXPECT_FALSE(find<QPushButton>("GradeButton")->isEnabled());
    EXPECT_TRUE(find<QLabel>("ScoreLabel")->text().contains("nothing to check"));
    // The grade button is disabled, so the click has no effect and no result comes about.
    typeAndGrade("kmr");
    EXPECT_FALSE(m_dialog->lastResult());
}

TEST_F(CheckCopyDialogTest, RunCheckCopyReportsTheAcceptedCharacter)
{
    bool done = false;
    // runCheckCopy() does not return until its dialog closes, so the clicks are queued beforehand
    // and run from the dialog's own event loop. If the dialog is not found, the ASSERT leaves just
    // the lambda, and done stays false.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CheckCopyDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *edit = dialog->findChild<QPlainTextEdit *>("CopyEdit");
        edit->setPlainText("kmr ksm mrk skm rks");
        QTest::mouseClick(dialog->findChild<QPushButton *>("GradeButton"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton *>("AddCharacterButton"), Qt::LeftButton);
        done = true;
    });
    EXPECT_TRUE(runCheckCopy(nullptr, context(2, 40), nullptr).addCharacterChosen);
    EXPECT_TRUE(done);
}

TEST_F(CheckCopyDialogTest, LongCopyIsGradedWhileTheDialogKeepsAnswering)
{
    const auto [sent, copy] = longSessionAndCopy();
    CheckCopyContext c = context(2, 40);
    c.sentText = sent;
    ProgressRecord record(m_dir.filePath("progress.sqlite"));
    open(c, &record);
    // The copy is set in one go, as typing tens of thousands of characters by key clicks would
    // take far too long.
    find<QPlainTextEdit>("CopyEdit")->setPlainText(copy);
    QSignalSpy graded(m_dialog.get(), &CheckCopyDialog::graded);

    // A timer of the test's own, to see the event loop turn while the grade is under way.
    int ticksWhileGrading = 0;
    QTimer ticker;
    // An interval of zero fires whenever the event loop has nothing else to do, so the count stays
    // at zero if grading blocks the thread of the dialog.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (m_dialog->isGrading())
            ++ticksWhileGrading;
    });
    ticker.start();

    QTest::mouseClick(find<QPushButton>("GradeButton"), Qt::LeftButton);
    // The click has returned while the grade goes on.
    ASSERT_TRUE(m_dialog->isGrading());
    EXPECT_FALSE(m_dialog->lastResult());
    EXPECT_FALSE(find<QPushButton>("GradeButton")->isEnabled());
    EXPECT_TRUE(find<QLabel>("ScoreLabel")->text().startsWith("Grading"));
    m_dialog->gradeCopy(); // no second grade while one is under way

    // Waiting turns the event loop, which lets the ticker fire and the finished grade arrive. The
    // limit is two minutes, given in milliseconds.
    ASSERT_TRUE(graded.wait(120000));
    ticker.stop();
    EXPECT_GT(ticksWhileGrading, 0);
    EXPECT_FALSE(m_dialog->isGrading());
    EXPECT_TRUE(find<QPushButton>("GradeButton")->isEnabled());
    ASSERT_TRUE(m_dialog->lastResult());
    // Grades the same texts directly in this thread; the dialog must arrive at the same steps,
    // score and stored counts.
    const GradeResult direct
        = gradeTokens(GradeTokens::fromBytes(sent), GradeTokens::fromText(copy));
    EXPECT_EQ(m_dialog->lastResult()->steps, direct.steps);
    EXPECT_TRUE(find<QLabel>("ScoreLabel")
                    ->text()
                    .startsWith("Score: " + scoreText(direct.counts.scorePermille())));
    const std::optional<std::vector<GradedSession>> stored = record.sessions();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ(stored->front().counts, direct.counts);

    // Gives a second grade, had the extra gradeCopy() call started one, time to finish and deliver
    // its signal. Only then does a count of one prove that the call was ignored.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(graded.count(), 1);
}

TEST_F(CheckCopyDialogTest, ClosingTheDialogWhileGradingDropsTheGrade)
{
    const auto [sent, copy] = longSessionAndCopy();
    CheckCopyContext c = context(2, 40);
    c.sentText = sent;
    ProgressRecord record(m_dir.filePath("progress.sqlite"));
    // Ends the dialog in two ways during a grade: first by its close button, which leaves the
    // object alive but hidden, then by destroying it. Both rounds share one record, so the check
    // after the loop covers both.
    for (const bool destroy : {false, true}) {
        open(c, &record);
        find<QPlainTextEdit>("CopyEdit")->setPlainText(copy);
        QSignalSpy graded(m_dialog.get(), &CheckCopyDialog::graded);
        QTest::mouseClick(find<QPushButton>("GradeButton"), Qt::LeftButton);
        ASSERT_TRUE(m_dialog->isGrading());
        if (destroy)
            m_dialog.reset();
        else
            QTest::mouseClick(find<QPushButton>("CloseButton"), Qt::LeftButton);
        // The background work is allowed to finish and its pending events are delivered, since
        // that is the moment a dropped grade could still be shown or stored.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // After the destroying round there is no dialog left to ask.
        if (!destroy) {
            EXPECT_FALSE(m_dialog->isVisible());
            EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
        }
    }
    // A grade still under way when the learner closes the dialog is neither shown nor kept.
    const std::optional<std::vector<GradedSession>> stored = record.sessions();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->empty());
}

} // namespace
