/*
 * Plays whole sessions on virtual sound and checks what happens to copy typed into the window
 * meanwhile: when Check Copy opens, what is graded and recorded, and how the layout copes with the
 * copy box. Settings are written before a session is started, and m_audio is then run until the
 * engine is idle and can start again. Check Copy is modal, so a timer has to read and close it
 * while the test body is still waiting. The progress record is afterwards opened from its file to
 * see what was stored.
 */
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "TrainerWindowFixture.h"
#include "app/TPaldMainForm.h"
#include "app/TypedCopyBox.h"
#include "grading/ProgressRecord.h"
#include "grading/widgets/CheckCopyDialog.h"
#include "session/CopyDisplay.h"
#include "session/SessionEngine.h"
#include "settings/SettingsStore.h"

namespace {

// A learner types a character some tenths of a second after its sound has ended.
constexpr std::int64_t kTypingDelayMs = 350;

class TypeWhileListeningTest : public TrainerWindowFixture
{
protected:
    void SetUp() override
    {
        TrainerWindowFixture::SetUp();
        // A failed ASSERT in the base SetUp() returns from that function only. Without this check
        // the lines below would go on to use a store that was never made.
        if (HasFatalFailure())
            return;
        // Neither the folder nor the file is made here, so a test can tell from the file's absence
        // that nothing was recorded.
        m_recordPath = m_dir.filePath(QStringLiteral("data/progress.sqlite"));
        // A session set up this way ends within the 90 virtual seconds that the tests allow it.
        m_store->write(Setting::Session, 1);
        m_store->write(Setting::Pause, 0);
    }

    std::unique_ptr<TPaldMainForm> shownWindow(std::uint32_t seed = 5)
    {
        return shownWindowWithRecord(seed, m_recordPath);
    }

    QString m_recordPath;
};

/// What the learner found in the Check Copy dialogs that opened: each is read and closed.
class DialogWatch
{
public:
    // Polls every 10 ms, because an open modal dialog holds up the test body while timers still
    // fire in its event loop. The lambda keeps this object's address; the connection ends with
    // m_timer, so it cannot outlive the object.
    DialogWatch()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The cast gives null both when no modal window is open and when it is of another
            // kind; either way this tick does nothing.
            auto *dialog = qobject_cast<CheckCopyDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *edit = dialog->findChild<QPlainTextEdit *>("CopyEdit");
            ++times;
            copy = edit->toPlainText();
            cursorAtEnd = edit->textCursor().atEnd();
            score = dialog->findChild<QLabel *>("ScoreLabel")->text();
            // Closes the dialog once its contents are copied. That lets the blocked caller go on,
            // and keeps the next tick from counting the same dialog again.
            dialog->reject();
        });
        m_timer.start();
    }

    int times = 0;
    QString copy;
    bool cursorAtEnd = false;
    QString score;

private:
    QTimer m_timer;
};

