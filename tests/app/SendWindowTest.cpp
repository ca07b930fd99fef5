#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "TrainerWindowFixture.h"
#include "app/DeskKeySource.h"
#include "app/SendWindow.h"
#include "app/TPaldMainForm.h"
#include "app/widgets/TConfigureForm.h"
#include "grading/ProgressRecord.h"
#include "keying/KeyerMode.h"
#include "morse/CharacterList.h"
#include "session/CharacterPlayer.h"
#include "session/SessionEngine.h"
#include "settings/SettingKeys.h"

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
// What a key event's delivery takes on its way to the window, ns.
constexpr std::int64_t kDeliveryNs = 3 * kNsPerMs;

/// The learner's hand on the practice area: presses and releases with the stamps a window
/// system gives them, delivered at the virtual time the test chooses.
class SendWindowTest : public TrainerWindowFixture
{
protected:
    void SetUp() override
    {
        TrainerWindowFixture::SetUp();
        m_store->write(Setting::Letters, 6);
        // The hand makes every element; one test keys through the iambic keyer.
        m_store->write(Setting::KeyerMode, static_cast<int>(KeyerMode::Straight));
    }

    std::unique_ptr<TPaldMainForm> shownWindow()
    {
        TPaldMainForm::Options options = windowOptions(7);
        options.progressRecordPath = m_dir.filePath(QStringLiteral("progress.sqlite"));
        options.sendingClock = [this] {
            return m_nowNs;
        };
        auto window = std::make_unique<TPaldMainForm>(std::move(options));
        window->show();
        QApplication::processEvents();
        return window;
    }

    // The Send window opened through the command in Start's drop-down.
    SendWindow &openSend(TPaldMainForm &window)
    {
        QAction *send = child<QAction>(window, "Send1");
        EXPECT_TRUE(child<QMenu>(window, "StartPopupMenu")->actions().contains(send));
        send->trigger();
        SendWindow *sendWindow = window.sendWindow();
        EXPECT_NE(sendWindow, nullptr);
        EXPECT_TRUE(sendWindow->isVisible());
        return *sendWindow;
    }

    // A press or a release of the key with this scan code, stamped stampMs and delivered
    // deliveredNs after it happened, or at m_burstNs when that is set.
    void key(QWidget &area, quint32 scanCode, bool press, std::uint64_t stampMs,
             std::int64_t deliveredNs = kDeliveryNs, bool autoRepeat = false)
    {
        m_nowNs
            = m_burstNs ? *m_burstNs : static_cast<std::int64_t>(stampMs) * kNsPerMs + deliveredNs;
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                        press ? Qt::ControlModifier : Qt::NoModifier, scanCode, 0, 0, QString(),
                        autoRepeat);
        event.setTimestamp(stampMs);
        QApplication::sendEvent(&area, &event);
    }

    void button(QWidget &area, Qt::MouseButton which, QEvent::Type type, std::uint64_t stampMs)
    {
        m_nowNs = static_cast<std::int64_t>(stampMs) * kNsPerMs + kDeliveryNs;
        const QPointF at(10, 10);
        QMouseEvent event(type, at, area.mapToGlobal(at), which,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : which,
                          Qt::NoModifier);
        event.setTimestamp(stampMs);
        QApplication::sendEvent(&area, &event);
    }

    // The marks of text at wpm as (down, up) stamps in ms from startMs, by the codes of the
    // window's character list.
    std::vector<std::pair<std::uint64_t, std::uint64_t>>
    marks(TPaldMainForm &window, const QString &text, int wpm, std::uint64_t startMs) const
    {
        const std::uint64_t dit = 1200 / wpm;
        const CharacterList &list = window.engine().characterList();
        std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
        std::uint64_t t = startMs;
        for (const QChar c : text) {
            if (c == u' ') {
                t += 4 * dit; // with the character gap before: 7
                continue;
            }
            std::string code;
            for (int p = 1; p < list.size(); ++p) {
                if (QString::fromStdString(list.at(p).display) == c.toLower())
                    code = list.at(p).code;
            }
            EXPECT_FALSE(code.empty()) << c.toLatin1();
            for (const char element : code) {
                const std::uint64_t length = element == '-' ? 3 * dit : dit;
                out.emplace_back(t, t + length);
                t += length + dit;
            }
            t += 2 * dit;
        }
        return out;
    }

    // Keys text on the straight key (the dit key) and lets time pass after it; the stamp
    // after the last gap.
    std::uint64_t keyText(TPaldMainForm &window, QWidget &area, const QString &text, int wpm,
                          std::uint64_t startMs, std::int64_t deliveredNs = kDeliveryNs)
    {
        std::uint64_t end = startMs;
        for (const auto &[down, up] : marks(window, text, wpm, startMs)) {
            key(area, DeskKeySource::kLeftControl, true, down, deliveredNs);
            key(area, DeskKeySource::kLeftControl, false, up, deliveredNs);
            end = up;
        }
        return end;
    }

    // Lets time pass with the key up, and the window decode up to then.
    void pause(SendWindow &send, std::uint64_t untilMs)
    {
        m_nowNs = static_cast<std::int64_t>(untilMs) * kNsPerMs;
        send.poll();
    }

    std::int64_t m_nowNs = 1'000 * kNsPerMs;
    // Every event delivered at this one time (an event loop that was held up).
    std::optional<std::int64_t> m_burstNs;
};

