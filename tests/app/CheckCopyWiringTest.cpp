/*
 * Plays whole Morse sessions in the trainer's main window and checks what grading them leaves in
 * the dialog, the lesson, the settings and the progress record. A test builds a window over the
 * shared settings store, runs the fixture's audio frame by frame until the session has ended, and
 * grades the text that the copy display then holds. The modal dialog is worked from a queued
 * callback, and its answers come back in a plain struct once it has closed. Settings and the
 * record path have to be in place before the window is built, and a session must have ended before
 * anything can be graded.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include "TrainerWindowFixture.h"
#include "app/TPaldMainForm.h"
#include "audio/VirtualBackend.h"
#include "grading/ProgressRecord.h"
#include "grading/widgets/CheckCopyDialog.h"
#include "grading/widgets/ProgressWindow.h"
#include "session/CharacterPlayer.h"
#include "session/LessonMasks.h"
#include "session/SessionEngine.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/RadioGroup.h"
#include "signal/KeyingEffects.h"
#include "signal/MorseCode.h"
#include "util/RandomGenerator.h"

namespace {

/// What the learner saw in one run of the Check Copy dialog.
struct DialogOutcome
{
    // Stays false when the callback found no dialog. The other fields then keep defaults that look
    // like a valid answer (no offer, no problem), so a test asserts this one before it relies on
    // them.
    bool shown = false;
    QString score;
    bool offered = false;
    /// The record problem the dialog showed; empty when none.
    QString recordProblem;
};

class CheckCopyWiringTest : public TrainerWindowFixture
{
protected:
    void SetUp() override
    {
        TrainerWindowFixture::SetUp();
        // A fatal failure in the base SetUp() leaves only that function, so it has to be asked for
        // here before m_dir and m_store are used.
        if (HasFatalFailure())
            return;
        // The "data" folder is not made here. AProgramThatNeverGradesCreatesNoRecord relies on
        // that: it checks that the folder is still missing after a session without grading.
        m_recordPath = m_dir.filePath(QStringLiteral("data/progress.sqlite"));
        // One-minute sessions that start at once.
        m_store->write(Setting::Session, 1);
        m_store->write(Setting::Pause, 0);
    }

    // The path is read at the call, so a test that wants another record changes m_recordPath
    // before it asks for a window.
    std::unique_ptr<TPaldMainForm> shownWindow() { return shownWindowWithRecord(11, m_recordPath); }

    // True only when both commands are enabled. If they disagree the answer is false, which alone
    // would satisfy an EXPECT_FALSE in the caller; the comparison inside is what makes such a
    // disagreement fail the test.
    static bool checkCopyEnabled(TPaldMainForm &window)
    {
        const bool toolbar = child<QAction>(window, "ToolButtonCheckCopy")->isEnabled();
        const bool menu = child<QAction>(window, "CheckCopy1")->isEnabled();
        EXPECT_EQ(toolbar, menu) << "the toolbar and the copy display's menu switch together";
        return toolbar && menu;
    }

    /// Plays one random-group session to its end; the copy display's text afterwards.
    QString playSession(TPaldMainForm &window)
    {
        child<QAction>(window, "ToolButton3")->trigger();
        EXPECT_FALSE(window.engine().idle());
        SessionEngine &engine = window.engine();
        // Waits for idle() and startEnabled() together, as the tests count a session as ended only
        // when both hold. The limit of 90 seconds of audio leaves half a minute beyond the
        // one-minute session. A failure is only noted, since the ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(m_audio.runUntil([&engine] { return engine.idle() && engine.startEnabled(); },
                                     90 * kFramesPerSecond));
        return child<QTextEdit>(window, "Sent")->toPlainText();
    }

    /// Opens Check Copy from the toolbar, types copy, grades it and accepts the next
    /// character when it is offered and accept is set; otherwise closes the dialog.
    DialogOutcome gradeInDialog(TPaldMainForm &window, const QString &copy, bool accept)
    {
        DialogOutcome outcome;
        QAction *command = child<QAction>(window, "ToolButtonCheckCopy");
        EXPECT_TRUE(command->isEnabled());
        // Leaves before the callback is queued. With a disabled command no dialog would open, and
        // the callback would run later with references to locals that are gone.
        if (!command->isEnabled())
            return outcome;
        // Must be queued before the trigger: the dialog is modal, so command->trigger() returns
        // only after it has closed, and the callback runs from the dialog's own event loop. That
        // is also why outcome and copy can be captured by reference.
        QTimer::singleShot(0, &window, [&outcome, &copy, accept] {
            auto *dialog = qobject_cast<CheckCopyDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            outcome.shown = true;
            auto *edit = child<QPlainTextEdit>(*dialog, "CopyEdit");
            edit->setFocus();
            QTest::keyClicks(edit, copy);
            child<QPushButton>(*dialog, "GradeButton")->click();
            outcome.score = child<QLabel>(*dialog, "ScoreLabel")->text();
            auto *add = child<QPushButton>(*dialog, "AddCharacterButton");
            // isHidden() tells whether the button itself was hidden, whatever the state of its
            // parents; isVisible() would also depend on the dialog being on screen.
            outcome.offered = !add->isHidden();
            auto *problem = child<QLabel>(*dialog, "RecordLabel");
            if (!problem->isHidden())
                outcome.recordProblem = problem->text();
            // Either branch has to end the dialog. One left open would keep its event loop
            // running, and the trigger below would never return.
            if (outcome.offered && accept)
                add->click();
            else
                dialog->reject();
        });
        command->trigger();
        return outcome;
    }

    QString m_recordPath;
};

TEST_F(CheckCopyWiringTest, CheckCopyIsOfferedOnlyOnceASessionHasEnded)
{
    auto window = shownWindow();
    EXPECT_FALSE(checkCopyEnabled(*window));

    child<QAction>(*window, "ToolButton3")->trigger();
    ASSERT_FALSE(window->engine().idle());
    EXPECT_FALSE(checkCopyEnabled(*window));
    m_audio.runFor(20 * kFramesPerSecond);
    EXPECT_FALSE(checkCopyEnabled(*window));
    SessionEngine &engine = window->engine();
    ASSERT_TRUE(m_audio.runUntil([&engine] { return engine.idle() && engine.startEnabled(); },
                                 90 * kFramesPerSecond));
    EXPECT_TRUE(checkCopyEnabled(*window));

    // The next session, with its countdown, takes the command away until it has ended too.
    m_store->write(Setting::Pause, 3);
    child<QAction>(*window, "ToolButton3")->trigger();
    EXPECT_FALSE(checkCopyEnabled(*window));
    m_audio.runFor(2 * kFramesPerSecond);
    EXPECT_FALSE(checkCopyEnabled(*window));
    // A stopped session counts as ended too. The stop is not complete at once: audio has to run on
    // until the engine is idle, and only then is the command expected back.
    window->engine().stop();
    ASSERT_TRUE(m_audio.runUntil([&engine] { return engine.idle() && engine.startEnabled(); },
                                 30 * kFramesPerSecond));
    EXPECT_TRUE(checkCopyEnabled(*window));
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(CheckCopyWiringTest, TheCommandsSitInTheMenusAndOnAToolbarThatStillFits)
{
    m_store->write(Setting::Letters, 40); // every toolbar command shown
    auto window = shownWindow();
    auto *progress = child<QAction>(*window, "Progress1");
    const QList<QAction *> file = child<QMenu>(*window, "File1")->actions();
    const qsizetype record = file.indexOf(child<QAction>(*window, "RecordAudioFile1"));
    // indexOf() gives -1 for a missing action, and the next check would then look at entry 0. When
    // the recording command is the last entry, value() gives a null pointer instead of reading
    // past the end.
    ASSERT_GE(record, 0);
    EXPECT_EQ(file.value(record + 1), progress);
    EXPECT_TRUE(child<QMenu>(*window, "PopupMenu1")
                    ->actions()
                    .contains(child<QAction>(*window, "CheckCopy1")));

    auto *toolbar = child<QToolBar>(*window, "ToolBar1");
    EXPECT_TRUE(toolbar->actions().contains(progress));
    EXPECT_TRUE(progress->isEnabled());
    // The toolbar's wanted width must fit the narrowest window allowed, or some of its commands
    // would move into the overflow menu.
    EXPECT_LE(toolbar->sizeHint().width(), window->minimumWidth());
}

TEST_F(CheckCopyWiringTest, APassingCopyOffersTheNextCharacterOnlyBelowTheFullLesson)
{
    struct Case
    {
        const char *name;
        int lessonSize;
        /// How much of the sent text the learner copies, in percent.
        int copiedPercent;
        bool offered;
    };
    const Case cases[] = {
        {"perfect copy", 2, 100, true},
        {"perfect copy of a larger lesson", 12, 100, true},
        {"below 90 percent", 2, 50, false},
        {"perfect copy of the full lesson", 40, 100, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted character in the case before has changed the stored lesson, so each case
        // starts from an empty section. That also removes the session length and pause written by
        // SetUp(), which is why both are written again.
        m_store->EraseSection(QLatin1String(Setting::kSetup));
        m_store->write(Setting::Session, 1);
        m_store->write(Setting::Pause, 0);
        m_store->write(Setting::Letters, c.lessonSize);
        auto window = shownWindow();
        auto *count = child<QSpinBox>(*window, "CharacterCountSpinEdit");
        ASSERT_EQ(count->value(), c.lessonSize);
        const int setBefore = window->engine().lesson().activeLessonSet().size();

        const QString sent = playSession(*window);
        ASSERT_FALSE(sent.trimmed().isEmpty());
        // Whole-number division rounds down: at 50 percent, 31 characters of sent text give a copy
        // of the first 15.
        const QString copy = sent.left(sent.size() * c.copiedPercent / 100);
        const DialogOutcome outcome = gradeInDialog(*window, copy, true);
        ASSERT_TRUE(outcome.shown);
        EXPECT_TRUE(outcome.score.startsWith(QStringLiteral("Score:")))
            << outcome.score.toStdString();
        EXPECT_EQ(outcome.offered, c.offered);
        EXPECT_TRUE(outcome.recordProblem.isEmpty()) << outcome.recordProblem.toStdString();

        // Accepting adds one character: lessons of 2 and 12 become 3 and 13. The half copy leaves
        // its lesson at 2, and the full lesson stays at 40 even after a perfect copy.
        const int expected = c.offered ? c.lessonSize + 1 : c.lessonSize;
        EXPECT_EQ(count->value(), expected);
        EXPECT_EQ(window->engine().lesson().lessonSize(), expected);
        if (c.offered) {
            // The spinner's own handler ran: the masks enable the larger lesson.
            EXPECT_EQ(m_store->read(Setting::Session1),
                      LessonMasks::enablingFirst(expected).session1);
            EXPECT_EQ(window->engine().lesson().activeLessonSet().size(), setBefore + 1);
            // Accepting again for the same session does not add a second character.
            EXPECT_TRUE(gradeInDialog(*window, copy, true).offered);
            EXPECT_EQ(count->value(), expected);
        } else {
            // Looks for the key itself, not for a value. The section was erased at the start of
            // the case, so the key can be there only if the masks have been written since.
            EXPECT_FALSE(QSettings(m_store->fileName(), QSettings::IniFormat)
                             .contains(QStringLiteral("Setup/Session1")));
        }
        EXPECT_TRUE(window->close());
    }
}

TEST_F(CheckCopyWiringTest, ProgressShowsTheGradedSessionAsItWasPlayed)
{
    auto window = shownWindow();
    const QString sent = playSession(*window);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_recordPath));

    // A speed chosen after the session does not change what is recorded for it.
    child<RadioGroup>(*window, "RadioGroup1")->button(1)->click();
    ASSERT_EQ(window->engine().controls().speed.charSpeed, 20);
    // The window stores the changed speed a moment later; the snapshot is taken after that.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            m_store->sync();
            return m_store->read(Setting::Speed) == 1;
        },
        10000));
    const QByteArray settingsBefore = [this] {
        QFile file(m_store->fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    const DialogOutcome outcome = gradeInDialog(*window, sent, false);
    ASSERT_TRUE(outcome.shown);
    EXPECT_TRUE(outcome.offered);
    EXPECT_TRUE(QFileInfo(m_recordPath).isFile());
    // The offer was made but declined, so the lesson keeps its two characters.
    EXPECT_EQ(child<QSpinBox>(*window, "CharacterCountSpinEdit")->value(), 2);

    child<QAction>(*window, "Progress1")->trigger();
    auto *progress = window->findChild<ProgressWindow *>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    ASSERT_EQ(progress->sessions().size(), 1u);
    const GradedSession &graded = progress->sessions().front();
    EXPECT_EQ(graded.lessonSize, 2);
    // The session was played at 25. Had the grading taken the speed from the controls as they
    // stand now, this would be 20.
    EXPECT_EQ(graded.characterWpm, 25);
    EXPECT_EQ(graded.effectiveWpm, 25);
    EXPECT_EQ(graded.lengthMinutes, 1);
    EXPECT_EQ(graded.kind, SessionKind::RandomGroups);
    EXPECT_EQ(graded.counts.scorePermille(), 1000);

    // A second Progress replaces the window with a fresh one.
    window->showProgress();
    QApplication::processEvents();
    EXPECT_EQ(window->findChildren<ProgressWindow *>().size(), 1);

    // Neither grading nor the progress touched the settings.
    m_store->sync();
    QFile after(m_store->fileName());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The sync before the read brings pending changes into the file, so a setting altered by
    // grading would show up in this byte-for-byte comparison.
    EXPECT_EQ(after.readAll(), settingsBefore);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();

    // The window goes with the main window.
    QPointer<ProgressWindow> open = window->findChild<ProgressWindow *>();
    // A QPointer becomes null when its object is deleted, so the last check accepts a window that
    // is gone as well as one that is merely hidden.
    ASSERT_TRUE(open);
    EXPECT_TRUE(window->close());
    QApplication::processEvents();
    EXPECT_TRUE(!open || !open->isVisible());
}

TEST_F(CheckCopyWiringTest, GradingASessionAgainReplacesItsEntry)
{
    auto window = shownWindow();
    const QString sent = playSession(*window);
    ASSERT_FALSE(sent.trimmed().isEmpty());
    // Graded three times, each in a dialog of its own: the last grade stands.
    const QString half = sent.left(sent.size() / 2);
    // The middle grade is the best of the three. A record that kept the best would show 1000 for
    // this session, not a score below 600.
    for (const QString &copy : {half, sent, half})
        ASSERT_TRUE(gradeInDialog(*window, copy, false).shown);
    const QString second = playSession(*window);
    ASSERT_TRUE(gradeInDialog(*window, second, false).shown);

    child<QAction>(*window, "Progress1")->trigger();
    auto *progress = window->findChild<ProgressWindow *>();
    ASSERT_NE(progress, nullptr);
    // Four gradings, two entries: the three of the first session share one, and the second session
    // gets its own after it.
    ASSERT_EQ(progress->sessions().size(), 2u);
    EXPECT_LT(progress->sessions()[0].counts.scorePermille(), 600);
    EXPECT_EQ(progress->sessions()[1].counts.scorePermille(), 1000);
    EXPECT_EQ(child<QLabel>(*progress, "StatusLabel")->text(),
              QStringLiteral("2 graded sessions."));
    EXPECT_TRUE(window->close());
}

TEST_F(CheckCopyWiringTest, AProgramThatNeverGradesCreatesNoRecord)
{
    {
        // The inner block destroys the window before the disk is checked, so a record written
        // while closing would be noticed as well.
        auto window = shownWindow();
        playSession(*window);
        child<QSpinBox>(*window, "CharacterCountSpinEdit")->setValue(5);
        EXPECT_TRUE(window->close());
    }
    EXPECT_FALSE(QFileInfo::exists(m_recordPath));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(m_recordPath).absolutePath()));

    // Without a path of its own the window uses the program's record.
    TPaldMainForm::Options options;
    options.store = m_store.get();
    options.audio = &m_audio;
    TPaldMainForm plain(options);
    EXPECT_EQ(plain.progressRecordPath(), ProgressRecord::defaultPath());
}

TEST_F(CheckCopyWiringTest, ARecordThatCannotBeOpenedIsReportedOnceAndGradingGoesOn)
{
    // A folder where the database file should be.
    m_recordPath = m_dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(m_recordPath));
    auto window = shownWindow();
    const QString sent = playSession(*window);

    const DialogOutcome first = gradeInDialog(*window, sent, false);
    ASSERT_TRUE(first.shown);
    EXPECT_TRUE(first.offered);
    EXPECT_TRUE(first.score.startsWith(QStringLiteral("Score: 100"))) << first.score.toStdString();
    EXPECT_TRUE(first.recordProblem.contains(QStringLiteral("cannot be opened")))
        << first.recordProblem.toStdString();

    // The record is still blocked, but this window has already reported it, so the dialog stays
    // silent. The accepted character counts all the same: the lesson goes from 2 to 3.
    const DialogOutcome second = gradeInDialog(*window, sent, true);
    ASSERT_TRUE(second.shown);
    EXPECT_TRUE(second.recordProblem.isEmpty()) << second.recordProblem.toStdString();
    EXPECT_EQ(child<QSpinBox>(*window, "CharacterCountSpinEdit")->value(), 3);

    // The Progress window says why it has nothing to show.
    window->showProgress();
    auto *progress = window->findChild<ProgressWindow *>();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->sessions().empty());
    EXPECT_TRUE(child<QLabel>(*progress, "StatusLabel")
                    ->text()
                    .contains(QStringLiteral("cannot be opened")));
}

TEST_F(CheckCopyWiringTest, RecordKeepsTheTimeEachSessionWasPlayed)
{
    auto window = shownWindow();
    SessionEngine &engine = window->engine();
    const auto ended = [&engine] {
        return engine.idle() && engine.startEnabled();
    };

    // Stopped after 20 seconds of its minute, then one played to its end.
    child<QAction>(*window, "ToolButton3")->trigger();
    m_audio.runFor(20 * kFramesPerSecond);
    child<QPushButton>(*window, "StopButton")->click();
    ASSERT_TRUE(m_audio.runUntil(ended, 30 * kFramesPerSecond));
    const QString stopped = child<QTextEdit>(*window, "Sent")->toPlainText();
    ASSERT_TRUE(gradeInDialog(*window, stopped, false).shown);
    const QString full = playSession(*window);
    ASSERT_TRUE(gradeInDialog(*window, full, false).shown);

    child<QAction>(*window, "Progress1")->trigger();
    auto *progress = window->findChild<ProgressWindow *>();
    ASSERT_NE(progress, nullptr);
    ASSERT_EQ(progress->sessions().size(), 2u);
    struct Expected
    {
        int fromSeconds;
        int toSeconds;
    };
    // The end comes once the last buffers are back, a moment after the stop or the minute.
    const Expected expected[] = {{20, 22}, {60, 62}};
    const QString csv = m_dir.filePath(QStringLiteral("progress.csv"));
    ASSERT_TRUE(progress->exportTo(csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // One header line and two sessions. A newline at the end of the file adds an empty last
    // element, hence at least three.
    ASSERT_GE(lines.size(), 3);
    const QList<QByteArray> header = lines[0].split(',');
    const qsizetype column = header.indexOf("played_seconds");
    ASSERT_GE(column, 0);
    for (std::size_t i = 0; i < 2; ++i) {
        const GradedSession &s = progress->sessions()[i];
        // The chosen length is recorded as one minute for both sessions, even for the one stopped
        // after 20 seconds; only playedSeconds tells them apart.
        EXPECT_EQ(s.lengthMinutes, 1) << i;
        ASSERT_TRUE(s.playedSeconds) << i;
        EXPECT_GE(*s.playedSeconds, expected[i].fromSeconds) << i;
        EXPECT_LE(*s.playedSeconds, expected[i].toSeconds) << i;
        // Row 0 is the header, so session i stands in row i + 1. A row that is too short gives an
        // empty value and fails the comparison.
        EXPECT_EQ(lines[static_cast<qsizetype>(i) + 1].split(',').value(column),
                  QByteArray::number(*s.playedSeconds))
            << i;
    }
    EXPECT_TRUE(window->close());
}

} // namespace

TEST_F(CheckCopyWiringTest, AnAcceptedCharacterIsIntroducedUnlessTheLearnerSwitchedThatOff)
{
    // Built without a call to seed(), so it starts from the generator's fixed default seed and not
    // from the clock.
    RandomGenerator random;
    for (const int introduce : {1, 0}) {
        SCOPED_TRACE(introduce);
        // Written anew in each pass, because the character accepted in the first pass has raised
        // the lesson to 5.
        m_store->write(Setting::Letters, 4);
        m_store->write(Setting::IntroduceNewCharacters, introduce);
        auto window = shownWindow();
        SessionEngine &engine = window->engine();
        const QString sent = playSession(*window);
        ASSERT_TRUE(gradeInDialog(*window, sent, true).offered);
        ASSERT_EQ(engine.lesson().lessonSize(), 5);
        // Checked before any more audio is run: with the setting on, the introduction is already
        // under way when the dialog has closed.
        EXPECT_EQ(engine.playingCharacters(), introduce == 1);
        if (introduce == 1) {
            // "u", the new fifth character, stands first, alone.
            const MorseCode u(engine.characterList().at(5), engine.controls().speed.charSpeed,
                              engine.controls().pitch, engine.controls().speed.spacing,
                              KeyingEffects{}, random);
            const std::vector<std::int16_t> &played = engine.characterPlayer().lastSamples();
            // playedBytes() counts bytes and a sample takes two, so 8000 bytes would need room for
            // 4000 samples.
            std::vector<std::int16_t> first(static_cast<std::size_t>(u.playedBytes(false) / 2));
            u.Render(first.data(), 0, false, 100);
            // The comparison below reads as many samples from played as first holds without
            // checking its end, so a shorter recording has to stop the test here.
            ASSERT_GE(played.size(), first.size());
            EXPECT_TRUE(std::equal(first.begin(), first.end(), played.begin()));
            // It ends on its own before the next session.
            EXPECT_TRUE(m_audio.runUntil([&engine] { return !engine.playingCharacters(); },
                                         60 * kFramesPerSecond));
        }
        EXPECT_TRUE(window->close());
    }
}
