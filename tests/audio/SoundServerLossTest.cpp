#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "AudioTestSupport.h"
#include "PortAudioTestSupport.h"
#include "PrivateSoundServer.h"
#include "SoundServerSink.h"
#include "TestEnvironment.h"
#include "audio/PortAudioBackend.h"
#include "audio/WaveOut.h"

namespace {

constexpr int kBufferMs = 200;
constexpr double kToneHz = 880;

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done() holds or limitMs have passed; true when it holds.
template <typename Done> bool waitUntil(Done done, int limitMs)
{
    QElapsedTimer wait;
    wait.start();
    while (!done() && wait.elapsed() < limitMs)
        waitMs(20);
    return done();
}

// The trainer's chain on one voice: 200 ms tones, two in flight, each buffer that comes back
// queueing the next, as a session does until it is stopped.
class ToneChain
{
public:
    explicit ToneChain(AudioBackend &backend)
        : m_out(backend)
    {
        for (TestBuffer &b : m_ring) {
            b.resize(kBufferMs * Pcm::kFramesPerSecond / 1000);
            b.tone(kToneHz, 8000);
        }
        m_out.open(WaveFormat::pcm(), CompletionMode::WindowMessages, [this](WaveHeader *h) {
            if (h)
                ++m_returned;
            if (m_running)
                queueNext();
        });
    }

    void start()
    {
        m_running = true;
        m_out.notifyEmpty();
        m_out.notifyEmpty();
    }

    /// Stop: what is queued comes back at once. Returns how long it took, in ms.
    qint64 stop() { return timed(&WaveOut::reset); }
    /// Closes the voice, as the window's close does. Returns how long it took, in ms.
    qint64 close() { return timed(&WaveOut::close); }

    int returned() const { return m_returned; }
    int queued() const { return m_out.queuedCount(); }

private:
    qint64 timed(WaveResult (WaveOut::*call)())
    {
        QElapsedTimer took;
        took.start();
        m_running = false;
        (m_out.*call)();
        return took.elapsed();
    }

    void queueNext()
    {
        TestBuffer &b = m_ring[m_next];
        m_next = (m_next + 1) % 4;
        m_out.unprepare(&b.header);
        m_out.prepare(&b.header);
        m_out.write(&b.header);
    }

    TestBuffer m_ring[4];
    WaveOut m_out;
    int m_next = 0;
    int m_returned = 0;
    bool m_running = false;
};

// Run only as a child of ServerThatGoesAway, with ALSA's default device on a server of the
// child's own in PALD_OWN_SERVER_DIR: a session's chain plays on it when the case begins.
class SoundServerLossChild : public testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<PrivateSoundServer>(qEnvironmentVariable("PALD_OWN_SERVER_DIR"));
        ASSERT_TRUE(server->start());
        QString error;
        backend = createTestBackend(&error);
        ASSERT_TRUE(backend) << error.toStdString();
        backend->setNoticeListener([this](const QString &text) { notices << text; });
        chain = std::make_unique<ToneChain>(*backend);
        chain->start();
        ASSERT_TRUE(waitUntil([&] { return chain->returned() >= 3; }, 20000));
        EXPECT_FALSE(backend->isSilent());
    }

    // The chain goes on without sound once the stream counts as gone: about one buffer per
    // 200 ms over what the test measures.
    void expectSilentPace()
    {
        ASSERT_TRUE(waitUntil([&] { return backend->isSilent(); }, 20000))
            << "the stream never counted as gone";
        QElapsedTimer measured;
        measured.start();
        const int before = chain->returned();
        waitMs(2000);
        const int returned = chain->returned() - before;
        EXPECT_LE(returned, measured.elapsed() / kBufferMs + 3);
        EXPECT_GE(returned, measured.elapsed() / kBufferMs / 2 - 1);
    }

    // Closing the voice and the back end, as the window's close does, returns at once.
    void expectCloseReturns()
    {
        EXPECT_LT(chain->close(), 2000);
        chain.reset();
        QElapsedTimer closing;
        closing.start();
        backend.reset();
        EXPECT_LT(closing.elapsed(), 2000 + PortAudioWorker::kExitWaitMs);
    }

    std::unique_ptr<PrivateSoundServer> server;
    std::unique_ptr<PortAudioBackend> backend;
    std::unique_ptr<ToneChain> chain;
    QStringList notices;
};