// The straight key on Left Ctrl, timed by the events' stamps: what is keyed is decoded live,
// however late the events are delivered, and auto-repeat and other keys change nothing.
TEST_F(SendWindowTest, KeyboardKeyingIsDecodedByTheEventsStamps)
{
    auto window = shownWindow();
    SendWindow &send = openSend(*window);
    send.setMode(SendMode::Free);
    QWidget &area = send.practiceArea();

    struct Case
    {
        const char *name;
        QString text;
        int wpm;
        std::int64_t deliveredNs;
        bool burst;
    };
    const Case cases[] = {
        {"prompt delivery", QStringLiteral("PARIS"), 20, kDeliveryNs, false},
        {"every event 400 ms late", QStringLiteral("KM RS"), 15, 400 * kNsPerMs, false},
        // A held-up event loop hands every event on at once: the stamps keep the timing.
        {"all at once", QStringLiteral("TEST"), 30, 0, true},
    };
    std::uint64_t t = 10'000;
    for (const Case &c : cases) {
        if (c.burst)
            m_burstNs = static_cast<std::int64_t>(t + 5000) * kNsPerMs;
        const std::uint64_t end = keyText(*window, area, c.text, c.wpm, t, c.deliveredNs);
        m_burstNs.reset();
        // An auto-repeated press and an unrelated key: no mark.
        key(area, DeskKeySource::kLeftControl, true, end + 5, kDeliveryNs, true);
        key(area, 38, true, end + 6);
        key(area, 38, false, end + 7);
        pause(send, end + 2000);
        EXPECT_EQ(send.decodedSoFar(), c.text) << c.name;
        EXPECT_EQ(child<QPlainTextEdit>(send, "DecodedText")->toPlainText().simplified(), c.text)
            << c.name;
        send.finishAttempt();
        ASSERT_TRUE(send.lastOutcome()) << c.name;
        EXPECT_EQ(send.lastOutcome()->sent, c.text) << c.name;
        EXPECT_NEAR(send.lastOutcome()->analysis.wpm, c.wpm, c.wpm * 0.1) << c.name;
        EXPECT_EQ(send.decodedSoFar(), QString()) << c.name;
        t = end + 5000;
    }
}

