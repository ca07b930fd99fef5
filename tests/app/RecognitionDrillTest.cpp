/*
 * Drives the recognition drill window with simulated keys while sound advances on a virtual clock,
 * then reads back what was stored. Each test opens the main window, reaches the drill through its
 * menu command, and lets m_audio run until a tone or character has sounded before it types, so
 * reaction times come out exact rather than depending on the speed of the machine. The window, the
 * helpers and the checks share one progress file in the fixture's directory: a key press time or
 * earlier drill written there before the window opens shapes what Start does, and finished results
 * are read from it through a fresh ProgressRecord.
 */
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "TrainerWindowFixture.h"
#include "app/RecognitionDrillWindow.h"
#include "app/TPaldMainForm.h"
#include "grading/ProgressRecord.h"
#include "grading/RecognitionRecord.h"
#include "session/KeyPressCalibration.h"
#include "session/RecognitionDrill.h"
#include "session/SessionEngine.h"
#include "settings/SettingsStore.h"

namespace {

// Frames of virtual sound in ms milliseconds (ms a multiple of 10, so whole frames).
constexpr std::int64_t framesOf(int ms)
{
    return ms * kFramesPerSecond / 1000;
}

class RecognitionDrillTest : public TrainerWindowFixture
{
protected:
    // The main window, shown, and its drill window opened with the command's key, active.
    RecognitionDrillWindow *openDrill(std::uint32_t seed = 7)
    {
        // Written before the main window is built, so that the window starts with this speed. The
        // 600 ms limit and the 60 ms unit expected further down both rest on it.
        m_store->write(Setting::Speed, 1); // 20 wpm, effective speed full: limit 600 ms
        TPaldMainForm::Options options = windowOptions(seed);
        options.progressRecordPath = recordPath();
        m_window = std::make_unique<TPaldMainForm>(options);
        m_window->show();
        m_window->activateWindow();
        // The command's shortcut is sent as a key to this window, and shortcuts need an active
        // window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        // In Start's drop-down on the toolbar and in the File menu.
        auto *command = child<QAction>(*m_window, "RecognitionDrill1");
        EXPECT_TRUE(command->isEnabled());
        EXPECT_TRUE(child<QMenu>(*m_window, "StartPopupMenu")->actions().contains(command));
        EXPECT_TRUE(child<QMenu>(*m_window, "File1")->actions().contains(command));
        QTest::keyClick(m_window.get(), Qt::Key_I, Qt::ControlModifier);
        QApplication::processEvents();
        // The result is null if the command opened nothing, so each caller asserts it before use.
        // The window is found in the main window's object tree, which also means it is destroyed
        // along with m_window.
        auto *drill = m_window->findChild<RecognitionDrillWindow *>("RecognitionDrillWindow");
        if (drill) {
            drill->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(drill));
        }
        return drill;
    }

    // Leaves a calibration in the record as if it had been measured earlier, so that Start goes
    // straight to the drill. Call it before openDrill. An ASSERT failing in here leaves only this
    // helper, not the test that called it.
    void storeKeyPressTime(int ms)
    {
        ProgressRecord record(recordPath());
        ASSERT_TRUE(record.addPracticeResult(
            RecognitionRecord::calibrationResult(QDateTime::currentDateTimeUtc(), {ms}, ms)))
            << record.lastError().toStdString();
    }

    // Waits for the end of the character asked now.
    void untilSounded(const RecognitionDrill &drill)
    {
        // The bound of five seconds is virtual sound, not real time; it turns a character that
        // never ends into a failure instead of a hang.
        ASSERT_TRUE(
            m_audio.runUntil([&] { return drill.soundEndMs().has_value(); }, 5 * kFramesPerSecond));
    }

    // Needs a character to be current, as the optional index is dereferenced unchecked. Read it
    // before typing, since an answer can move the drill on to another character.
    static QString asked(const RecognitionDrill &drill)
    {
        return QString::fromStdString(
            drill.options().characters[static_cast<std::size_t>(*drill.current())].record.display);
    }

    QString recordPath() const { return m_dir.filePath(QStringLiteral("progress.sqlite")); }

    std::unique_ptr<TPaldMainForm> m_window;
};

