#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include "ProgramRun.h"
#include "SoundServerSink.h"
#include "ToneAnalysis.h"

namespace {

using ToneAnalysis::kFramesPerSecond;

// Generous: the machine may be busy with other tests.
constexpr int kWaitMs = 30000;

bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(100);
        // The window processes' output and end reach us through the event loop.
        QCoreApplication::processEvents();
    }
    return true;
}

// Waits until the sink has recorded at least frames more than it has now.
void recordFor(SoundServerSink &sink, std::int64_t frames)
{
    const std::int64_t until = sink.frames() + frames;
    EXPECT_TRUE(waitUntil([&] { return sink.frames() >= until; })) << "the recording stalled";
}

// A user of the trainer: own settings, data and runtime folders (the runtime folder, where
// the remote control's socket lives, may be another user session's).
class TrainerHome
{
public:
    explicit TrainerHome(const QString &runtime = {})
    {
        for (const char *sub : {"config", "data", "runtime"})
            QDir(m_root.path()).mkpath(QLatin1String(sub));
        m_runtime = runtime.isEmpty() ? m_root.filePath(QStringLiteral("runtime")) : runtime;
        QFile::setPermissions(m_root.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
    }

    bool isValid() const { return m_root.isValid(); }
    QString folder() const { return m_root.path(); }
    QString runtime() const { return m_runtime; }
    QString socket() const
    {
        return QDir(m_runtime).filePath(QStringLiteral("pald-trainer-%1").arg(::getuid()));
    }
    QString settingsFile() const
    {
        return m_root.filePath(QStringLiteral("config/Orvan Software/Pald Morse Trainer.conf"));
    }

    /// The environment of a program run by this user, playing into sink when given.
    QProcessEnvironment environment(const QString &sink = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!sink.isEmpty())
            env.insert(QStringLiteral("PULSE_SINK"), sink);
        return env;
    }

    /// pald-trainer --start or --stop, from a second process of this user.
    ProgramRun remote(const char *command) const
    {
        return runProgram({QLatin1String(command)}, environment());
    }

private:
    QTemporaryDir m_root;
    QString m_runtime;
};

// The trainer window, run as its own process; killed at the end of the test.
class TrainerWindow
{
public:
    TrainerWindow(const TrainerHome &home, const QString &sink)
    {
        m_process.setProcessEnvironment(home.environment(sink));
        m_process.start(QStringLiteral(PALD_TRAINER_EXE), QStringList{});
        m_process.waitForStarted(kWaitMs);
    }

    ~TrainerWindow() { kill(); }

    bool isRunning() const { return m_process.state() == QProcess::Running; }

    /// What it printed on stderr so far.
    QString errorOutput()
    {
        m_err += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_err;
    }

    /// Ends it the hard way, as a crash would: no settings written, its socket file stays.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(kWaitMs);
    }

private:
    QProcess m_process;
    QString m_err;
};

bool soundServerMissing()
{
    return qEnvironmentVariableIsEmpty("PULSE_SERVER");
}

// Morse at hz shows up in the sink's recording after from; returns where its first tone
// began, -1 when none came in time.
std::int64_t morseAfter(SoundServerSink &sink, std::int64_t from, double hz)
{
    ToneAnalysis::BlockSummary s;
    waitUntil([&] {
        s = ToneAnalysis::summarise(sink.samples(), from, sink.frames(), hz);
        return ToneAnalysis::holdsMorse(s);
    });
    return ToneAnalysis::holdsMorse(s) ? s.firstTone : -1;
}

// The sink goes quiet after from for at least three seconds; returns where the quiet began,
// -1 when it did not in time.
std::int64_t quietAfter(SoundServerSink &sink, std::int64_t from)
{
    std::int64_t quiet = -1;
    waitUntil([&] {
        quiet = ToneAnalysis::silenceFrom(sink.samples(), from, 3 * kFramesPerSecond);
        return quiet >= 0;
    });
    return quiet;
}

struct PitchCase
{
    const char *name;
    int storedPitch; // 0: no settings file at all, the first start of the program
    double hz;
};

// Keeps CTest's listing readable: the case's name instead of its bytes.
void PrintTo(const PitchCase &c, std::ostream *os)
{
    *os << c.name;
}

class LiveTrainerPitchTest : public ::testing::TestWithParam<PitchCase>
{
};

} // namespace