// Paddles on Left and Right Ctrl through the iambic keyer: a paddle held repeats its element
// at the keyer's speed, however long the hand holds it; swapped paddles swap them.
TEST_F(SendWindowTest, PaddlesKeyThroughTheKeyer)
{
    m_store->write(Setting::KeyerMode, static_cast<int>(KeyerMode::IambicB));
    m_store->write(Setting::KeyerWpm, 25);
    const std::uint64_t dit = 1200 / 25;
    std::uint64_t t = 60'000;
    for (const bool swapped : {false, true}) {
        m_store->write(Setting::SwapPaddles, swapped ? 1 : 0);
        auto window = shownWindow();
        SendWindow &send = openSend(*window);
        QWidget &area = send.practiceArea();
        const quint32 dits = swapped ? DeskKeySource::kRightControl : DeskKeySource::kLeftControl;
        const quint32 dahs = swapped ? DeskKeySource::kLeftControl : DeskKeySource::kRightControl;
        // Three dits (held into the third), a character gap, two dahs.
        t += 10'000;
        key(area, dits, true, t);
        key(area, dits, false, t + 5 * dit);
        pause(send, t + 5 * dit + 1);
        t += 8 * dit;
        key(area, dahs, true, t);
        key(area, dahs, false, t + 5 * dit);
        pause(send, t + 5 * dit + 1000);
        EXPECT_EQ(send.decodedSoFar(), QStringLiteral("SM")) << swapped;
        send.finishAttempt();
        ASSERT_TRUE(send.lastOutcome());
        EXPECT_NEAR(send.lastOutcome()->analysis.characterWpm, 25, 1) << swapped;
        EXPECT_GE(send.lastOutcome()->analysis.timingScore, 90) << swapped;
    }
}

// The setup dialog's keyer applies to a Send window left open: from the iambic keyer, whose
// held paddle repeats dits, to the straight key, which keys as the hand does.
TEST_F(SendWindowTest, TheSetupDialogsKeyerTakesEffectInTheOpenWindow)
{
    m_store->write(Setting::KeyerMode, static_cast<int>(KeyerMode::IambicB));
    auto window = shownWindow();
    SendWindow &send = openSend(*window);
    std::uint64_t end = keyText(*window, send.practiceArea(), QStringLiteral("K"), 20, 80'000);
    pause(send, end + 1000);
    EXPECT_NE(send.decodedSoFar(), QStringLiteral("K"));

    // The learner picks "Straight key" on the Key Setup page and closes with OK.
    QTimer::singleShot(0, window.get(), [&] {
        TConfigureForm &form = window->configureForm();
        child<QRadioButton>(form, "KeyerModeRadioGroupItem0")->click();
        form.storeAndClose();
    });
    window->showSetup();
    EXPECT_EQ(send.decodedSoFar(), QString());
    end = keyText(*window, send.practiceArea(), QStringLiteral("K"), 20, end + 5000);
    pause(send, end + 1000);
    EXPECT_EQ(send.decodedSoFar(), QStringLiteral("K"));
}

// The mouse on the practice area: the left button keys as the straight key (a quick second
// press comes as a double click), and losing the focus opens a button still held.
TEST_F(SendWindowTest, TheMouseKeysOnThePracticeArea)
{
    auto window = shownWindow();
    SendWindow &send = openSend(*window);
    QWidget &area = send.practiceArea();
    std::uint64_t t = 20'000;
    bool second = false;
    for (const auto &[down, up] : marks(*window, QStringLiteral("IS"), 18, t)) {
        button(area, Qt::LeftButton,
               second ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, down);
        button(area, Qt::LeftButton, QEvent::MouseButtonRelease, up);
        second = !second;
        t = up;
    }
    pause(send, t + 2000);
    EXPECT_EQ(send.decodedSoFar(), QStringLiteral("IS"));
    send.finishAttempt();

    // Held when the focus goes: the key comes up with it instead of sounding on.
    button(area, Qt::LeftButton, QEvent::MouseButtonPress, t + 3000);
    pause(send, t + 3000 + 60);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&area, &out);
    pause(send, t + 6000);
    EXPECT_EQ(send.decodedSoFar().size(), 1) << send.decodedSoFar().toStdString();
}