// With no key press time in the record, Start has to measure one, store it and then go on to the
// drill by itself. Two of the seven trials are disturbed on purpose to show that a disturbed trial
// is run again and leaves no reaction behind.
TEST_F(RecognitionDrillTest, CalibrationBeforeTheFirstDrillStoresTheMedianKeyPressTime)
{
    RecognitionDrillWindow *drillWindow = openDrill();
    ASSERT_NE(drillWindow, nullptr);
    EXPECT_TRUE(drillWindow->isModal());
    EXPECT_FALSE(drillWindow->keyPressMs());
    auto *pad = child<QWidget>(*drillWindow, "DrillKeyPad");
    // Start: measures first. A button's key clicks it a moment later.
    QTest::keyClick(drillWindow, Qt::Key_F5);
    const KeyPressCalibration &calibration = drillWindow->calibration();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calibration.running(); }));
    EXPECT_EQ(QApplication::focusWidget(), pad);

    // Sorted, these are 180, 200, 210, 230, 250, 320, 400, so the fourth is the median. The mean
    // would be about 256 and the middle entry as typed is 200, so neither could pass for it.
    const int pressesMs[] = {250, 180, 320, 200, 400, 210, 230}; // median 230
    int trial = 0;
    for (const int ms : pressesMs) {
        if (trial == 2) {
            // A key before the tone is no answer: the trial starts again.
            m_audio.runFor(framesOf(200));
            ASSERT_FALSE(calibration.toneStarted());
            QTest::keyClick(pad, Qt::Key_Space);
            EXPECT_EQ(calibration.reactionsMs().size(), 2u);
        }
        if (trial == 4) {
            // A tone left unanswered comes again after a new wait.
            ASSERT_TRUE(
                m_audio.runUntil([&] { return calibration.toneStarted(); }, 5 * kFramesPerSecond));
            // Just past the time allowed, the tone is withdrawn and the count stays at four. The
            // common path below then waits for the tone that replaces it.
            m_audio.runFor(framesOf(KeyPressCalibration::kMissedAfterMs + 10));
            ASSERT_FALSE(calibration.toneStarted());
            EXPECT_EQ(calibration.reactionsMs().size(), 4u);
        }
        ASSERT_TRUE(
            m_audio.runUntil([&] { return calibration.toneStarted(); }, 5 * kFramesPerSecond));
        // The key follows exactly this much virtual sound after the tone, which is why the
        // reactions can be compared for equality below.
        m_audio.runFor(framesOf(ms));
        // Any key will do, one without a text too.
        QTest::keyClick(pad, trial % 2 ? Qt::Key_Left : Qt::Key_A);
        ++trial;
    }
    EXPECT_EQ(calibration.reactionsMs(),
              std::vector<int>(std::begin(pressesMs), std::end(pressesMs)));
    ASSERT_EQ(drillWindow->keyPressMs(), 230);
    EXPECT_TRUE(
        child<QLabel>(*drillWindow, "KeyPressLabel")->text().contains(QLatin1String("230")));
    EXPECT_TRUE(drillWindow->drill().running()) << "the drill follows the measuring";
    EXPECT_EQ(drillWindow->drill().options().keyPressMs, 230);

    ProgressRecord record(recordPath());
    const auto stored
        = record.practiceResults(QString::fromLatin1(RecognitionRecord::kCalibrationKind));
    ASSERT_TRUE(stored && stored->size() == 1u) << record.lastError().toStdString();
    // The score of a calibration holds the median, and its items hold the single presses.
    EXPECT_EQ(stored->front().score, 230.0);
    EXPECT_EQ(stored->front().items.size(), 7u);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}

