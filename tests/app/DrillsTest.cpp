/*
 * Drives the callsign ladder and the proficiency test through their windows, with clicks and keys
 * as a learner would. Sound time moves when a test asks m_audio to run, so a test waits for a
 * sound to end, types an answer and lets the sound go on. Beside the window the test keeps its own
 * count of speed, score and errors, and compares it with the labels and tables, with the results
 * stored in the record file, and in the longer tests with the charts of the Progress window.
 * Settings are written to m_store before the main window is opened.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include "TrainerWindowFixture.h"
#include "app/CallsignLadderWindow.h"
#include "app/DrillCommands.h"
#include "app/ProficiencyTestWindow.h"
#include "grading/ProgressRecord.h"
#include "material/CallsignGenerator.h"
#include "session/CharacterPlayer.h"
#include "session/CopyDisplay.h"
#include "session/SessionEngine.h"

namespace {

// A learner types a character some tenths of a second after its sound has ended.
constexpr std::int64_t kTypingDelayMs = 300;

// Ties the window under test and the checks to one record file, so that a result can be read back
// independently of the window that saved it.
class DrillsTest : public TrainerWindowFixture
{
protected:
    void SetUp() override
    {
        TrainerWindowFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the lines below would go on to use a directory and a store that may not have been set
        // up.
        if (HasFatalFailure())
            return;
        m_recordPath = m_dir.filePath(QStringLiteral("data/progress.sqlite"));
        m_store->write(Setting::Pause, 0);
    }

    // Hands the window the same path that stored() opens.
    std::unique_ptr<TPaldMainForm> shownWindow() { return shownWindowWithRecord(5, m_recordPath); }

    // The command of the window's Drills menu with that objectName.
    static QAction *drillCommand(TPaldMainForm &window, const char *name)
    {
        auto *menu = child<QMenu>(window, "Drills1");
        // Matches the object name rather than the visible caption, so rewording the menu does not
        // break the tests.
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String(name))
                return action;
        }
        ADD_FAILURE() << name;
        return nullptr;
    }

    // Opens the file through a ProgressRecord of its own, so it sees what was really saved and not
    // what a window holds in memory. A failed read is reported and gives an empty list, which the
    // callers' size checks then stop on. Callers index the list in the order the runs were made.
    std::vector<PracticeResult> stored(const char *kind)
    {
        ProgressRecord record(m_recordPath);
        const auto results = record.practiceResults(QString::fromLatin1(kind));
        EXPECT_TRUE(results) << record.lastError().toStdString();
        return results.value_or(std::vector<PracticeResult>{});
    }

    QString m_recordPath;
};

// Makes window the active one, as a desktop makes a window just opened: its shortcuts work
// while it is. The main window's show steps may take the activation back once.
bool activated(QWidget *window)
{
    // Gives up after 50 rounds of 10 ms, about half a second. A window that is already active
    // costs no wait. qWait also handles events, without which the activation would not arrive.
    for (int attempt = 0; attempt < 50 && QApplication::activeWindow() != window; ++attempt) {
        window->activateWindow();
        QTest::qWait(10);
    }
    return QApplication::activeWindow() == window;
}

// The line named series of the chart view named view under page.
QLineSeries *lineOf(QWidget *page, const char *view, const char *series)
{
    auto *chartView = page->findChild<QChartView *>(QLatin1String(view));
    EXPECT_NE(chartView, nullptr) << view;
    // A missing view gives an empty list here, so the function ends in a reported failure and a
    // null result instead of a crash. Null also comes back for a series that has the name but is
    // not a line, so callers assert on the pointer.
    for (QAbstractSeries *s :
         chartView ? chartView->chart()->series() : QList<QAbstractSeries *>{}) {
        if (s->objectName() == QLatin1String(series))
            return qobject_cast<QLineSeries *>(s);
    }
    ADD_FAILURE() << "no series " << series;
    return nullptr;
}

// The sound of call at wpm as a player of the trainer's own makes it: a word gap, then the call.
std::vector<std::int16_t> soundOf(const SessionEngine &engine, const QString &call, int wpm)
{
    // A backend of its own keeps the comparison sound apart from the sound the window is playing.
    VirtualBackend audio;
    CharacterPlayer player(audio);
    // Position 0 puts the word gap in front; without it the samples would not line up with the
    // ladder's.
    std::vector<int> positions{0};
    for (const QChar c : call)
        positions.push_back(engine.textFeed().lookUp(c.toLatin1()));
    // Speed comes from the caller and pitch from the live engine, so equal samples mean that the
    // ladder sent the right call at the right speed and pitch. The samples can be read straight
    // after play, with no audio run.
    EXPECT_TRUE(player.play(engine.characterList(), positions, wpm, engine.controls().pitch, 1000));
    return player.lastSamples();
}

TEST_F(DrillsTest, TheLadderClimbsAndFallsWithTheAnswersAndScoresByTheFormula)
{
    m_store->write(Setting::LadderStartSpeed, 24);
    auto window = shownWindow();
    SessionEngine &engine = window->engine();
    drillCommand(*window, "CallsignLadder1")->trigger();
    CallsignLadderWindow *ladder = window->drills().callsignLadder();
    ASSERT_NE(ladder, nullptr);
    ASSERT_TRUE(ladder->isVisible());
    // Its shortcuts work while it is the active window, as it is once opened on a desktop.
    ASSERT_TRUE(activated(ladder));
    EXPECT_EQ(child<QSpinBox>(*ladder, "LadderStartSpeed")->value(), 24);
    // 24 came from the store; choosing 20 before the start shows that the run takes the value in
    // the box and that the new value is written back.
    child<QSpinBox>(*ladder, "LadderStartSpeed")->setValue(20);
    QTest::mouseClick(child<QPushButton>(*ladder, "LadderStart"), Qt::LeftButton);
    ASSERT_TRUE(ladder->running());
    EXPECT_EQ(m_store->read(Setting::LadderStartSpeed), 20) << "the start speed is kept";
    auto *answer = child<QLineEdit>(*ladder, "LadderAnswer");

    // Every fourth call wrong, every fifth replayed first.
    int wpm = 20;
    // From here the test keeps its own books in wpm, score, top, speeds and wrong, starting at the
    // 20 WPM just chosen.
    double score = 0;
    int top = 0;
    double speeds = 0;
    int wrong = 0;
    for (int i = 0; i < CallsignLadder::kCalls; ++i) {
        // Read before answering, because handing in an answer moves the run on to the next call.
        const QString call = ladder->run()->currentCall();
        ASSERT_TRUE(splitCallsign(call)) << call.toStdString();
        // Waits in sound time, up to 20 seconds of it, until the call has been sent in full.
        ASSERT_TRUE(
            m_audio.runUntil([&] { return !ladder->player().isPlaying(); }, 20 * kFramesPerSecond));
        ASSERT_EQ(ladder->player().lastSamples(), soundOf(engine, call, wpm)) << i;
        // True for i = 4, 9, 14 and so on, while answers are wrong for i = 3, 7, 11. So item 3 is
        // a plain wrong answer and item 4 a right one after a replay, the two looked up in the
        // stored run below.
        const bool replayed = i % 5 == 4;
        if (replayed) {
            QTest::keyClick(ladder->windowHandle(), Qt::Key_R, Qt::ControlModifier);
            EXPECT_TRUE(ladder->player().isPlaying());
            // One replay per call: the button goes dead as soon as the replay starts.
            EXPECT_FALSE(child<QPushButton>(*ladder, "LadderReplay")->isEnabled());
            ASSERT_TRUE(m_audio.runUntil([&] { return !ladder->player().isPlaying(); },
                                         20 * kFramesPerSecond));
            EXPECT_EQ(ladder->player().lastSamples(), soundOf(engine, call, wpm));
        }
        const bool right = i % 4 != 3;
        // Lower case must count as right, and a single letter too many as wrong.
        QTest::keyClicks(answer, right ? call.toLower() : call + u'E');
        QTest::keyClick(answer, Qt::Key_Return);
        // Added before wpm changes, since the average is over the speeds at which the calls were
        // sent, wrong answers included.
        speeds += wpm;
        if (right) {
            // Speed squared times the length of the call, over 100, halved after a replay. A call
            // of 6 characters at 20 WPM gives 20 * 20 * 6 / 100 = 24 points, or 12 if replayed. A
            // right answer then lifts the speed to 22; a wrong one scores nothing and lowers it to
            // 18.
            score += wpm * wpm * call.size() / 100.0 / (replayed ? 2 : 1);
            top = std::max(top, wpm);
            wpm += 2;
        } else {
            ++wrong;
            wpm -= 2;
        }
        // After the last call there is no next speed to compare.
        if (i + 1 < CallsignLadder::kCalls) {
            ASSERT_EQ(ladder->run()->currentWpm(), wpm) << i;
        }
    }
    EXPECT_FALSE(ladder->running());
    EXPECT_NEAR(ladder->run()->score(), score, 1e-9);
    // Only the start of the label is fixed, with the score to one decimal; text may follow it.
    EXPECT_TRUE(child<QLabel>(*ladder, "LadderResult")
                    ->text()
                    .startsWith(QStringLiteral("Score: %1 points. Top speed %2 WPM")
                                    .arg(QString::number(score, 'f', 1))
                                    .arg(top)))
        << child<QLabel>(*ladder, "LadderResult")->text().toStdString();
    EXPECT_EQ(child<QTableWidget>(*ladder, "LadderMissed")->rowCount(), wrong);
    EXPECT_EQ(child<QTableWidget>(*ladder, "LadderTopList")->rowCount(), 1);

    const std::vector<PracticeResult> runs = stored("callsign ladder");
    ASSERT_EQ(runs.size(), 1U);
    const PracticeResult &run = runs[0];
    EXPECT_NEAR(run.score, score, 1e-9);
    EXPECT_EQ(run.wpm, top);
    EXPECT_DOUBLE_EQ(run.details.value("average wpm").toDouble(), speeds / CallsignLadder::kCalls);
    EXPECT_EQ(run.details.value("start wpm").toInt(), 20);
    EXPECT_TRUE(run.details.value("completed").toBool());
    ASSERT_EQ(run.items.size(), static_cast<std::size_t>(CallsignLadder::kCalls));
    EXPECT_FALSE(run.items[3].right);
    // The record keeps the answer as it was typed, with the extra E here and in lower case for
    // item 4, and leaves the case to the reader.
    EXPECT_EQ(run.items[3].answered, run.items[3].expected + u'E');
    EXPECT_EQ(run.items[3].value, 0.0);
    EXPECT_TRUE(run.items[4].right);
    EXPECT_EQ(run.items[4].answered, run.items[4].expected.toLower());

    // Progress shows the run over time and among the best.
    window->showProgress();
    QWidget *page = child<QWidget>(*window, "CallsignLadderPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(child<QTableWidget>(*page, "LadderBestRuns")->rowCount(), 1);
    QLineSeries *points = lineOf(page, "LadderChart", "LadderPointsSeries");
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->count(), 1);
    // The chart carries the unrounded score, unlike the label above.
    EXPECT_NEAR(points->at(0).y(), score, 1e-9);
    QLineSeries *topSpeeds = lineOf(page, "LadderChart", "LadderSpeedSeries");
    ASSERT_NE(topSpeeds, nullptr);
    EXPECT_EQ(topSpeeds->at(0).y(), top);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
}

TEST_F(DrillsTest, StopEndsALadderRunThatIsKeptButNotAmongTheBest)
{
    auto window = shownWindow();
    window->drills().openCallsignLadder();
    CallsignLadderWindow *ladder = window->drills().callsignLadder();
    ASSERT_NE(ladder, nullptr);
    ASSERT_TRUE(activated(ladder));
    // Starts the run from the keyboard: Space presses a button as a click does.
    QTest::keyClick(child<QPushButton>(*ladder, "LadderStart"), Qt::Key_Space);
    ASSERT_TRUE(ladder->running());
    auto *answer = child<QLineEdit>(*ladder, "LadderAnswer");
    // No audio is run between the answers, so a call may be answered before its sound is over.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClicks(answer, ladder->run()->currentCall());
        QTest::keyClick(answer, Qt::Key_Return);
    }
    // F6 is a shortcut of the window, so it is sent to the window handle and not to the answer
    // field. It has to end the run and silence the player at once.
    QTest::keyClick(ladder->windowHandle(), Qt::Key_F6);
    EXPECT_FALSE(ladder->running());
    EXPECT_FALSE(ladder->player().isPlaying());
    EXPECT_EQ(child<QTableWidget>(*ladder, "LadderTopList")->rowCount(), 0);
    const std::vector<PracticeResult> runs = stored("callsign ladder");
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_FALSE(runs[0].details.value("completed").toBool());
    // Only the three answered calls are kept; the one on offer when the run stopped leaves no
    // item.
    EXPECT_EQ(runs[0].items.size(), 3U);
    // The window closes with Escape once the run is over; a new one opens fresh.
    QTest::keyClick(ladder, Qt::Key_Escape);
    QApplication::processEvents(QEventLoop::AllEvents);
    // processEvents does not carry out deleteLater, so the deferred deletion is sent by hand. From
    // here on ladder points to a destroyed window and must not be used; the null below shows that
    // the owner has let go of it too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->drills().callsignLadder(), nullptr);
}

// Plain QSO lines of the learner's QSO file: letters, digits and gaps only.
const char kQsos[]
    = "CQ CQ DE QA1BCD QA1BCD K\n"
      "QA2XYZ DE QB3RST GM OM TNX FER CALL UR RST 579 NAME IS PETE QTH IS LYON HW\n"
      "QC4MN DE QD5PQ R FB PETE WX HERE IS SUNNY TEMP 18 C RIG IS 100 W ANT DIPOLE\n";

// One sitting of the test: the rule to choose, where to plant wrong characters, and the verdict
// expected.
struct TestRun
{
    const char *what;
    bool threeMinutes;
    // A wrong character is typed every this many seconds of sending, from and until these.
    int errorEvery;
    int errorsFrom;
    int errorsUntil;
    bool passed;
};

TEST_F(DrillsTest, TheProficiencyTestJudgesTheTypedCopyByItsRule)
{
    {
        // The QSO file must be in place before the window opens, as the test starts with QSO
        // material chosen.
        QDir().mkpath(m_dir.filePath(QStringLiteral("QSO Files")));
        QFile qso(m_dir.filePath(QStringLiteral("QSO Files/QSO.txt")));
        ASSERT_TRUE(qso.open(QIODevice::WriteOnly));
        qso.write(kQsos);
    }
    m_store->write(Setting::DisplayDelay, 3);
    m_store->write(Setting::Letters, 40); // the whole lesson: the test's command shows
    // Errors every 50 s fall due at 5, 55, 105, 155, 205 and 255 s. No gap reaches 60 s, so the
    // one-minute rule fails; five errors span 200 s, so three minutes hold at most four and the
    // other rule passes. Every 10 s puts about 18 into three minutes. The last row plants errors
    // at 4, 16, 28 and 40 s and leaves some 260 s clean.
    const TestRun runs[] = {
        {"errors every 50 s: no minute solid", false, 50, 5, 300, false},
        {"the same copy, three minutes under 5 errors", true, 50, 5, 300, true},
        {"errors every 10 s: not three minutes under 5", true, 10, 5, 300, false},
        {"errors in the first 40 s only", false, 12, 4, 40, true},
    };
    auto window = shownWindow();
    SessionEngine &engine = window->engine();
    drillCommand(*window, "ProficiencyTest1")->trigger();
    ProficiencyTestWindow *test = window->drills().proficiencyTest();
    ASSERT_NE(test, nullptr);
    EXPECT_TRUE(child<QRadioButton>(*test, "TestQsoMaterial")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(*test, "TestRuleOneMinute")->isChecked());
    auto *copy = child<QPlainTextEdit>(*test, "TestCopy");
    for (const TestRun &run : runs) {
        SCOPED_TRACE(run.what);
        child<QRadioButton>(*test, run.threeMinutes ? "TestRuleThreeMinutes" : "TestRuleOneMinute")
            ->setChecked(true);
        QTest::mouseClick(child<QPushButton>(*test, "TestStart"), Qt::LeftButton);
        ASSERT_TRUE(test->testing());
        ASSERT_FALSE(engine.idle());
        EXPECT_EQ(copy->isReadOnly(), false);
        // Index of the next sound to type. It starts from 0 for each sitting because the engine's
        // list of sound ends starts afresh with a session.
        std::size_t seen = 0;
        // Below zero means that nothing has been sent yet. Times in this loop count from the end
        // of the first sound, not from the click on Start.
        std::int64_t firstEnd = -1;
        int nextError = run.errorsFrom;
        int errorsTyped = 0;
        while (true) {
            ASSERT_TRUE(
                m_audio.runUntil([&] { return engine.soundEnds().size() > seen || engine.idle(); },
                                 30 * kFramesPerSecond));
            // Nothing new to type means the wait ended because the engine went idle. Testing the
            // list and not the idle state lets a last sound that came together with the end still
            // be typed.
            if (engine.soundEnds().size() <= seen)
                break;
            const SoundEnd end = engine.soundEnds()[seen++];
            if (firstEnd < 0)
                firstEnd = end.endMs;
            if (engine.state() == SessionState::Running) {
                // While the test sends, the main window shows a notice in place of the text, so
                // the copy cannot be read off it. The last sound may come after the session has
                // left Running, hence the condition.
                ASSERT_EQ(child<QTextEdit>(*window, "Sent")->toPlainText(),
                          CopyDisplay::hideNotice());
            }
            m_audio.runFor(kTypingDelayMs * kFramesPerSecond / 1000);
            QString key = QString::fromLatin1(end.text);
            // Gaps are typed as one space and are never made wrong. An error falling due on a gap
            // waits for the next character, where '#', which the QSO text does not contain,
            // replaces the right key.
            if (key.trimmed().isEmpty()) {
                key = QStringLiteral(" ");
            } else if (nextError <= run.errorsUntil && end.endMs - firstEnd >= nextError * 1000) {
                key = QStringLiteral("#");
                nextError += run.errorEvery;
                ++errorsTyped;
            }
            QTest::keyClicks(copy, key);
        }
        const std::int64_t sentMs = engine.soundEnds().back().endMs - firstEnd;
        EXPECT_GE(sentMs, ProficiencyTestWindow::kTestMs - 2000);
        EXPECT_LE(sentMs, ProficiencyTestWindow::kTestMs + 2000) << "stopped at five minutes";
        EXPECT_EQ(engine.copyDisplay().displayDelay(), CopyDisplay::delayForItem(3))
            << "the learner's display delay is back";
        // The sending is over before the test is: the window stays in testing() for a moment, so
        // the judgement may be read only after this wait.
        ASSERT_TRUE(m_audio.runUntil([&] { return !test->testing(); }, 5 * kFramesPerSecond));
        ASSERT_TRUE(test->judgement());
        EXPECT_EQ(test->judgement()->passed, run.passed);
        EXPECT_EQ(test->judgement()->errors, errorsTyped);
        // The longest run lies between two planted errors, or after the last one.
        const std::int64_t lastError = (nextError - run.errorEvery) * 1000;
        // nextError has already moved past the last planted error, so one step is taken back. In
        // the last row it stands at 52, giving 52 - 12 = 40 s; with 300 s sent, the longest run is
        // then about 260 s, well above the 12 s between errors. The lower bound leaves 3 s of
        // slack.
        const std::int64_t longest = test->judgement()->longestSolidMs;
        EXPECT_LE(longest, std::max<std::int64_t>(run.errorEvery * 1000, sentMs - lastError));
        EXPECT_GE(longest,
                  std::max<std::int64_t>(run.errorEvery * 1000, sentMs - lastError) - 3000);
        EXPECT_TRUE(
            child<QLabel>(*test, "TestResult")
                ->text()
                .startsWith(run.passed ? QLatin1String("Passed.") : QLatin1String("Not passed.")));
    }

    const std::vector<PracticeResult> results = stored("proficiency test");
    ASSERT_EQ(results.size(), std::size(runs));
    for (std::size_t i = 0; i < results.size(); ++i) {
        const PracticeResult &r = results[i];
        EXPECT_EQ(r.details.value("passed").toBool(), runs[i].passed) << i;
        EXPECT_EQ(r.details.value("rule").toString(),
                  runs[i].threeMinutes ? "three minutes, fewer than 5 errors" : "one minute solid");
        EXPECT_EQ(r.wpm, 25) << "the main window's speed";
        ASSERT_EQ(r.items.size(), 1U);
        EXPECT_EQ(r.items[0].answered.size() > 0, true);
    }
    // The last sitting is clean for about 260 s, and its score must show that.
    EXPECT_GE(results[3].score, 250.0);
    // The best at the one speed tested is the last test's.
    EXPECT_EQ(child<QTableWidget>(*test, "TestBests")->rowCount(), 1);
    EXPECT_EQ(child<QTableWidget>(*test, "TestBests")->item(0, 1)->text(),
              QString::number(results[3].score, 'f', 1));

    // Stopped after a solid minute and a half: kept, but no pass and no best.
    ASSERT_TRUE(activated(test));
    ASSERT_TRUE(test->startTest());
    // front() below needs at least one sound end in the list.
    ASSERT_TRUE(m_audio.runUntil([&] { return !engine.soundEnds().empty(); }, kFramesPerSecond));
    std::size_t seen = 0;
    // Types without a mistake for 90 s of sound, enough for the one-minute rule still chosen from
    // the last sitting.
    while (engine.soundClockMs() - engine.soundEnds().front().endMs < 90000) {
        ASSERT_TRUE(m_audio.runUntil([&] { return engine.soundEnds().size() > seen; },
                                     30 * kFramesPerSecond));
        QTest::keyClicks(copy, QString::fromLatin1(engine.soundEnds()[seen++].text));
    }
    QTest::keyClick(test->windowHandle(), Qt::Key_F6);
    ASSERT_TRUE(m_audio.runUntil([&] { return !test->testing(); }, 10 * kFramesPerSecond));
    // judgement() looks at the copy alone. The label and the stored result also ask whether the
    // test ran to its end, so they say not passed.
    EXPECT_TRUE(test->judgement()->passed) << "the copy itself holds a solid minute";
    EXPECT_TRUE(child<QLabel>(*test, "TestResult")->text().startsWith("Not passed."));
    const std::vector<PracticeResult> withStopped = stored("proficiency test");
    ASSERT_EQ(withStopped.size(), std::size(runs) + 1);
    EXPECT_FALSE(withStopped.back().details.value("passed").toBool());
    EXPECT_FALSE(withStopped.back().details.value("completed").toBool());
    EXPECT_EQ(child<QTableWidget>(*test, "TestBests")->item(0, 1)->text(),
              QString::number(results[3].score, 'f', 1));

    window->showProgress();
    QWidget *page = child<QWidget>(*window, "ProficiencyTestPage");
    ASSERT_NE(page, nullptr);
    QLineSeries *solid = lineOf(page, "TestChart", "TestSolidSeries");
    ASSERT_NE(solid, nullptr);
    // The stopped test gets a point in the chart like the others, though it is left out of the
    // bests.
    EXPECT_EQ(solid->count(), static_cast<int>(std::size(runs)) + 1);
    EXPECT_EQ(child<QTableWidget>(*page, "TestBestsBySpeed")->rowCount(), 1);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
}

TEST_F(DrillsTest, ATextFileShorterThanTheTestIsSentWholeAndJudged)
{
    m_store->write(Setting::Letters, 40);
    const QString path = m_dir.filePath(QStringLiteral("short.txt"));
    {
        // The inner block closes the file, so all twelve lines are on disk before the test reads
        // them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int line = 0; line < 12; ++line)
            file.write("the quick brown fox jumps over the lazy dog\n");
    }
    auto window = shownWindow();
    SessionEngine &engine = window->engine();
    window->drills().openProficiencyTest();
    ProficiencyTestWindow *test = window->drills().proficiencyTest();
    ASSERT_NE(test, nullptr);
    // Choosing a file also switches the material from QSO to text.
    test->chooseTextFile(path);
    EXPECT_TRUE(child<QRadioButton>(*test, "TestTextMaterial")->isChecked());
    ASSERT_TRUE(test->startTest());
    auto *copy = child<QPlainTextEdit>(*test, "TestCopy");
    std::size_t seen = 0;
    // Ends when the engine goes idle with nothing left to type, or when 30 s of sound bring no
    // news. The typing has no errors, so the copy should match the text throughout.
    while (m_audio.runUntil([&] { return engine.soundEnds().size() > seen || engine.idle(); },
                            30 * kFramesPerSecond)
           && engine.soundEnds().size() > seen)
        QTest::keyClicks(copy, QString::fromLatin1(engine.soundEnds()[seen++].text));
    ASSERT_TRUE(engine.endedByItself()) << "the text ended before the five minutes";
    // Return after the text has ended hands the copy in at once, with no wait as in the test
    // above.
    QTest::keyClick(copy, Qt::Key_Return);
    ASSERT_TRUE(test->judgement());
    EXPECT_TRUE(test->judgement()->passed);
    EXPECT_EQ(test->judgement()->errors, 0);
    const std::vector<PracticeResult> results = stored("proficiency test");
    ASSERT_EQ(results.size(), 1U);
    EXPECT_TRUE(results[0].details.value("completed").toBool());
    EXPECT_TRUE(results[0].details.value("passed").toBool());
    EXPECT_LT(results[0].details.value("seconds sent").toDouble(), 300.0);
    // The stored text holds all twelve lines, so nothing was cut off at the end.
    EXPECT_EQ(results[0].items[0].expected.count(QStringLiteral("quick")), 12);
}

// Two guards are checked: the menu command is hidden for a lesson of 6, and a window opened
// without the menu still refuses to start, leaves the engine idle and says why.
TEST_F(DrillsTest, TheTestRefusesALessonWithoutEveryCharacter)
{
    m_store->write(Setting::Letters, 6);
    auto window = shownWindow();
    EXPECT_FALSE(drillCommand(*window, "ProficiencyTest1")->isVisible());
    window->drills().openProficiencyTest();
    ProficiencyTestWindow *test = window->drills().proficiencyTest();
    EXPECT_FALSE(test->startTest());
    EXPECT_TRUE(window->engine().idle());
    EXPECT_EQ(child<QLabel>(*test, "TestResult")->text(),
              "The test sends plain text: it needs a lesson of every character.");
}

} // namespace
