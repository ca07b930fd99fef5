#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include "AudioTestSupport.h"
#include "TestEnvironment.h"
#include "audio/AudioBackendFactory.h"
#include "audio/PortAudioBackend.h"
#include "audio/WaveOut.h"

namespace {

// A null sink of our own on the private sound server, so nothing else that plays there
// gets into the recording; PULSE_SINK makes it this process's default sink.
class PrivateSink
{
public:
    PrivateSink()
    {
        static int count = 0;
        m_name = QStringLiteral("pald_audio_test_%1_%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(++count);
        QProcess pactl;
        pactl.start("pactl",
                    {"load-module", "module-null-sink", "sink_name=" + m_name, "format=s16le",
                     "rate=44100", "channels=2", "norewinds=1"});
        if (pactl.waitForFinished(10000) && pactl.exitCode() == 0)
            m_module = QString::fromLocal8Bit(pactl.readAllStandardOutput()).trimmed();
        qputenv("PULSE_SINK", m_name.toLocal8Bit());
    }

    ~PrivateSink()
    {
        stopRecording();
        if (!m_module.isEmpty())
            QProcess::execute("pactl", {"unload-module", m_module});
        qunsetenv("PULSE_SINK");
    }

    bool isValid() const { return !m_module.isEmpty(); }

    /// Starts recording the sink's monitor; true once the recorder delivers data.
    bool startRecording()
    {
        m_file = QDir(testRootFolder()).filePath(m_name + ".raw");
        m_recorder.start("parecord",
                         {"--device=" + m_name + ".monitor", "--raw", "--format=s16le",
                          "--rate=44100", "--channels=2", "--latency-msec=50", m_file});
        if (!m_recorder.waitForStarted(5000))
            return false;
        QElapsedTimer wait;
        wait.start();
        while (QFileInfo(m_file).size() == 0 && wait.elapsed() < 5000)
            QThread::msleep(10);
        return QFileInfo(m_file).size() > 0;
    }

    /// Stops the recorder (it flushes on SIGINT) and returns what it heard.
    std::vector<std::int16_t> stopRecording()
    {
        std::vector<std::int16_t> samples;
        if (m_recorder.state() == QProcess::NotRunning)
            return samples;
        ::kill(static_cast<pid_t>(m_recorder.processId()), SIGINT);
        if (!m_recorder.waitForFinished(5000))
            m_recorder.kill();
        QFile file(m_file);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            samples.resize(bytes.size() / 2);
            std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        }
        return samples;
    }

private:
    QString m_name;
    QString m_module;
    QString m_file;
    QProcess m_recorder;
};

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class PortAudioBackendTest : public testing::TestWithParam<CompletionMode>
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
        sink = std::make_unique<PrivateSink>();
        ASSERT_TRUE(sink->isValid()) << "pactl could not load a null sink";
        QString error;
        backend = PortAudioBackend::create(&error);
        ASSERT_TRUE(backend) << error.toStdString();
        ASSERT_TRUE(sink->startRecording()) << "parecord did not start";
    }

    std::unique_ptr<PrivateSink> sink;
    std::unique_ptr<PortAudioBackend> backend;
};

constexpr int kTones = 8;
constexpr int kToneFrames = 8820; // 200 ms
constexpr double kAmplitude = 8000;

double toneHz(int i)
{
    return 500 + 150 * i;
}