TEST_F(TypeWhileListeningTest, TypedCopyIsGradedAtTheEndWithItsRecognitionTimes)
{
    m_store->write(Setting::TypeWhileListening, 1);
    m_store->write(Setting::DisplayDelay, 0); // "Hide": the answer stays hidden
    auto window = shownWindow();
    SessionEngine &engine = window->engine();
    auto *box = child<TypedCopyBox>(*window, "TypedCopyBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isHidden());
    DialogWatch opened;

    child<QAction>(*window, "ToolButton3")->trigger();
    ASSERT_FALSE(engine.idle());
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(window->focusWidget(), box);

    // Type each character a fixed time after its sound has ended, the last ones after the
    // session is over; the third one wrong.
    std::size_t seen = 0;
    int typedCharacters = 0;
    bool typedAfterTheEnd = false;
    while (true) {
        // Stops at the next sound end not yet handled, or when the session is over. Ends still
        // waiting after the session satisfy the first condition, so they are typed as well.
        ASSERT_TRUE(
            m_audio.runUntil([&] { return engine.soundEnds().size() > seen || engine.idle(); },
                             90 * kFramesPerSecond));
        // No new sound end means that the engine is idle and every sound has been answered.
        if (engine.soundEnds().size() <= seen)
            break;
        // Taken as a copy, since the sound runs on below and the engine's list may grow meanwhile.
        const SoundEnd end = engine.soundEnds()[seen++];
        if (engine.state() == SessionState::Running) {
            EXPECT_EQ(child<QTextEdit>(*window, "Sent")->toPlainText(), CopyDisplay::hideNotice());
        }
        // 350 ms at 44100 frames a second is 350 * 44100 / 1000 = 15435 frames. Multiplying first
        // keeps the division exact.
        m_audio.runFor(kTypingDelayMs * kFramesPerSecond / 1000);
        QString key = QString::fromLatin1(end.text).toLower();
        // A blank stands for a word gap and is typed as one space without being counted. Among the
        // real characters the third is replaced by 5, which gives the single wrong character
        // expected in the record.
        if (key.trimmed().isEmpty())
            key = QStringLiteral(" ");
        else if (++typedCharacters == 3)
            key = QStringLiteral("5");
        // Read after the delay and just before the key, and overwritten each time. What remains
        // tells whether the last key was typed after the session had ended.
        typedAfterTheEnd = engine.idle();
        QTest::keyClicks(box, key);
    }
    ASSERT_TRUE(typedAfterTheEnd) << "the last sound ends too long before the session does";
    ASSERT_GT(typedCharacters, 10);
    EXPECT_EQ(opened.times, 0) << "Check Copy waits while the learner types";
    // A keystroke in the pause starts it again.
    m_audio.runFor((TypedCopyBox::kTypingPauseMs - 200) * kFramesPerSecond / 1000);
    // A space restarts the pause without adding a character to grade, so the counts below still
    // show one wrong and none missed.
    QTest::keyClicks(box, " ");
    m_audio.runFor((TypedCopyBox::kTypingPauseMs - 200) * kFramesPerSecond / 1000);
    EXPECT_EQ(opened.times, 0);
    ASSERT_TRUE(m_audio.runUntil([&] { return opened.times > 0; }, 3 * kFramesPerSecond));
    // Time for a second dialog to appear, if one were to follow.
    m_audio.runFor(5 * kFramesPerSecond);
    ASSERT_TRUE(engine.idle() && engine.startEnabled());

    EXPECT_EQ(opened.times, 1) << "Check Copy opens once, by itself";
    EXPECT_EQ(opened.copy, box->toPlainText());
    EXPECT_TRUE(opened.cursorAtEnd);
    EXPECT_TRUE(opened.score.startsWith(QLatin1String("Score: "))) << opened.score.toStdString();
    EXPECT_TRUE(box->isReadOnly());

    ProgressRecord record(m_recordPath);
    const std::optional<std::vector<GradedSession>> sessions = record.sessions();
    // An empty optional means the record could not be read, which is different from a record
    // without sessions.
    ASSERT_TRUE(sessions) << record.lastError().toStdString();
    ASSERT_EQ(sessions->size(), 1u);
    const GradedSession &graded = sessions->front();
    EXPECT_EQ(graded.counts.wrong, 1);
    EXPECT_EQ(graded.counts.missed, 0) << "the keystrokes after the session count";
    // The status bar counts the characters sent as Check Copy does, word gaps left out.
    EXPECT_EQ(child<QLabel>(*window, "StatusBar1Panel")->text(),
              QStringLiteral("  %1 characters sent").arg(graded.counts.sent));
    EXPECT_TRUE(opened.score.contains(QStringLiteral(" of %1 correct").arg(graded.counts.sent)))
        << opened.score.toStdString();
    ASSERT_EQ(graded.confusions.size(), 1u);
    EXPECT_EQ(graded.confusions.front().copied, '5');
    // Every character copied right was typed kTypingDelayMs after its sound ended, in the
    // session's own (virtual) time.
    ASSERT_FALSE(graded.recognition.empty());
    int timed = 0;
    for (const RecognitionTally &t : graded.recognition) {
        // The tolerance of 1 ms allows for rounding between frames and milliseconds.
        EXPECT_NEAR(t.meanMs(), kTypingDelayMs, 1) << char(t.token);
        timed += t.count;
    }
    // The times add up to the number of correct characters, so none of those lacks a time and the
    // wrong 5 contributes none.
    EXPECT_EQ(timed, graded.counts.correct);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TypeWhileListeningTest, EnterOrCheckCopyTakesTheCopyAtOnceAfterTheSession)
{
    struct Case
    {
        const char *name;
        std::function<void(TPaldMainForm &, TypedCopyBox &)> finish;
    };
    // Two ways to hand in the copy without waiting for the typing pause; the rest of the test is
    // the same for both.
    const Case cases[] = {
        {"Enter",
         [](TPaldMainForm &, TypedCopyBox &box) {
             QTest::keyClick(&box, Qt::Key_Return);
         }},
        {"Check Copy",
         [](TPaldMainForm &window, TypedCopyBox &) {
             child<QAction>(window, "ToolButtonCheckCopy")->trigger();
         }},
    };
    m_store->write(Setting::TypeWhileListening, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto window = shownWindow();
        SessionEngine &engine = window->engine();
        auto *box = child<TypedCopyBox>(*window, "TypedCopyBox");
        DialogWatch opened;
        child<QAction>(*window, "ToolButton3")->trigger();
        ASSERT_TRUE(m_audio.runUntil([&] { return engine.idle() && engine.startEnabled(); },
                                     90 * kFramesPerSecond));
        // No sound is run between these keys and finish(), so the dialog has to come from the
        // learner's action and not from the end of the pause.
        QTest::keyClicks(box, "km");
        c.finish(*window, *box);
        m_audio.drainEvents();
        EXPECT_EQ(opened.times, 1);
        EXPECT_EQ(opened.copy, QStringLiteral("km"));
        EXPECT_TRUE(box->isReadOnly());
        // Nothing more comes: not the pause's end, nor a second dialog.
        m_audio.runFor(2 * TypedCopyBox::kTypingPauseMs * kFramesPerSecond / 1000);
        EXPECT_EQ(opened.times, 1);
        window->close();
    }
    ProgressRecord record(m_recordPath);
    const std::optional<std::vector<GradedSession>> sessions = record.sessions();
    ASSERT_TRUE(sessions) << record.lastError().toStdString();
    // Both windows used the same record file, so each of the two cases has added one session.
    EXPECT_EQ(sessions->size(), 2u);
}

/// The mixed sound of one whole session, as a digest, and the settings file after it.
struct SessionTrace
{
    QByteArray samples;
    QString copy;
};

TEST_F(TypeWhileListeningTest, WithTheNewOptionsOffASessionSoundsAsItAlwaysDid)
{
    // Plays one session from a fixed starting point and returns its traces. With false the two
    // options are absent from the settings, with true they are stored as 0; both must give the
    // same session.
    const auto playSession = [this](bool storeOptionsOff) {
        // Removes what the previous run stored, and also what SetUp() wrote, which is why Session
        // and Pause are written again.
        m_store->EraseSection(QLatin1String(Setting::kSetup));
        m_store->write(Setting::Session, 1);
        m_store->write(Setting::Pause, 0);
        m_store->write(Setting::Letters, 6);
        m_store->write(Setting::PitchDither, 1);
        if (storeOptionsOff) {
            m_store->write(Setting::FavourWeak, 0);
            m_store->write(Setting::TypeWhileListening, 0);
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // A frame is two 16-bit samples, so 1024 frames add 4096 bytes to the digest. Hashing as
        // the sound arrives avoids keeping a whole session in memory.
        m_audio.setMixSink([&hash](const std::int16_t *samples, int frames) {
            hash.addData(QByteArrayView(reinterpret_cast<const char *>(samples),
                                        qsizetype(frames) * 2 * qsizetype(sizeof(std::int16_t))));
        });
        SessionTrace trace;
        {
            // Both runs need the same seed, since otherwise they would send different characters
            // and the digests could not be compared.
            auto window = shownWindow(2024);
            SessionEngine &engine = window->engine();
            child<QAction>(*window, "ToolButton3")->trigger();
            EXPECT_TRUE(m_audio.runUntil([&] { return engine.idle() && engine.startEnabled(); },
                                         90 * kFramesPerSecond));
            EXPECT_TRUE(child<TypedCopyBox>(*window, "TypedCopyBox")->isHidden());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            trace.copy = child<QTextEdit>(*window, "Sent")->toPlainText();
        }
        // The sink refers to the local hash, so it has to be taken off before this function
        // returns.
        m_audio.setMixSink({});
        trace.samples = hash.result();
        return trace;
    };
    const SessionTrace usual = playSession(false);
    // A record full of errors, which the weak-character weights would read were they on.
    {
        // The block closes this record before the second window is opened on the same file.
        ProgressRecord record(m_recordPath);
        ASSERT_TRUE(record.addSession(makeGradedSession(
            gradeCopy(usual.copy.toLatin1(), QByteArray("eeee")), QDateTime::currentDateTime(),
            SessionKind::RandomGroups, 6, 20, 20, 1)));
    }
    const SessionTrace off = playSession(true);
    // Two runs that sent nothing would also be equal, so the copy must hold something.
    EXPECT_FALSE(usual.copy.trimmed().isEmpty());
    EXPECT_EQ(off.copy, usual.copy);
    EXPECT_EQ(off.samples, usual.samples);
}

} // namespace

namespace {

TEST_F(TypeWhileListeningTest, NothingTypedLeavesCheckCopyToTheLearner)
{
    m_store->write(Setting::TypeWhileListening, 1);
    auto window = shownWindow();
    SessionEngine &engine = window->engine();
    int opened = 0;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&opened] {
        // Any modal window counts here, not just Check Copy, and it is closed so that the test
        // cannot get stuck in it.
        if (auto *dialog = QApplication::activeModalWidget()) {
            ++opened;
            dialog->close();
        }
    });
    watcher.start();
    child<QAction>(*window, "ToolButton3")->trigger();
    auto *box = child<TypedCopyBox>(*window, "TypedCopyBox");
    EXPECT_TRUE(box->isVisible());
    m_audio.runFor(5 * kFramesPerSecond);
    // Spaces are keystrokes but no copied characters, so this still has to count as nothing typed.
    QTest::keyClicks(box, "  ");
    ASSERT_TRUE(m_audio.runUntil([&] { return engine.idle() && engine.startEnabled(); },
                                 90 * kFramesPerSecond));
    // Twice the typing pause, ample time for the dialog to open by itself if the spaces had
    // counted.
    m_audio.runFor(2 * TypedCopyBox::kTypingPauseMs * kFramesPerSecond / 1000);
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(child<QAction>(*window, "ToolButtonCheckCopy")->isEnabled());
    // Nothing was graded, so not even an empty record file may have been created.
    EXPECT_FALSE(QFileInfo::exists(m_recordPath));
}

} // namespace