// One drill is taken through six answers that cover both sides of the limit, and the same table
// then checks the stored items. With 200 ms stored as the key press time, a key 500 ms after the
// sound counts as 300 ms.
TEST_F(RecognitionDrillTest, AnswerTimesLessTheKeyPressTimeAndWrongOrLateAnswersRepeat)
{
    storeKeyPressTime(200);
    RecognitionDrillWindow *drillWindow = openDrill();
    ASSERT_NE(drillWindow, nullptr);
    ASSERT_EQ(drillWindow->keyPressMs(), 200);
    EXPECT_EQ(drillWindow->limitMs(), 600);
    EXPECT_TRUE(
        child<QLabel>(*drillWindow, "LimitLabel")->text().contains(QLatin1String("600 ms")));
    auto *pad = child<QLabel>(*drillWindow, "DrillKeyPad");
    // Where the first character sounds in what the device is given, in frames.
    std::int64_t frame = m_audio.now();
    // -1 stands for no sound heard yet, since 0 is a valid frame. Counting from m_audio.now() puts
    // these positions on the same clock as soundEndMs.
    std::int64_t firstSound = -1;
    std::int64_t lastSound = -1;
    // Samples come as interleaved left and right pairs; a frame counts as sound if either channel
    // is not zero.
    m_audio.setMixSink([&](const std::int16_t *samples, int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            if (samples[2 * i] != 0 || samples[2 * i + 1] != 0) {
                firstSound = firstSound < 0 ? frame : firstSound;
                lastSound = frame;
            }
        }
    });
    child<QPushButton>(*drillWindow, "StartDrillButton")->click();
    const RecognitionDrill &drill = drillWindow->drill();
    ASSERT_TRUE(drill.running());
    untilSounded(drill);
    // The sink writes to locals of this test by reference, and sound of later characters would
    // move lastSound, so it is taken off once the first character is over.
    m_audio.setMixSink({});
    // Its time counts from the end of its last mark, and it sounds at the character speed:
    // 1200 / 20 ms a unit, a dah three, a gap between two elements one.
    ASSERT_GE(firstSound, 0);
    // lastSound is the last frame that sounds, so the end is one frame after it.
    EXPECT_NEAR(static_cast<double>(*drill.soundEndMs()),
                (lastSound + 1) * 1000.0 / kFramesPerSecond, 1.0);
    // Each element adds its own length and one unit of gap; starting at -1 takes off the gap after
    // the last one. For "-.-" that is -1 + 4 + 2 + 4 = 9 units, or 540 ms.
    int units = -1;
    for (const char element : drill.options().characters[std::size_t(*drill.current())].record.code)
        units += element == '-' ? 4 : 2;
    EXPECT_NEAR((lastSound + 1 - firstSound) * 1000.0 / kFramesPerSecond, units * 60.0, 2.0);

    struct Case
    {
        const char *name;
        // From the end of the sound to the key, ms; negative: while it sounds.
        int afterEndMs;
        bool typeRight;
        // Time after the sound less the 200 ms key press time, never below 0: a key at 100 ms
        // gives 0, not -100. At 800 ms the result is 600, which equals the limit and still counts
        // as in time.
        int expectedMs;
        bool repeats;
    };
    const Case cases[] = {
        {"in time", 500, true, 300, false},
        {"late", 900, true, 700, true},
        {"wrong", 300, false, 100, true},
        {"while it sounds", -1, true, 0, false},
        {"sooner than the key press", 100, true, 0, false},
        {"just at the limit", 800, true, 600, false},
    };
    // The cases depend on their order, as all run in one drill: after "late" and "wrong" the next
    // case is asked the same character again.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Kept from before the answer, because current() may already point to the next character
        // afterwards.
        const int index = *drill.current();
        const QString character = asked(drill);
        // The upper case letter must be accepted as well, since the answer is expected to be
        // right.
        if (c.afterEndMs < 0) {
            ASSERT_FALSE(drill.soundEndMs());
            m_audio.runFor(framesOf(20));
            QTest::keyClicks(pad, character.toUpper());
            untilSounded(drill);
        } else {
            untilSounded(drill);
            m_audio.runFor(framesOf(c.afterEndMs));
            QTest::keyClicks(pad, c.typeRight ? character : QStringLiteral("5"));
        }
        QApplication::processEvents();
        const DrillAnswer &answer = drill.answers().back();
        EXPECT_EQ(answer.expected, character);
        EXPECT_EQ(answer.ms, c.expectedMs);
        // A late answer is still recorded as right; lateness shows in its time and in the repeat.
        EXPECT_EQ(answer.right, c.typeRight);
        // The code is shown after a wrong or late answer (dots and dashes apart), and the
        // character comes again.
        QString code = QString::fromStdString(
            drill.options().characters[static_cast<std::size_t>(index)].record.code);
        // The pad shows middle dots and en dashes with thin spaces among them, so the code is
        // converted and the spaces are removed from the shown text before the two are compared.
        code.replace('.', QChar(0xb7)).replace('-', QChar(0x2013));
        QString shown = pad->text();
        shown.remove(QChar(0x2009));
        EXPECT_EQ(shown.contains(code), c.repeats) << pad->text().toStdString();
        // Nothing is checked in the other case, since a random draw may pick the same character
        // again.
        if (c.repeats) {
            EXPECT_EQ(*drill.current(), index);
        }
        ASSERT_TRUE(drill.running());
    }
    QTest::keyClick(drillWindow, Qt::Key_F6); // Stop
    EXPECT_TRUE(QTest::qWaitFor([&] { return !drill.running(); }));

    ProgressRecord record(recordPath());
    const auto stored = record.practiceResults(QString::fromLatin1(RecognitionRecord::kDrillKind));
    ASSERT_TRUE(stored && stored->size() == 1u) << record.lastError().toStdString();
    const PracticeResult &result = stored->front();
    EXPECT_EQ(result.wpm, 20);
    // Four of the six count: "late" was right but over the limit, so it lowers the score just as
    // "wrong" does, giving 66.67.
    EXPECT_NEAR(result.score, 100.0 * 4 / 6, 0.01);
    EXPECT_EQ(result.details.value(QStringLiteral("limitMs")).toInt(), 600);
    EXPECT_EQ(result.details.value(QStringLiteral("keyPressMs")).toInt(), 200);
    ASSERT_EQ(result.items.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const PracticeItem &item = result.items[i];
        EXPECT_EQ(item.ms, cases[i].expectedMs);
        EXPECT_EQ(item.right, cases[i].typeRight);
        EXPECT_EQ(item.answered.isEmpty(), false);
        // Each item carries the limit it was judged by.
        EXPECT_EQ(item.value, 600.0);
    }
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('\n')).toStdString();
}