// The learner's routine with a real sound server: the window is up, "--start" from another
// program begins a session and Morse comes out of the speaker at the configured pitch;
// "--stop" ends it and the speaker falls silent once the queued audio has played.
TEST_P(LiveTrainerPitchTest, RemoteStartPlaysMorseAndStopSilencesIt)
{
    if (soundServerMissing())
        GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
    const PitchCase &c = GetParam();
    TrainerHome home;
    ASSERT_TRUE(home.isValid());
    if (c.storedPitch) {
        QSettings stored(home.settingsFile(), QSettings::IniFormat);
        stored.setValue(QStringLiteral("Setup/Pitch"), QString::number(c.storedPitch));
        stored.sync();
        ASSERT_EQ(stored.status(), QSettings::NoError);
    }
    ASSERT_EQ(QFile::exists(home.settingsFile()), c.storedPitch != 0);
    SoundServerSink sink(home.folder());
    ASSERT_TRUE(sink.isValid()) << "pactl could not load a null sink";
    ASSERT_TRUE(sink.startRecording()) << "parecord did not record";

    TrainerWindow window(home, sink.name());
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(home.socket()) || !window.isRunning(); }));
    ASSERT_TRUE(window.isRunning()) << qPrintable(window.errorOutput());

    // Nothing plays before a session starts.
    const std::int64_t opened = sink.frames();
    recordFor(sink, kFramesPerSecond);
    EXPECT_EQ(ToneAnalysis::summarise(sink.samples(), opened, sink.frames(), c.hz).loudBlocks, 0);

    const ProgramRun start = home.remote("--start");
    EXPECT_EQ(start.exitCode, 0) << qPrintable(start.err);
    const std::int64_t started = sink.frames();
    const std::int64_t firstTone = morseAfter(sink, started, c.hz);
    ASSERT_GE(firstTone, 0) << "no Morse at " << c.hz << " Hz; the window said "
                            << qPrintable(window.errorOutput());
    // The one-second countdown, then the first character.
    EXPECT_LT(firstTone - started, 5 * kFramesPerSecond);
    if (c.hz != 750) {
        EXPECT_EQ(ToneAnalysis::summarise(sink.samples(), started, sink.frames(), 750).toneBlocks,
                  0)
            << "the stored pitch was not taken";
    }

    const ProgramRun stop = home.remote("--stop");
    EXPECT_EQ(stop.exitCode, 0) << qPrintable(stop.err);
    const std::int64_t stopped = sink.frames();
    const std::int64_t quiet = quietAfter(sink, stopped);
    ASSERT_GE(quiet, 0) << "the Morse went on after --stop";
    // Only what was already queued plays out.
    EXPECT_LT(quiet - stopped, 3 * kFramesPerSecond);
    recordFor(sink, 2 * kFramesPerSecond);
    EXPECT_EQ(ToneAnalysis::summarise(sink.samples(), quiet, sink.frames(), c.hz).loudBlocks, 0)
        << "the sound came back";
    EXPECT_TRUE(window.isRunning()) << "a session's end does not close the window";
}

INSTANTIATE_TEST_SUITE_P(Pitches, LiveTrainerPitchTest,
                         ::testing::Values(PitchCase{"FirstStart", 0, 750},
                                           PitchCase{"StoredPitch", 1000, 1000}),
                         [](const auto &info) { return std::string(info.param.name); });

// A second window of the same user does not take the remote control from the first: the
// commands still reach the first one. Once the first is gone (killed, its socket file left
// behind), nobody answers until a new window takes the socket over.
TEST(LiveTrainer, RemoteControlStaysWithTheFirstWindow)
{
    if (soundServerMissing())
        GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
    TrainerHome first;
    TrainerHome second(first.runtime());
    ASSERT_TRUE(first.isValid());
    ASSERT_TRUE(second.isValid());
    SoundServerSink firstSink(first.folder());
    SoundServerSink secondSink(second.folder());
    ASSERT_TRUE(firstSink.isValid() && secondSink.isValid()) << "pactl could not load a sink";
    ASSERT_TRUE(firstSink.startRecording() && secondSink.startRecording())
        << "parecord did not record";

    auto firstWindow = std::make_unique<TrainerWindow>(first, firstSink.name());
    ASSERT_TRUE(
        waitUntil([&] { return QFile::exists(first.socket()) || !firstWindow->isRunning(); }));
    ASSERT_TRUE(firstWindow->isRunning()) << qPrintable(firstWindow->errorOutput());

    TrainerWindow secondWindow(second, secondSink.name());
    EXPECT_TRUE(waitUntil([&] {
        return secondWindow.errorOutput().contains(QLatin1String("remote commands are off"))
            || !secondWindow.isRunning();
    })) << qPrintable(secondWindow.errorOutput());
    EXPECT_TRUE(secondWindow.isRunning()) << "the second window opens all the same";

    const ProgramRun start = second.remote("--start");
    EXPECT_EQ(start.exitCode, 0) << qPrintable(start.err);
    const std::int64_t started = firstSink.frames();
    EXPECT_GE(morseAfter(firstSink, started, 750), 0) << "the first window did not start";
    const ProgramRun stop = first.remote("--stop");
    EXPECT_EQ(stop.exitCode, 0) << qPrintable(stop.err);
    EXPECT_GE(quietAfter(firstSink, firstSink.frames()), 0);
    EXPECT_EQ(ToneAnalysis::summarise(secondSink.samples(), 0, secondSink.frames(), 750).loudBlocks,
              0)
        << "the second window played";

    firstWindow->kill();
    firstWindow.reset();
    ASSERT_TRUE(QFile::exists(first.socket()));
    const ProgramRun orphaned = first.remote("--start");
    EXPECT_EQ(orphaned.exitCode, 1);
    EXPECT_EQ(orphaned.err.count(QLatin1Char('\n')), 1) << qPrintable(orphaned.err);
    EXPECT_TRUE(secondWindow.isRunning());

    // A window opened now takes the left-over socket; --start reaches it.
    TrainerWindow thirdWindow(first, firstSink.name());
    int answer = -1;
    EXPECT_TRUE(waitUntil([&] {
        answer = first.remote("--start").exitCode;
        return answer == 0 || !thirdWindow.isRunning();
    })) << qPrintable(thirdWindow.errorOutput());
    EXPECT_EQ(answer, 0) << qPrintable(thirdWindow.errorOutput());
    EXPECT_GE(morseAfter(firstSink, firstSink.frames(), 750), 0) << "the new window did not start";
    EXPECT_EQ(first.remote("--stop").exitCode, 0);
    EXPECT_EQ(ToneAnalysis::summarise(secondSink.samples(), 0, secondSink.frames(), 750).loudBlocks,
              0)
        << "the second window played";
}