namespace {

// The controls of the client area that get less height than they need: every visible widget
// less than its smallest height, and a button, spin box or drop-down less than the height it
// asks for (its text or frame would be cut). A widget of fixed, smaller height is taken at it.
QStringList clippedControls(QWidget &window)
{
    QStringList clipped;
    auto *client = window.findChild<QWidget *>(QStringLiteral("ClientArea"));
    for (QWidget *w : client->findChildren<QWidget *>()) {
        // The parts of a spin box or drop-down are its own affair.
        if (!w->isVisibleTo(&window) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())
            || qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        const bool control = qobject_cast<QAbstractButton *>(w)
            || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w);
        // The limit by maximumHeight() covers widgets of fixed height: one that asks for 30 but is
        // fixed at 24 needs 24. At 24 it passes; at 20 it is listed as "20 of 24".
        const int need = std::min(control ? w->sizeHint().height() : w->minimumSizeHint().height(),
                                  w->maximumHeight());
        if (w->height() < need) {
            clipped << QStringLiteral("%1 %2: %3 of %4")
                           .arg(QLatin1String(w->metaObject()->className()), w->objectName())
                           .arg(w->height())
                           .arg(need);
        }
    }
    return clipped;
}

TEST_F(TypeWhileListeningTest, TheCopyBoxNeverSqueezesTheControls)
{
    m_store->write(Setting::TypeWhileListening, 1);
    auto window = shownWindow();
    SessionEngine &engine = window->engine();
    auto *box = child<TypedCopyBox>(*window, "TypedCopyBox");
    // Taken while the box is hidden; the end of the test compares against it to see that the box
    // leaves no larger minimum behind.
    const QSize idleLimit = window->minimumSize();
    // A change of layout reaches the window a step after the client area.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    const auto expectNothingClipped = [&](const char *when) {
        settle();
        // Comparing the joined list with an empty string, not just testing for emptiness, makes a
        // failure print which controls are cut and by how much.
        EXPECT_EQ(clippedControls(*window).join(QLatin1String("; ")).toStdString(), "") << when;
    };
    const auto shrink = [&] {
        // Far below what the window allows. Qt holds a resize to the minimum size, so the window
        // ends up at the smallest size it currently permits.
        window->resize(100, 100);
        settle();
        EXPECT_GE(window->frameGeometry().height(), TPaldMainForm::kMinimumHeight);
    };
    expectNothingClipped("idle, default size");
    shrink();
    expectNothingClipped("idle, smallest size");
    // Brings the window back from its smallest size, so that the session starts with the default
    // layout.
    window->resize(668, 535);

    child<QAction>(*window, "ToolButton3")->trigger();
    ASSERT_TRUE(box->isVisible());
    expectNothingClipped("session, default size");
    shrink();
    expectNothingClipped("session, smallest size");
    ASSERT_TRUE(m_audio.runUntil([&] { return engine.idle() && engine.startEnabled(); },
                                 90 * kFramesPerSecond));
    EXPECT_TRUE(box->isVisible()) << "the box keeps its copy after the session";
    shrink();
    expectNothingClipped("after the session, smallest size");

    // With the box gone again the window may be as small as before.
    m_store->write(Setting::TypeWhileListening, 0);
    // The setting was changed with the window open; the next session start is what makes the box
    // disappear.
    child<QAction>(*window, "ToolButton3")->trigger();
    EXPECT_TRUE(box->isHidden());
    settle();
    EXPECT_EQ(window->minimumSize(), idleLimit);
    // Ends the session early, and the wait lets it wind down fully before the window is destroyed.
    child<QAction>(*window, "ToolButton4")->trigger();
    ASSERT_TRUE(m_audio.runUntil([&] { return engine.idle() && engine.startEnabled(); },
                                 30 * kFramesPerSecond));
}

} // namespace
