#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "../audio/AudioTestSupport.h"
#include "../audio/PortAudioTestSupport.h"
#include "../audio/PrivateSoundServer.h"
#include "TestEnvironment.h"
#include "TrainerWindowFixture.h"
#include "app/TPaldMainForm.h"
#include "audio/PortAudioBackend.h"
#include "audio/WaveOut.h"

namespace {

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class SoundStatusTest : public TrainerWindowFixture
{
protected:
    // The trainer's window, shown, playing on backend.
    std::unique_ptr<TPaldMainForm> windowOn(AudioBackend &backend)
    {
        TPaldMainForm::Options options = windowOptions(1);
        options.audio = &backend;
        auto window = std::make_unique<TPaldMainForm>(options);
        window->show();
        return window;
    }
};

// The status bar says nothing about the sound until the device runs dry; then it shows how
// often, so that a user (or a bug report) can tell a broken dash from a timing fault. The
// device runs dry for real here: the whole program is held up longer than its buffer lasts.
TEST_F(SoundStatusTest, StatusBarShowsHowOftenTheDeviceRanDry)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
    QString error;
    std::unique_ptr<PortAudioBackend> backend = PortAudioBackend::create(&error);
    ASSERT_TRUE(backend) << error.toStdString();
    auto window = windowOn(*backend);
    QLabel *label = child<QLabel>(*window, "SoundUnderflowLabel");
    ASSERT_TRUE(label);
    waitMs(300);
    EXPECT_TRUE(label->isHidden());

    std::vector<std::int16_t> samples(2 * 30 * 44100);
    WaveHeader header;
    header.data = reinterpret_cast<char *>(samples.data());
    header.bufferLength = static_cast<std::uint32_t>(samples.size() * 2);
    {
        WaveOut out(*backend);
        ASSERT_EQ(out.open(WaveFormat::pcm(), CompletionMode::WindowMessages, [](WaveHeader *) {}),
                  WaveResult::Ok);
        out.prepare(&header);
        ASSERT_EQ(out.write(&header), WaveResult::Ok);
        waitMs(500);
        const int heldMs = std::max(800, static_cast<int>(backend->outputLatency() * 6000));
        std::unique_ptr<QProcess> hold;
        for (int attempt = 0; attempt < 3 && label->isHidden(); ++attempt) {
            hold = holdThisProcessFor(heldMs);
            ASSERT_NE(hold, nullptr);
            QElapsedTimer wait;
            wait.start();
            while (label->isHidden() && wait.elapsed() < 5000)
                waitMs(20);
        }
        out.reset();
    }
    ASSERT_FALSE(label->isHidden()) << "underflows: " << backend->underflowCount();
    EXPECT_EQ(label->text(), QString("Sound ran dry: %1").arg(backend->underflowCount()));
    window.reset();
}

// Finish (the window's close) stops the sound device at once, even while it still plays:
// closing the voices then waits for no audio callback, so the program ends without delay.
TEST_F(SoundStatusTest, ClosingTheWindowStopsTheSoundDeviceAtOnce)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
    QString error;
    std::unique_ptr<PortAudioBackend> backend = PortAudioBackend::create(&error);
    ASSERT_TRUE(backend) << error.toStdString();
    auto window = windowOn(*backend);
    // A character of the lesson strip, played at once.
    auto *character = child<QToolButton>(*window, "LessonCharacter1");
    ASSERT_TRUE(character);
    character->click();
    ASSERT_TRUE(backend->isRunning());
    child<QAction>(*window, "ToolButton10")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    EXPECT_FALSE(backend->isRunning());
    window.reset();
    EXPECT_FALSE(backend->isRunning());
}

// When the sound server dies during a session, the status bar says so once and the session
// goes on; when the server is back, the sound comes back and the status bar says that too.
TEST_F(SoundStatusTest, StatusBarSaysWhenTheSoundGoesAndComesBack)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")
        || QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        GTEST_SKIP() << "no private sound server";
    // A server of this test's own, so that the suite's shared one is never killed.
    const QString folder = QDir(testRootFolder()).filePath(QStringLiteral("own-server"));
    PrivateSoundServer server(folder);
    ASSERT_TRUE(server.start());
    struct ServerNamed
    {
        const QByteArray shared = qgetenv("PULSE_SERVER");
        ~ServerNamed() { qputenv("PULSE_SERVER", shared); }
    } own;
    qputenv("PULSE_SERVER",
            PrivateSoundServer::environment(folder).value("PULSE_SERVER").toLocal8Bit());
    QString error;
    std::unique_ptr<PortAudioBackend> backend = createTestBackend(&error);
    ASSERT_TRUE(backend) << error.toStdString();
    auto window = windowOn(*backend);
    QStatusBar *status = window->statusBar();
    QStringList shown;
    QObject::connect(status, &QStatusBar::messageChanged, status, [&](const QString &text) {
        if (!text.isEmpty())
            shown << text;
    });

    TestBuffer buffer(60 * 44100);
    buffer.tone(700, 3000);
    bool back = false;
    {
        WaveOut out(*backend);
        ASSERT_EQ(out.open(WaveFormat::pcm(), CompletionMode::WindowMessages,
                           [&](WaveHeader *) { back = true; }),
                  WaveResult::Ok);
        out.prepare(&buffer.header);
        ASSERT_EQ(out.write(&buffer.header), WaveResult::Ok);
        waitMs(500);
        server.kill();
        QElapsedTimer wait;
        wait.start();
        while (shown.isEmpty() && wait.elapsed() < 20000)
            waitMs(20);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains("without sound")) << shown[0].toStdString();
        EXPECT_FALSE(back) << "a minute of sound has not played yet";

        ASSERT_TRUE(server.start());
        wait.restart();
        while (shown.size() < 2 && wait.elapsed() < 20000)
            waitMs(20);
        ASSERT_EQ(shown.size(), 2);
        EXPECT_TRUE(shown[1].contains("plays again")) << shown[1].toStdString();
        out.reset();
    }
    EXPECT_TRUE(back);
    window.reset();
}

} // namespace
