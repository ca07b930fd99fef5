/*
 * Runs the trainer's main window against simulated audio, whose clock counts frames, to test the
 * lesson strip, the playing of characters, the end-of-session notice and the recording notice. A
 * test writes settings, opens the window with shownWindow(), works its controls by object name and
 * then moves virtual time on through m_audio until the engine reaches the state it waits for.
 * Played sound is checked by its length in samples or caught by a mix sink. The last test compares
 * whole sessions and their settings files with and without earlier use of the strip.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "TrainerWindowFixture.h"
#include "app/LessonStrip.h"
#include "app/TPaldMainForm.h"
#include "app/widgets/TConfigureForm.h"
#include "morse/CharacterList.h"
#include "session/CharacterIntroduction.h"
#include "session/CharacterPlayer.h"
#include "session/SessionEngine.h"
#include "settings/SettingsStore.h"
#include "signal/KeyingEffects.h"
#include "signal/MorseCode.h"
#include "util/RandomGenerator.h"

namespace {

// Adds short cuts for the strip and the engine to the shared window fixture. Durations here are
// virtual: seconds are turned into frames with kFramesPerSecond, and time passes for the engine as
// m_audio runs.
class LearningLoopTest : public TrainerWindowFixture
{
protected:
    void SetUp() override
    {
        // The base class has to come first, because the writes below need its store. They also
        // have to precede shownWindow(), so that the window starts with them.
        TrainerWindowFixture::SetUp();
        m_store->write(Setting::Session, 1);
        m_store->write(Setting::Pause, 0);
    }

    std::unique_ptr<TPaldMainForm> shownWindow()
    {
        auto window = std::make_unique<TPaldMainForm>(windowOptions(5));
        window->show();
        // Handles the events that showing the window has queued, so the test starts with a settled
        // window.
        QApplication::processEvents();
        return window;
    }

    // Puts the strip into one string for comparison: a character switched off is followed by "-",
    // the newest by "*". "wb-mhat*" thus reads as seven characters with b off and t the newest.
    static QString stripText(TPaldMainForm &window)
    {
        QString text;
        for (const LessonStripEntry &entry : window.lessonStrip().entries())
            text += entry.display + (entry.enabled ? QString() : QStringLiteral("-"))
                + (entry.newest ? QStringLiteral("*") : QString());
        return text;
    }

    // Waits for the engine to be idle and for Start to be offered again, as a test may start
    // another session next. Gives false if the virtual seconds run out first.
    bool runUntilIdle(TPaldMainForm &window, int seconds)
    {
        SessionEngine &engine = window.engine();
        return m_audio.runUntil([&engine] { return engine.idle() && engine.startEnabled(); },
                                seconds * kFramesPerSecond);
    }

    // Runs until nothing plays outside a session; the frames that took.
    std::int64_t playOut(TPaldMainForm &window)
    {
        const std::int64_t from = m_audio.now();
        SessionEngine &engine = window.engine();
        EXPECT_TRUE(m_audio.runUntil([&engine] { return !engine.playingCharacters(); },
                                     60 * kFramesPerSecond));
        return m_audio.now() - from;
    }

    // Moves virtual time on to the next whole second, so that sessions begun in different
    // runs keep the same clock.
    void alignToSecond()
    {
        // A quarter of a second past the full second, the remaining three quarters are run. On a
        // full second nothing is run, where the subtraction alone would add a whole second.
        const std::int64_t rest = m_audio.now() % kFramesPerSecond;
        if (rest != 0)
            m_audio.runFor(kFramesPerSecond - rest);
    }
};

TEST_F(LearningLoopTest, TheStripFollowsTheCharactersControlTheSetupAndTheLearningOrder)
{
    m_store->write(Setting::Letters, 4);
    auto window = shownWindow();
    EXPECT_EQ(stripText(*window), QStringLiteral("kmrs*"));

    child<QSpinBox>(*window, "CharacterCountSpinEdit")->setValue(6);
    EXPECT_EQ(stripText(*window), QStringLiteral("kmrsua*"));

    // The setup dialog switches "m" off and the other learning order on.
    QTimer::singleShot(0, window.get(), [&] {
        TConfigureForm &form = window->configureForm();
        child<QCheckBox>(form, "MFJOrderCheckBox")->click();
        child<QCheckBox>(form, "CheckBox2")->click(); // the box of lesson position 2
        form.storeAndClose();
    });
    // The timer was set beforehand because this call returns after the dialog has closed; the
    // lambda runs from the dialog's own event loop, and its storeAndClose() lets the call return.
    window->showSetup();
    // The box stands for a position and not for a letter. Position 2 was m in the first order and
    // is b in this one, so b carries the dash and m is on.
    EXPECT_EQ(stripText(*window), QStringLiteral("wb-mhat*"));

    // The characters the learner defines come last in the order.
    m_store->WriteString(QStringLiteral("MorseLetter1"), QStringLiteral("Content"),
                         QStringLiteral("-...-"));
    m_store->WriteString(QStringLiteral("MorseLetter1"), QStringLiteral("Display"),
                         QStringLiteral("="));
    // The character was written straight into the store, so the engine has to be told to build its
    // list again before the lesson can grow to include it.
    window->engine().rebuildCharacters();
    child<QSpinBox>(*window, "CharacterCountSpinEdit")->setValue(41);
    ASSERT_EQ(window->lessonStrip().entries().size(), 41u);
    EXPECT_TRUE(stripText(*window).endsWith(QStringLiteral("=*")));
    // Exactly one button may bear this name after the strip has changed, or a search by name could
    // find a stale one.
    EXPECT_EQ(window->findChildren<QToolButton *>(QStringLiteral("LessonCharacter41")).size(), 1);
}

TEST_F(LearningLoopTest, CharacterNotesShowInTheTooltipsAndOutliveALessonChange)
{
    m_store->write(Setting::Letters, 3);
    auto window = shownWindow();
    // Notes are filed under the character, not its position, which lets them find the right button
    // again after the lesson changes.
    window->lessonStrip().setCharacterNotes(
        {{QStringLiteral("m"), QStringLiteral("missed 4 of 9")}});
    const auto tip = [&window](const char *name) {
        return child<QToolButton>(*window, name)->toolTip();
    };
    EXPECT_TRUE(tip("LessonCharacter2").endsWith(QStringLiteral("\nmissed 4 of 9")));
    EXPECT_FALSE(tip("LessonCharacter1").contains(QStringLiteral("missed")));
    EXPECT_TRUE(tip("LessonCharacter3").contains(QStringLiteral("newest")));

    child<QSpinBox>(*window, "CharacterCountSpinEdit")->setValue(4);
    EXPECT_TRUE(tip("LessonCharacter2").endsWith(QStringLiteral("\nmissed 4 of 9")));
    // With four characters the mark for the newest has moved on, so the third button's tooltip
    // must have lost it.
    EXPECT_FALSE(tip("LessonCharacter3").contains(QStringLiteral("newest")));
}

TEST_F(LearningLoopTest, TheWeakCharacterWeightsShowInTheTooltipsOnlyWhileFavoured)
{
    m_store->write(Setting::Letters, 3);
    const auto tip = [](TPaldMainForm &window, const char *name) {
        return child<QToolButton>(window, name)->toolTip();
    };
    {
        // The inner block destroys this window before the setting is changed, so the next window
        // is created with the new value.
        auto window = shownWindow();
        EXPECT_FALSE(tip(*window, "LessonCharacter1").contains(QStringLiteral("Drawn")));
    }
    // Nothing graded yet: every character counts as not practised, so all weigh the same.
    m_store->write(Setting::FavourWeak, 1);
    auto window = shownWindow();
    for (const char *name : {"LessonCharacter1", "LessonCharacter2", "LessonCharacter3"})
        EXPECT_TRUE(tip(*window, name).contains(QStringLiteral("Drawn 33% of the time")))
            << qPrintable(tip(*window, name));
    // Equal weights are shares of the lesson size: three characters give 100 / 3, shown as 33, and
    // four give 25. The tooltips must follow the new size at once.
    child<QSpinBox>(*window, "CharacterCountSpinEdit")->setValue(4);
    EXPECT_TRUE(tip(*window, "LessonCharacter4").contains(QStringLiteral("Drawn 25% of the time")))
        << qPrintable(tip(*window, "LessonCharacter4"));
}

TEST_F(LearningLoopTest, AChosenCharacterPlaysOnceAndShowsItsCodeButNotDuringASession)
{
    RandomGenerator random;
    auto window = shownWindow();
    SessionEngine &engine = window->engine();
    auto *k = child<QToolButton>(*window, "LessonCharacter1");
    std::int64_t heard = 0;
    // Counts the mixed values that are not zero, to prove that something was audible. A frame
    // holds two values, one per channel, hence 2 * frames.
    m_audio.setMixSink([&heard](const std::int16_t *samples, int frames) {
        for (int i = 0; i < 2 * frames; ++i)
            heard += samples[i] != 0 ? 1 : 0;
    });

    k->click();
    EXPECT_TRUE(engine.playingCharacters());
    EXPECT_TRUE(window->lessonStrip().codeText().startsWith(QStringLiteral("K")));
    EXPECT_TRUE(child<QAction>(*window, "ToolButton4")->isEnabled()) << "Stop ends the playing";
    const std::int64_t frames = playOut(*window);
    const auto values = static_cast<std::int64_t>(engine.characterPlayer().lastSamples().size());
    // Builds the same character from the engine's current controls as a reference for the length.
    // List positions start at 1, so this is k, the first button.
    const MorseCode code(engine.characterList().at(1), engine.controls().speed.charSpeed,
                         engine.controls().pitch, engine.controls().speed.spacing, KeyingEffects{},
                         random);
    // playedBytes() counts bytes and the player's buffer 16-bit values, so the bytes are halved.
    // Halving the values again gives frames: 400 bytes are 200 values or 100 frames.
    EXPECT_EQ(values, code.playedBytes(false) / 2) << "one k at the current speed and pitch";
    EXPECT_GE(frames, values / 2);
    EXPECT_GT(heard, 0);
    EXPECT_FALSE(child<QAction>(*window, "ToolButton4")->isEnabled());

    // Chosen with the keyboard: Tab reaches the character, Space plays it.
    auto *m = child<QToolButton>(*window, "LessonCharacter2");
    EXPECT_NE(m->focusPolicy() & Qt::TabFocus, 0);
    m->setFocus();
    QTest::keyClick(m, Qt::Key_Space);
    EXPECT_TRUE(engine.playingCharacters());
    EXPECT_TRUE(window->lessonStrip().codeText().startsWith(QStringLiteral("M")));

    // Stop ends the playing at once.
    k->click();
    child<QAction>(*window, "ToolButton4")->trigger();
    // No audio is run between Stop and this check, so the playing has to end in the call itself
    // and not at the next block of sound.
    EXPECT_FALSE(engine.playingCharacters());

    // During a session the click only shows the code.
    child<QAction>(*window, "ToolButton3")->trigger();
    // Lets the session get under way, so that the click below meets a running session.
    m_audio.runFor(kFramesPerSecond);
    child<QToolButton>(*window, "LessonCharacter2")->click();
    EXPECT_FALSE(engine.playingCharacters());
    EXPECT_TRUE(window->lessonStrip().codeText().startsWith(QStringLiteral("M")));
    // The sink refers to a local counter, while m_audio belongs to the fixture and outlives the
    // test body. It has to be removed before the counter goes.
    m_audio.setMixSink({});
    child<QAction>(*window, "ToolButton4")->trigger();
    // A stopped session may need more audio before the engine is idle, so time runs on until Start
    // is available again.
    EXPECT_TRUE(runUntilIdle(*window, 30));
}

TEST_F(LearningLoopTest, TheIntroductionPlaysItsSequenceAndStartEndsIt)
{
    RandomGenerator random;
    m_store->write(Setting::Letters, 7);
    auto window = shownWindow();
    SessionEngine &engine = window->engine();
    child<QPushButton>(*window, "LessonStripIntroduce")->click();
    ASSERT_TRUE(engine.playingCharacters());
    EXPECT_TRUE(window->lessonStrip().codeText().startsWith(QStringLiteral("P")))
        << "the newest character's code is shown";

    std::int64_t expected = 0;
    // Adds up the length of each step in the sequence; a position that occurs twice counts twice.
    // The sum must match the player's buffer, which holds the whole introduction in one piece.
    for (const int position : CharacterIntroduction::sequence(7)) {
        const MorseCode code(engine.characterList().at(position), engine.controls().speed.charSpeed,
                             engine.controls().pitch, engine.controls().speed.spacing,
                             KeyingEffects{}, random);
        expected += code.playedBytes(false) / 2;
    }
    EXPECT_EQ(static_cast<std::int64_t>(engine.characterPlayer().lastSamples().size()), expected);
    const std::int64_t frames = playOut(*window);
    EXPECT_GE(frames, expected / 2);
    // The playing has to last at least as long as its samples and may end up to one second later,
    // which leaves room for the audio to run out.
    EXPECT_LE(frames, expected / 2 + kFramesPerSecond);

    child<QPushButton>(*window, "LessonStripIntroduce")->click();
    ASSERT_TRUE(engine.playingCharacters());
    child<QAction>(*window, "ToolButton3")->trigger();
    // Checked before any audio runs: Start itself must end the introduction, so that none of it
    // mixes with the session.
    EXPECT_FALSE(engine.playingCharacters()) << "a session starts in silence";
    EXPECT_FALSE(engine.idle());
    child<QAction>(*window, "ToolButton4")->trigger();
    EXPECT_TRUE(runUntilIdle(*window, 30));
}

TEST_F(LearningLoopTest, ASessionThatEndsByItselfSaysSoAndOffersCheckCopy)
{
    auto window = shownWindow();
    int checks = 0;
    // The handler stands in for the real check, so the button's effect can be counted without a
    // dialog; the test for a modal widget below confirms that none opened.
    window->setCheckCopyHandler([&checks] { ++checks; });
    auto *notice = child<QLabel>(*window, "SessionEndNotice");
    auto *button = child<QPushButton>(*window, "SessionEndCheckCopy");

    child<QAction>(*window, "ToolButton3")->trigger();
    // Stop is not used here: the session has to reach its own end within 90 virtual seconds.
    ASSERT_TRUE(runUntilIdle(*window, 90));
    // isHidden() reports the label's own state, whatever its parents show, so it tells whether the
    // window asked for the notice.
    EXPECT_FALSE(notice->isHidden());
    EXPECT_FALSE(button->isHidden());
    EXPECT_TRUE(button->text().contains(QStringLiteral("Ctrl+G")));
    button->click();
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(QApplication::activeModalWidget() == nullptr);

    // A session the learner stops ends without the notice.
    child<QAction>(*window, "ToolButton3")->trigger();
    // Starting a new session has to take away the notice left by the one before.
    EXPECT_TRUE(notice->isHidden());
    m_audio.runFor(5 * kFramesPerSecond);
    child<QAction>(*window, "ToolButton4")->trigger();
    ASSERT_TRUE(runUntilIdle(*window, 30));
    EXPECT_TRUE(notice->isHidden());
}

TEST_F(LearningLoopTest, AnArmedRecordingShowsUntilItFinishes)
{
    auto window = shownWindow();
    auto *menuItem = child<QAction>(*window, "RecordAudioFile1");
    auto *notice = child<QLabel>(*window, "RecordingNotice");
    EXPECT_FALSE(menuItem->isChecked());
    EXPECT_TRUE(notice->isHidden());

    // The name is given without an ending; the notice has to show the file with ".wav" added.
    window->recordAudioFile(m_dir.filePath(QStringLiteral("take2")), RecordingType::Wav);
    EXPECT_TRUE(menuItem->isChecked());
    EXPECT_FALSE(notice->isHidden());
    EXPECT_TRUE(notice->text().contains(QStringLiteral("take2.wav")));

    child<QAction>(*window, "ToolButton3")->trigger();
    m_audio.runFor(10 * kFramesPerSecond);
    EXPECT_TRUE(menuItem->isChecked()) << "armed while the session records";
    // The end of the session also ends the recording, after which the menu item and the notice
    // must both be back to their first state.
    ASSERT_TRUE(runUntilIdle(*window, 90));
    EXPECT_FALSE(menuItem->isChecked());
    EXPECT_TRUE(notice->isHidden());
}

TEST_F(LearningLoopTest, UnusedOrAfterwardsTheAdditionsLeaveSessionAndSettingsAsTheyWere)
{
    // One whole session from a fresh settings file, then the window closes; with useStrip
    // the strip plays a character and an introduction before it. Gives the session's mix and
    // the settings file.
    const auto run = [this](bool useStrip) {
        QFile::remove(m_store->fileName());
        // The file name is read from the old store before the new one replaces it, so both runs
        // use the same path. The values from SetUp() went with the removed file and are written
        // again below.
        m_store = std::make_unique<SettingsStore>(m_store->fileName());
        m_store->write(Setting::Session, 1);
        m_store->write(Setting::Pause, 0);
        std::vector<std::int16_t> mix;
        {
            auto window = shownWindow();
            if (useStrip) {
                child<QToolButton>(*window, "LessonCharacter2")->click();
                playOut(*window);
                child<QPushButton>(*window, "LessonStripIntroduce")->click();
                // The introduction is cut short by Stop after one second, so the run covers a
                // playing that ended by itself and one that was interrupted.
                m_audio.runFor(kFramesPerSecond);
                child<QAction>(*window, "ToolButton4")->trigger();
            }
            alignToSecond();
            // Set after the strip has played and the clock is aligned, so the mix holds the
            // session alone and both recordings begin at the same point of a second.
            m_audio.setMixSink([&mix](const std::int16_t *samples, int frames) {
                mix.insert(mix.end(), samples, samples + 2 * frames);
            });
            child<QAction>(*window, "ToolButton3")->trigger();
            EXPECT_TRUE(runUntilIdle(*window, 90));
            m_audio.setMixSink({});
            // Closing writes the window's values, and the end of the block destroys the window, so
            // the file read below is the final one.
            EXPECT_TRUE(window->close());
        }
        QFile file(m_store->fileName());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return std::make_pair(mix, file.readAll());
    };
    const auto [plainMix, plainSettings] = run(false);
    const auto [usedMix, usedSettings] = run(true);
    // Two empty mixes would be equal as well, so a minimum length comes first. With two values per
    // frame, this limit stands for 30 seconds of sound.
    ASSERT_GT(plainMix.size(), 60u * kFramesPerSecond);
    EXPECT_TRUE(plainMix == usedMix) << "the session sounds the same to the sample";
    EXPECT_EQ(plainSettings, usedSettings);
    EXPECT_FALSE(plainSettings.contains("Introduce")) << "the new key waits for the setup OK";
}

} // namespace