// Send what you see: a prompt of the lesson's characters, graded against what was keyed as
// Check Copy grades; once all of it is keyed the next prompt comes by itself, and each
// attempt is a row of the progress record that Progress shows.
TEST_F(SendWindowTest, APromptIsGradedAndRecordedAndTheNextOneFollows)
{
    auto window = shownWindow();
    SendWindow &send = openSend(*window);
    child<QComboBox>(send, "ModeChoice")->setCurrentIndex(1);
    send.setMode(SendMode::Prompt);
    send.setPromptMaterial(PromptMaterial::LessonGroups);
    QWidget &area = send.practiceArea();

    const QString first = send.prompt();
    ASSERT_EQ(first.size(), 11) << first.toStdString();
    for (const QChar c : first)
        EXPECT_TRUE(c == u' ' || QStringLiteral("KMRSUA").contains(c)) << first.toStdString();
    std::uint64_t end = keyText(*window, area, first, 20, 30'000);
    pause(send, end + 1000);
    ASSERT_TRUE(send.lastOutcome());
    EXPECT_EQ(send.lastOutcome()->prompt, first);
    EXPECT_EQ(send.lastOutcome()->grade->counts.scorePermille(), 1000);
    EXPECT_NE(send.prompt(), first);

    // One character of the next one keyed wrong: nine right of ten.
    const QString second = send.prompt();
    QString keyed = second;
    keyed[0] = second[0] == u'K' ? u'M' : u'K';
    end = keyText(*window, area, keyed, 20, end + 5000);
    pause(send, end + 1000);
    ASSERT_TRUE(send.lastOutcome());
    EXPECT_EQ(send.lastOutcome()->grade->counts.scorePermille(), 900);
    EXPECT_FALSE(send.lastOutcome()->items.front().right);
    EXPECT_EQ(send.lastOutcome()->items.front().expected, QString(second[0]));

    ProgressRecord record(window->progressRecordPath());
    const auto rows = record.practiceResults(QStringLiteral("send prompt"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    const PracticeResult &row = rows->back();
    EXPECT_EQ(row.score, send.lastOutcome()->analysis.timingScore);
    EXPECT_NEAR(row.wpm, 20, 2);
    EXPECT_EQ(row.items.size(), 10u);
    EXPECT_EQ(row.details.value("prompt").toString(), second);
    EXPECT_EQ(row.details.value("copyPermille").toInt(), 900);
    EXPECT_TRUE(row.details.contains("dahDitRatio"));

    window->showProgress();
    auto *table = window->findChild<QTableWidget *>(QStringLiteral("SendingResultsTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("90.0%"));
}

// The prompt's material: the current word list's words and the QSO file's first words, as
// the main window's Words and QSO's would play them; without the file, a message and no prompt.
TEST_F(SendWindowTest, PromptsComeFromTheWordListAndTheQsoFile)
{
    const auto write = [this](const QString &folder, const QString &name, const QByteArray &text) {
        QDir(m_dir.path()).mkpath(folder);
        QFile file(m_dir.filePath(folder + u'/' + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    auto window = shownWindow();
    SendWindow &send = openSend(*window);
    send.setMode(SendMode::Prompt);
    const struct
    {
        PromptMaterial material;
        const char *form;
    } cases[] = {{PromptMaterial::Words, "^(RIG|ANT|WX)( (RIG|ANT|WX)){2}$"},
                 {PromptMaterial::QsoLine, "^CQ CQ DE K1ABC K$"},
                 {PromptMaterial::Callsigns,
                  "^([A-Z0-9]{1,2}/)?[A-Z0-9]{1,3}[0-9][A-Z]{1,3}(/P|/M|/QRP)?$"}};
    for (const auto &c : cases) {
        send.setPromptMaterial(c.material);
        EXPECT_TRUE(send.prompt().isEmpty() || c.material == PromptMaterial::Callsigns) << c.form;
    }
    write(QStringLiteral("Word Files"), QStringLiteral("1000 Common Words.txt"), "rig\nant\nwx\n");
    write(QStringLiteral("QSO Files"), QStringLiteral("QSO.txt"), "cq cq de k1abc k\n");
    for (const auto &c : cases) {
        send.setPromptMaterial(c.material);
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.form)).match(send.prompt()).hasMatch())
            << c.form << " " << send.prompt().toStdString();
    }
}

// Echo: the trainer plays a group of the lesson at the lesson's speed through the session's
// player; what is keyed while it plays is no answer, what is keyed after is graded.
TEST_F(SendWindowTest, EchoPlaysAGroupAndGradesItKeyedBack)
{
    auto window = shownWindow();
    SendWindow &send = openSend(*window);
    send.setMode(SendMode::Echo);
    SessionEngine &engine = window->engine();
    EXPECT_TRUE(engine.playingCharacters());
    const QString group = send.prompt();
    ASSERT_EQ(group.size(), 5);
    EXPECT_NE(child<QLabel>(send, "PromptLabel")->text(), group) << "the group is heard, not read";
    EXPECT_FALSE(engine.characterPlayer().lastSamples().empty());

    QWidget &area = send.practiceArea();
    keyText(*window, area, QStringLiteral("EE"), 20, 40'000);
    ASSERT_TRUE(
        m_audio.runUntil([&engine] { return !engine.playingCharacters(); }, 60 * kFramesPerSecond));
    send.poll();
    EXPECT_EQ(send.decodedSoFar(), QString());

    const std::uint64_t end = keyText(*window, area, group, 20, 50'000);
    pause(send, end + 1000);
    ASSERT_TRUE(send.lastOutcome());
    EXPECT_EQ(send.lastOutcome()->mode, SendMode::Echo);
    EXPECT_EQ(send.lastOutcome()->prompt, group);
    EXPECT_EQ(send.lastOutcome()->grade->counts.scorePermille(), 1000);
    EXPECT_EQ(child<QLabel>(send, "PromptLabel")->text(), SendWindow::tr("Played: %1").arg(group));
    ProgressRecord record(window->progressRecordPath());
    ASSERT_EQ(record.practiceResults(QStringLiteral("send echo"))->size(), 1u);

    // The next group plays by itself; leaving Echo while it plays keys at once.
    ASSERT_TRUE(
        m_audio.runUntil([&engine] { return engine.playingCharacters(); }, 10 * kFramesPerSecond));
    send.setMode(SendMode::Free);
    EXPECT_FALSE(engine.playingCharacters());
    const std::uint64_t last = keyText(*window, area, QStringLiteral("R"), 20, end + 10'000);
    pause(send, last + 1000);
    EXPECT_EQ(send.decodedSoFar(), QStringLiteral("R"));
}

// A key of the setup dialog that cannot be opened is told in the window, and the keyboard
// keys all the same.
TEST_F(SendWindowTest, AKeyThatCannotOpenIsToldAndTheKeyboardStillKeys)
{
    const struct
    {
        KeySourceKind kind;
        const char *device;
    } cases[] = {{KeySourceKind::Serial, ""}, {KeySourceKind::Serial, "/nonexistent/ttyUSB9"}};
    std::uint64_t t = 70'000;
    for (const auto &c : cases) {
        m_store->write(Setting::KeySource, static_cast<int>(c.kind));
        m_store->write(Setting::KeySerialDevice, QLatin1String(c.device));
        auto window = shownWindow();
        SendWindow &send = openSend(*window);
        EXPECT_FALSE(child<QLabel>(send, "StatusLabel")->text().isEmpty()) << c.device;
        t = keyText(*window, send.practiceArea(), QStringLiteral("K"), 20, t + 1000);
        pause(send, t + 1000);
        EXPECT_EQ(send.decodedSoFar(), QStringLiteral("K")) << c.device;
    }
}

// On the real clock the window keys the sidetone on its own stream of the sound server, and
// what the hand keys, timed by the events' stamps, is decoded.
TEST_F(SendWindowTest, OnTheSoundServerTheSidetoneStreamKeys)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
    const auto stampNow = [] {
        return static_cast<std::uint64_t>(DeskKeySource::monotonicNowNs() / kNsPerMs);
    };
    // An A at 15 WPM: dit, gap and dah of 80, 80 and 240 ms. On a busy machine a wait, or
    // the sound server's stream the keyer runs on, can stall long enough to make the gap one
    // between characters (E T). Such a try is keyed again in a new window; a fault of the
    // program's own shows in every try.
    const std::uint64_t planned[] = {80, 80, 240};
    QStringList tries;
    for (int attempt = 0; attempt < 5; ++attempt) {
        TPaldMainForm::Options options = windowOptions(7);
        options.progressRecordPath
            = m_dir.filePath(QStringLiteral("progress-%1.sqlite").arg(attempt));
        TPaldMainForm window(std::move(options));
        window.show();
        SendWindow &send = openSend(window);
        EXPECT_EQ(child<QLabel>(send, "StatusLabel")->text(), QString());
        std::vector<std::uint64_t> stamps;
        const auto realKey = [&](bool press) {
            QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                            Qt::NoModifier, DeskKeySource::kLeftControl, 0, 0);
            stamps.push_back(stampNow());
            event.setTimestamp(stamps.back());
            QApplication::sendEvent(&send.practiceArea(), &event);
        };
        for (int edge = 0; edge < 4; ++edge) {
            realKey(edge % 2 == 0);
            if (edge < 3)
                QTest::qWait(int(planned[edge]));
        }
        QTest::qWait(1500);
        send.poll();
        const QString decoded = send.decodedSoFar();
        send.close();
        if (decoded == QLatin1String("A"))
            return;
        QString keyed;
        for (int i = 0; i < 3; ++i)
            keyed += QStringLiteral(" %1").arg(stamps[i + 1] - stamps[i]);
        tries << QStringLiteral("'%1' from%2 ms").arg(decoded, keyed);
    }
    ADD_FAILURE() << "no try of five decoded as A: "
                  << qPrintable(tries.join(QStringLiteral("; ")));
}

// From the keyboard: the practice area has the focus, Enter ends the attempt (Done), and with
// nothing keyed nothing is recorded; the Send command is in the File menu too.
TEST_F(SendWindowTest, TheWindowIsKeyboardOperableAndNothingKeyedRecordsNothing)
{
    auto window = shownWindow();
    SendWindow &send = openSend(*window);
    EXPECT_EQ(send.focusWidget(), &send.practiceArea());
    QTest::keyClick(&send.practiceArea(), Qt::Key_Return);
    EXPECT_FALSE(send.lastOutcome());
    EXPECT_EQ(child<QLabel>(send, "StatusLabel")->text(),
              SendWindow::tr("Nothing has been keyed yet."));

    // Keyed, then Enter: graded and recorded.
    const std::uint64_t end
        = keyText(*window, send.practiceArea(), QStringLiteral("R"), 20, 90'000);
    pause(send, end + 1000);
    QTest::keyClick(&send.practiceArea(), Qt::Key_Return);
    ASSERT_TRUE(send.lastOutcome());
    EXPECT_EQ(send.lastOutcome()->sent, QStringLiteral("R"));
    // Tab leaves the practice area for the buttons.
    QTest::keyClick(&send.practiceArea(), Qt::Key_Tab);
    EXPECT_NE(send.focusWidget(), &send.practiceArea());
    send.close();
    ProgressRecord record(window->progressRecordPath());
    EXPECT_EQ(record.practiceResults(QStringLiteral("send free"))->size(), 1u);
}

TEST_F(SendWindowTest, NothingKeyedRecordsNoFile)
{
    auto window = shownWindow();
    SendWindow &send = openSend(*window);
    send.finishAttempt();
    send.close();
    EXPECT_FALSE(QFileInfo::exists(window->progressRecordPath()));
    auto *file = child<QMenu>(*window, "File1");
    EXPECT_TRUE(file->actions().contains(child<QAction>(*window, "Send1")));
}

} // namespace
