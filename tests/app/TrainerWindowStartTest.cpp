/*
 * Checks a trainer window that is driven from outside: by child processes running the built
 * program, and by a TERM signal this process sends itself. Each test gets the forms wired together
 * on a private settings file, with sound from the virtual back end. Session time moves when a test
 * runs m_audio, while requests and signals arrive through the Qt event loop, so the tests have to
 * keep both going.
 */
#include <csignal>

#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include "app/AppIcon.h"
#include "app/RemoteControl.h"
#include "app/TAboutForm.h"
#include "app/TMP3RecordingForm.h"
#include "app/TrainerWindowStart.h"
#include "audio/VirtualBackend.h"
#include "recording/Recorder.h"
#include "render/StopSignals.h"
#include "session/SessionEngine.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

namespace {

constexpr std::int64_t kFramesPerSecond = 44100;

// Runs the built program while this process keeps serving its events.
int runServed(const QStringList &args)
{
    // A plain blocking wait would deadlock, since the child's request is answered by the window in
    // this very process. Each turn serves events for up to 10 ms, then gives the child 5 ms to
    // finish.
    QProcess p;
    p.start(QStringLiteral(PALD_TRAINER_EXE), args);
    const QDeadlineTimer deadline(20000);
    while (p.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        p.waitForFinished(5);
    }
    // A crashed child gives -1, which matches none of the exit codes the tests expect.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class TrainerWindowStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(QStringLiteral("trainer.ini")));
        TPaldMainForm::Options options;
        options.store = m_store.get();
        options.audio = &m_audio;
        options.materialRoots = {m_dir.path()};
        options.messageHandler = [](const QString &, const QString &) {
        };
        options.randomSeed = 3;
        // The default server name matters, because the children are started without naming a
        // server and must still find this window.
        buildTrainerForms(m_forms, options, RemoteControl::defaultServerName());
        m_forms.main->show();
        QApplication::processEvents();
    }

    // The window holds plain pointers to the store and the back end. Members are destroyed in
    // reverse order, so m_forms has to stay declared last.
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
    VirtualBackend m_audio;
    TrainerForms m_forms;
};

} // namespace

TEST_F(TrainerWindowStartTest, FormsAreMadeAndWired)
{
    ASSERT_TRUE(m_forms.main);
    ASSERT_TRUE(m_forms.about);
    ASSERT_TRUE(m_forms.mp3);
    ASSERT_TRUE(m_forms.remote);
    EXPECT_TRUE(m_forms.remote->isListening());
    EXPECT_FALSE(m_forms.about->isVisible());
    EXPECT_FALSE(m_forms.mp3->isVisible());
    EXPECT_EQ(m_forms.about->parentWidget(), m_forms.main.get());
    EXPECT_FALSE(appIcon().isNull());

    // "About" shows the about box, modally.
    bool aboutShown = false;
    // Queued before showAbout(), which does not return until the box is closed. The lambda runs
    // inside that modal loop, and accept() ends it.
    QTimer::singleShot(0, [this, &aboutShown] {
        aboutShown = QApplication::activeModalWidget() == m_forms.about.get();
        m_forms.about->accept();
    });
    m_forms.main->showAbout();
    EXPECT_TRUE(aboutShown);
    EXPECT_EQ(m_forms.about->versionText().left(8), QStringLiteral("Version "));
}

// "pald-trainer --start" from another process begins a session exactly as the Start button
// does; "--stop" winds it down.
TEST_F(TrainerWindowStartTest, CommandLineStartsAndStopsASession)
{
    SessionEngine &engine = m_forms.main->engine();
    bool begun = false;
    bool ended = false;
    QObject::connect(&engine, &SessionEngine::sessionBegun, [&begun] { begun = true; });
    QObject::connect(&engine, &SessionEngine::sessionEnded, [&ended] { ended = true; });
    ASSERT_TRUE(engine.startEnabled());

    EXPECT_EQ(runServed({QStringLiteral("--start")}), 0);
    EXPECT_FALSE(engine.startEnabled()) << "the countdown runs";
    // The starting delay of one second, on the window's virtual time.
    EXPECT_TRUE(m_audio.runUntil([&begun] { return begun; }, 3 * kFramesPerSecond));
    EXPECT_EQ(engine.state(), SessionState::Running);

    // A second start while the session runs is ignored.
    EXPECT_EQ(runServed({QStringLiteral("--start")}), 0);
    EXPECT_EQ(engine.state(), SessionState::Running);

    EXPECT_EQ(runServed({QStringLiteral("--stop")}), 0);
    EXPECT_TRUE(m_audio.runUntil([&ended] { return ended; }, 30 * kFramesPerSecond));
    EXPECT_TRUE(engine.startEnabled());
}

// TERM during a session with a recording armed ends the trainer as closing its window does:
// the session winds down, the recording is finished with its copy text, then the window
// closes and the program ends with 128 + 15.
TEST_F(TrainerWindowStartTest, TermFinishesTheRecordingThenCloses)
{
    // Needed before the kill below, because the default action of TERM would end the test process
    // itself.
    const StopSignals stopSignals;
    int status = 0;
    closeOnStopSignals(stopSignals, *m_forms.main, &status);
    // With no pause the session begins within the one virtual second allowed below.
    m_store->write(Setting::Pause, 0);
    SessionEngine &engine = m_forms.main->engine();
    const RecordingNames names
        = m_forms.main->recordAudioFile(m_dir.filePath(QStringLiteral("live")), RecordingType::Wav);
    bool begun = false;
    QObject::connect(&engine, &SessionEngine::sessionBegun, [&begun] { begun = true; });
    engine.start();
    ASSERT_TRUE(m_audio.runUntil([&begun] { return begun; }, kFramesPerSecond));
    m_audio.runFor(3 * kFramesPerSecond);

    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    const QDeadlineTimer deadline(20000);
    // Both halves of the loop are needed: events deliver the signal and the closing, and the
    // sound, 4410 frames a turn, lets the session wind down.
    while (m_forms.main->isVisible() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_audio.runFor(kFramesPerSecond / 10);
    }
    EXPECT_FALSE(m_forms.main->isVisible());
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_FALSE(engine.recorder().isArmed());
    QFile wav(names.audioFile);
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray bytes = wav.readAll();
    // The header takes 46 bytes, and a second of sound 44100 frames of 4 bytes, or 176400. Three
    // seconds therefore need more than 46 + 529200 = 529246 bytes.
    ASSERT_GT(bytes.size(), 46 + 3 * 176400);
    // The four bytes at offset 42 hold the length of the sound data, little-endian. They match the
    // file size only once the recording has been finished properly.
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 42), quint32(bytes.size() - 46));
    QFile text(names.textFile);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_GT(text.readAll().simplified().size(), 3);
}