// Killed mid-stream, as a crash of the server does, and started again later.
TEST_F(SoundServerLossChild, DISABLED_KilledServer)
{
    // Stop pressed at once: everything queued comes back now.
    server->kill();
    EXPECT_LT(chain->stop(), 2000);
    EXPECT_EQ(chain->queued(), 0);

    // The next session runs on its clock without sound, and the user hears of it once.
    chain->start();
    expectSilentPace();
    EXPECT_EQ(notices.size(), 1) << notices.join(" | ").toStdString();
    EXPECT_LT(chain->stop(), 2000);

    // The server comes back: the next session plays on it again, and is heard.
    ASSERT_TRUE(server->start());
    SoundServerSink sink(testRootFolder());
    ASSERT_TRUE(sink.isValid());
    qputenv("PULSE_SINK", sink.name().toLocal8Bit());
    ASSERT_TRUE(sink.startRecording());
    const int before = chain->returned();
    chain->start();
    ASSERT_TRUE(waitUntil([&] { return !backend->isSilent(); }, 20000))
        << "the sound never came back";
    EXPECT_EQ(notices.size(), 2) << notices.join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return chain->returned() >= before + 8; }, 20000));
    const std::vector<std::int16_t> heard = sink.stopRecording();
    std::size_t onset = 0;
    while (onset < heard.size() / 2 && std::abs(heard[2 * onset]) < 2000)
        ++onset;
    ASSERT_LT(onset + 8820, heard.size() / 2) << "the tone was not heard";
    EXPECT_GT(tonePower(heard, onset + 441, 4410, kToneHz), 0.5 * 8000 * 8000);
    expectCloseReturns();
    qunsetenv("PULSE_SINK");
}

// The server stops answering without closing its connections (as a frozen or half-gone
// desktop does), so PortAudio's own calls on the stream block for ever.
TEST_F(SoundServerLossChild, DISABLED_FrozenServer)
{
    ASSERT_EQ(::kill(static_cast<pid_t>(server->processId()), SIGSTOP), 0);
    expectSilentPace();
    EXPECT_EQ(notices.size(), 1) << notices.join(" | ").toStdString();
    EXPECT_LT(chain->stop(), 2000);
    expectCloseReturns();
}

class ServerThatGoesAway : public testing::TestWithParam<const char *>
{
};

// A sound server that dies or freezes during a session: the session goes on without sound at
// its own pace, Stop and close always return at once, the user is told once, the sound comes
// back with the server, and PortAudio's complaints stay off the terminal. Each case runs in a
// child process with a server of its own, so the suite's shared server is never touched and
// a hang shows as a child that does not end.
TEST_P(ServerThatGoesAway, SessionGoesOnAndStopAndCloseReturn)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        GTEST_SKIP() << "no pulseaudio to start a server of our own";
    const QString dir = QDir(testRootFolder()).filePath(QString("own-server-") + GetParam());
    QProcessEnvironment env = PrivateSoundServer::environment(dir);
    env.insert(QStringLiteral("PALD_OWN_SERVER_DIR"), dir);
    // Against a frozen server the worker stays stuck in PortAudio, and the program leaves it
    // behind at its end with the stream it holds: in a sanitizer build that is no leak to
    // report.
    if (std::string(GetParam()) == "FrozenServer")
        env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SoundServerLossChild.DISABLED_") + GetParam(),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    const bool ended = child.waitForFinished(120000);
    if (!ended) {
        child.kill();
        child.waitForFinished(5000);
    }
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    ASSERT_TRUE(ended) << "the child hung\n" << output.toStdString() << errors.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString() << errors.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_FALSE(errors.contains("Expression '")) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, ServerThatGoesAway, testing::Values("KilledServer", "FrozenServer"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

} // namespace