// The trainer's chain on the real stream: distinct tones, two buffers in flight, each
// returned buffer queueing the next. Every buffer comes back in order at about real-time
// pace, and the recording of the sink holds the tones in the order queued.
TEST_P(PortAudioBackendTest, TonesPlayInOrderAtRealTimePace)
{
    TestBuffer ring[4];
    int next = 0;
    int queued = 0;
    std::vector<std::uintptr_t> order;
    std::vector<qint64> atMs;
    QElapsedTimer clock;
    QEventLoop loop;
    WaveOut out(*backend);
    auto queueNext = [&] {
        if (queued == kTones)
            return;
        TestBuffer &b = ring[next];
        next = (next + 1) % 4;
        out.unprepare(&b.header);
        b.resize(kToneFrames);
        b.tone(toneHz(queued), kAmplitude);
        b.header.user = static_cast<std::uintptr_t>(queued++);
        out.prepare(&b.header);
        ASSERT_EQ(out.write(&b.header), WaveResult::Ok);
    };
    ASSERT_EQ(out.open(WaveFormat::pcm(), GetParam(),
                       [&](WaveHeader *h) {
                           if (h) {
                               order.push_back(h->user);
                               atMs.push_back(clock.elapsed());
                           }
                           if (order.size() == kTones)
                               loop.quit();
                           QTimer::singleShot(0, &loop, queueNext);
                       }),
              WaveResult::Ok);
    clock.start();
    out.notifyEmpty();
    out.notifyEmpty();
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_EQ(order.size(), static_cast<std::size_t>(kTones));
    for (int i = 0; i < kTones; ++i) {
        EXPECT_EQ(order[i], static_cast<std::uintptr_t>(i));
        // A device takes some audio ahead of playing it, but never seconds of it.
        EXPECT_GE(atMs[i], (i + 1) * 200 - 1000) << "buffer " << i;
    }
    EXPECT_LT(atMs.back(), kTones * 200 + 5000);

    waitMs(700 + static_cast<int>(backend->outputLatency() * 1000));
    const std::vector<std::int16_t> heard = sink->stopRecording();
    std::size_t onset = 0;
    while (onset < heard.size() / 2 && std::abs(heard[2 * onset]) < 2000)
        ++onset;
    ASSERT_LT(onset + kTones * kToneFrames, heard.size() / 2) << "the recording lacks the tones";
    for (int i = 0; i < kTones; ++i) {
        const std::size_t from = onset + i * kToneFrames + 1000;
        const std::size_t count = kToneFrames - 2000;
        int loudest = -1;
        double best = 0;
        for (int k = 0; k < kTones; ++k) {
            const double p = tonePower(heard, from, count, toneHz(k));
            if (p > best) {
                best = p;
                loudest = k;
            }
        }
        EXPECT_EQ(loudest, i) << "segment " << i;
        EXPECT_GT(best, 0.5 * kAmplitude * kAmplitude) << "segment " << i;
    }
    // After the last tone the stream plays silence.
    const std::size_t after = onset + kTones * kToneFrames + 2000;
    for (std::size_t f = after; f < heard.size() / 2; ++f)
        ASSERT_LT(std::abs(heard[2 * f]), 100) << "frame " << f - after << " after the tones";
}

// Two voices at once are mixed into the one stream: both tones are heard together.
TEST_P(PortAudioBackendTest, TwoVoicesAreMixed)
{
    TestBuffer a(17640), b(17640);
    WaveOut low(*backend), high(*backend);
    int back = 0;
    QEventLoop loop;
    auto onDone = [&](WaveHeader *) {
        if (++back == 2)
            loop.quit();
    };
    ASSERT_EQ(low.open(WaveFormat::pcm(), GetParam(), onDone), WaveResult::Ok);
    ASSERT_EQ(high.open(WaveFormat::pcm(), GetParam(), onDone), WaveResult::Ok);
    a.tone(600, 6000);
    b.tone(1300, 6000);
    low.prepare(&a.header);
    high.prepare(&b.header);
    low.write(&a.header);
    high.write(&b.header);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(back, 2);
    waitMs(700 + static_cast<int>(backend->outputLatency() * 1000));
    const std::vector<std::int16_t> heard = sink->stopRecording();
    std::size_t onset = 0;
    while (onset < heard.size() / 2 && std::abs(heard[2 * onset]) < 1000)
        ++onset;
    ASSERT_LT(onset + 17640, heard.size() / 2);
    const double p600 = tonePower(heard, onset + 2000, 13000, 600);
    const double p1300 = tonePower(heard, onset + 2000, 13000, 1300);
    EXPECT_GT(p600, 0.5 * 6000 * 6000);
    EXPECT_GT(p1300, 0.5 * 6000 * 6000);
}

// Reset on the real stream hands back what is queued at once, in order.
TEST_P(PortAudioBackendTest, ResetReturnsQueuedBuffers)
{
    std::vector<std::uintptr_t> got;
    WaveOut out(*backend);
    ASSERT_EQ(
        out.open(WaveFormat::pcm(), GetParam(), [&](WaveHeader *h) { got.push_back(h->user); }),
        WaveResult::Ok);
    TestBuffer buffers[3];
    for (int i = 0; i < 3; ++i) {
        buffers[i].resize(44100);
        buffers[i].header.user = static_cast<std::uintptr_t>(i);
        out.prepare(&buffers[i].header);
        out.write(&buffers[i].header);
    }
    waitMs(100);
    EXPECT_TRUE(got.empty());
    QElapsedTimer clock;
    clock.start();
    out.reset();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(got, (std::vector<std::uintptr_t>{0, 1, 2}));
    EXPECT_EQ(out.queuedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, PortAudioBackendTest,
                         testing::Values(CompletionMode::WindowMessages, CompletionMode::Callback),
                         [](const testing::TestParamInfo<CompletionMode> &info) {
                             return info.param == CompletionMode::Callback ? "Callback"
                                                                           : "WindowMessages";
                         });

} // namespace