// Checks both the weights worked out from a stored drill and that the draws follow them. The seed
// is fixed, so the draws are the same on each run.
TEST_F(RecognitionDrillTest, DrawsFollowTheWeightsOfTheLatestDrills)
{
    // A stored time of 0 is still a measured time, so Start does not calibrate.
    storeKeyPressTime(0);
    {
        // Of the lesson's two characters, one was always right and quick, the other always
        // wrong: weights 100 x (1 + 0 + 100/600) = 117 and 100 x (1 + 2 + 2) = 500.
        ProgressRecord record(recordPath());
        std::vector<PracticeItem> items;
        for (int i = 0; i < 10; ++i) {
            items.push_back(RecognitionRecord::drillItem("k", "k", 100, 600, true));
            items.push_back(RecognitionRecord::drillItem("m", "n", 100, 600, false));
        }
        ASSERT_TRUE(record.addPracticeResult(RecognitionRecord::drillResult(
            QDateTime::currentDateTimeUtc(), 20, 20, 600, 0, false, items)));
    }
    RecognitionDrillWindow *drillWindow = openDrill(11);
    ASSERT_NE(drillWindow, nullptr);
    auto *pad = child<QWidget>(*drillWindow, "DrillKeyPad");
    child<QPushButton>(*drillWindow, "StartDrillButton")->click();
    const RecognitionDrill &drill = drillWindow->drill();
    ASSERT_TRUE(drill.running());
    std::map<QString, int> weights;
    for (const DrillCharacter &c : drill.options().characters)
        weights[QString::fromStdString(c.record.display)] = c.weight;
    EXPECT_EQ(weights, (std::map<QString, int>{{"k", 117}, {"m", 500}}));

    constexpr int kDraws = 300;
    std::map<QString, int> drawn;
    // Each character is answered correctly as soon as its sound ends, so none is repeated; repeats
    // would distort the counted shares.
    for (int i = 0; i < kDraws; ++i) {
        const QString character = asked(drill);
        ++drawn[character];
        untilSounded(drill);
        QTest::keyClicks(pad, character);
    }
    // The expected share of "m" is 500 / 617, about 0.81. Draws that ignored the weights would
    // come near 0.5, far outside the tolerance of 0.07.
    const double share = static_cast<double>(drawn["m"]) / kDraws;
    EXPECT_NEAR(share, 500.0 / 617.0, 0.07) << drawn["m"] << " of " << kDraws;

    // The program closing with the drill running keeps its answers.
    m_window.reset();
    // The drill window went with the main window, so drillWindow, pad and drill must not be used
    // from here on. Two results are expected: the one written at the start and the drill just cut
    // off.
    ProgressRecord record(recordPath());
    const auto stored = record.practiceResults(QString::fromLatin1(RecognitionRecord::kDrillKind));
    ASSERT_TRUE(stored && stored->size() == 2u);
    // The character asked after the last answer was never answered and adds no item.
    EXPECT_EQ(stored->back().items.size(), std::size_t(kDraws));
}

// A session started through the engine must win over a running drill: the drill window closes, yet
// the single answer already given is stored.
TEST_F(RecognitionDrillTest, ASessionStartedFromOutsideEndsTheDrillAndKeepsItsAnswers)
{
    storeKeyPressTime(0);
    m_store->write(Setting::Pause, 0);
    // The window is deleted during the test; QPointer turns null when that happens, where a plain
    // pointer would dangle.
    QPointer<RecognitionDrillWindow> drillWindow = openDrill();
    ASSERT_NE(drillWindow, nullptr);
    child<QPushButton>(*drillWindow, "StartDrillButton")->click();
    untilSounded(drillWindow->drill());
    QTest::keyClicks(child<QWidget>(*drillWindow, "DrillKeyPad"), asked(drillWindow->drill()));

    m_window->engine().remoteStart();
    QApplication::processEvents();
    EXPECT_FALSE(m_window->engine().idle());
    // The deletion may need further turns of the event loop, so it is waited for rather than
    // checked at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return drillWindow.isNull(); }));
    ProgressRecord record(recordPath());
    const auto stored = record.practiceResults(QString::fromLatin1(RecognitionRecord::kDrillKind));
    ASSERT_TRUE(stored && stored->size() == 1u);
    EXPECT_EQ(stored->front().items.size(), 1u);
}

} // namespace
