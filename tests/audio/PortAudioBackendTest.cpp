#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "AudioTestSupport.h"
#include "PortAudioTestSupport.h"
#include "SoundServerSink.h"
#include "TestEnvironment.h"
#include "audio/AudioBackendFactory.h"
#include "audio/PortAudioBackend.h"
#include "audio/WaveOut.h"

#include <portaudio.h>

namespace {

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
        sink = std::make_unique<SoundServerSink>(testRootFolder());
        ASSERT_TRUE(sink->isValid()) << "pactl could not load a null sink";
        // This process plays into the sink alone.
        qputenv("PULSE_SINK", sink->name().toLocal8Bit());
        QString error;
        backend = createTestBackend(&error);
        ASSERT_TRUE(backend) << error.toStdString();
        ASSERT_TRUE(sink->startRecording()) << "parecord did not start";
    }

    void TearDown() override
    {
        backend.reset();
        sink.reset();
        qunsetenv("PULSE_SINK");
    }

    std::unique_ptr<SoundServerSink> sink;
    std::unique_ptr<PortAudioBackend> backend;
};

constexpr int kTones = 8;
constexpr int kToneFrames = 8820; // 200 ms
constexpr double kAmplitude = 8000;

double toneHz(int i)
{
    return 500 + 150 * i;
}

// Which of the tones sounds in each 10 ms of heard from onset on: its index, or -1 for
// silence. Runs of the same tone are merged, so a dropout inside a tone (a busy machine
// may starve any stream) shows up as silence, never as a tone out of order.
struct HeardTones
{
    std::vector<int> order; // the tones in the order heard
    std::vector<int> windows; // per tone, the 10 ms windows it was heard in
};

HeardTones heardTones(const std::vector<std::int16_t> &heard, std::size_t onset)
{
    constexpr std::size_t kWindow = 441;
    HeardTones result;
    result.windows.assign(kTones, 0);
    int previous = -1;
    for (std::size_t from = onset; from + kWindow <= heard.size() / 2; from += kWindow) {
        int loudest = -1;
        double best = 0.25 * kAmplitude * kAmplitude;
        for (int k = 0; k < kTones; ++k) {
            const double p = tonePower(heard, from, kWindow, toneHz(k));
            if (p > best) {
                best = p;
                loudest = k;
            }
        }
        if (loudest < 0)
            continue;
        ++result.windows[loudest];
        if (loudest != previous)
            result.order.push_back(loudest);
        previous = loudest;
    }
    return result;
}

// The trainer's chain on the real stream: distinct tones, two buffers in flight, each
// returned buffer queueing the next. Every buffer comes back in order, never ahead of
// real time, and the recording of the sink holds each tone whole in the order queued.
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
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();

    ASSERT_EQ(order.size(), static_cast<std::size_t>(kTones));
    for (int i = 0; i < kTones; ++i) {
        EXPECT_EQ(order[i], static_cast<std::uintptr_t>(i));
        // A device takes some audio ahead of playing it, but never seconds of it.
        EXPECT_GE(atMs[i], (i + 1) * 200 - 1000) << "buffer " << i;
    }

    waitMs(700 + static_cast<int>(backend->outputLatency() * 1000));
    const std::vector<std::int16_t> heard = sink->stopRecording();
    std::size_t onset = 0;
    while (onset < heard.size() / 2 && std::abs(heard[2 * onset]) < 2000)
        ++onset;
    ASSERT_LT(onset + kTones * kToneFrames, heard.size() / 2) << "the recording lacks the tones";
    const HeardTones tones = heardTones(heard, onset);
    EXPECT_EQ(tones.order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}))
        << "underflows: " << backend->underflowCount();
    // 200 ms each: 20 windows, one of them maybe shared with the neighbour.
    for (int i = 0; i < kTones; ++i) {
        EXPECT_GE(tones.windows[i], 18) << "tone " << i;
        EXPECT_LE(tones.windows[i], 21) << "tone " << i;
    }
    // After the last tone the stream plays silence.
    std::size_t last = onset;
    for (std::size_t f = onset; f < heard.size() / 2; ++f) {
        if (std::abs(heard[2 * f]) >= 2000)
            last = f;
    }
    for (std::size_t f = last + 1000; f < heard.size() / 2; ++f)
        ASSERT_LT(std::abs(heard[2 * f]), 100) << "frame " << f - last << " after the tones";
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
    QElapsedTimer clock;
    clock.start();
    waitMs(100);
    const bool backBeforeReset = !got.empty();
    out.reset();
    const qint64 elapsed = clock.elapsed();
    // Three seconds were queued: when the test was held up so long that they could have
    // played, nothing can be said about the reset.
    if (elapsed < 3000) {
        EXPECT_FALSE(backBeforeReset);
    }
    EXPECT_EQ(got, (std::vector<std::uintptr_t>{0, 1, 2}));
    EXPECT_EQ(out.queuedCount(), 0);
}

// With nothing queued the stream stops, so an idle window costs no processor time; the
// next buffer starts it again and plays whole, and a reset of the stopped stream leaves it
// stopped.
TEST_P(PortAudioBackendTest, IdleStreamStopsAndTheNextBufferStartsIt)
{
    WaveOut out(*backend);
    std::vector<std::uintptr_t> got;
    QEventLoop loop;
    ASSERT_EQ(out.open(WaveFormat::pcm(), GetParam(),
                       [&](WaveHeader *h) {
                           got.push_back(h ? h->user : 99);
                           loop.quit();
                       }),
              WaveResult::Ok);
    QElapsedTimer idle;
    idle.start();
    while (backend->isRunning() && idle.elapsed() < 60000)
        waitMs(50);
    ASSERT_FALSE(backend->isRunning()) << "the stream never stopped";

    TestBuffer b(kToneFrames);
    b.tone(toneHz(2), kAmplitude);
    b.header.user = 1;
    out.prepare(&b.header);
    ASSERT_EQ(out.write(&b.header), WaveResult::Ok);
    EXPECT_TRUE(backend->isRunning());
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(got, (std::vector<std::uintptr_t>{1}));

    waitMs(700 + static_cast<int>(backend->outputLatency() * 1000));
    const std::vector<std::int16_t> heard = sink->stopRecording();
    std::size_t onset = 0;
    while (onset < heard.size() / 2 && std::abs(heard[2 * onset]) < 2000)
        ++onset;
    ASSERT_LT(onset + kToneFrames, heard.size() / 2) << "the tone was not heard";
    const HeardTones tones = heardTones(heard, onset);
    EXPECT_EQ(tones.order, (std::vector<int>{2}));
    EXPECT_GE(tones.windows[2], 19);

    while (backend->isRunning() && idle.elapsed() < 120000)
        waitMs(50);
    ASSERT_FALSE(backend->isRunning());
    out.reset();
    EXPECT_EQ(got, (std::vector<std::uintptr_t>{1}));
    EXPECT_FALSE(backend->isRunning());
}

// When the whole program is held up longer than the device's buffer lasts (as on a machine
// far too busy), the device runs dry; the count goes up and its listener hears of it on the
// main thread.
TEST_P(PortAudioBackendTest, DeviceRunningDryIsCounted)
{
    std::vector<std::uint64_t> heard;
    backend->setUnderflowListener([&](std::uint64_t count) { heard.push_back(count); });
    WaveOut out(*backend);
    ASSERT_EQ(out.open(WaveFormat::pcm(), GetParam(), [](WaveHeader *) {}), WaveResult::Ok);
    TestBuffer b(30 * 44100);
    b.tone(600, 4000);
    out.prepare(&b.header);
    ASSERT_EQ(out.write(&b.header), WaveResult::Ok);
    waitMs(500);
    const std::uint64_t before = backend->underflowCount();
    // Held for several times the device's buffer; a server that was itself held up may not
    // have drained it, so the hold is tried again then.
    const int heldMs = std::max(800, static_cast<int>(backend->outputLatency() * 6000));
    std::unique_ptr<QProcess> hold;
    for (int attempt = 0; attempt < 3 && backend->underflowCount() == before; ++attempt) {
        hold = holdThisProcessFor(heldMs);
        ASSERT_NE(hold, nullptr);
        QElapsedTimer wait;
        wait.start();
        while (backend->underflowCount() == before && wait.elapsed() < 5000)
            waitMs(20);
    }
    EXPECT_GT(backend->underflowCount(), before);
    waitMs(100);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), backend->underflowCount());
    out.reset();
    backend->setUnderflowListener({});
}

// Plays a short buffer on backend and waits until it is back.
void playShortBuffer(PortAudioBackend &backend, int ms)
{
    TestBuffer b(ms * 44100 / 1000);
    b.tone(700, 3000);
    bool back = false;
    QEventLoop loop;
    WaveOut out(backend);
    ASSERT_EQ(out.open(WaveFormat::pcm(), CompletionMode::Callback,
                       [&](WaveHeader *) {
                           back = true;
                           loop.quit();
                       }),
              WaveResult::Ok);
    out.prepare(&b.header);
    ASSERT_EQ(out.write(&b.header), WaveResult::Ok);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!back)
        loop.exec();
    EXPECT_TRUE(back);
}

// Run only as a child of StreamsWithNothingCutCountNothing: a second trainer on the same
// server, opening its stream, playing a little and closing it again.
TEST(PortAudioUnderflowChild, DISABLED_SecondClient)
{
    for (int round = 0; round < 3; ++round) {
        QString error;
        auto backend = createTestBackend(&error);
        ASSERT_TRUE(backend) << error.toStdString();
        playShortBuffer(*backend, 300);
        waitMs(200);
    }
}

// The count of the device running dry counts only queued sound that was cut: a stream left
// idle for a while (even one that runs dry), a stream opened again after it stopped, and a
// second client coming and going on the same server cut nothing, so the count stays 0.
TEST(PortAudioUnderflowTest, StreamsWithNothingCutCountNothing)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
    QString error;
    auto backend = createTestBackend(&error);
    ASSERT_TRUE(backend) << error.toStdString();
    std::vector<std::uint64_t> heard;
    backend->setUnderflowListener([&](std::uint64_t count) { heard.push_back(count); });

    // Idle with the stream open, and this process held up for several times what the device
    // holds: the device runs dry, but with nothing queued nothing is cut.
    playShortBuffer(*backend, 100);
    ASSERT_TRUE(backend->isRunning());
    const int heldMs = std::max(800, static_cast<int>(backend->outputLatency() * 6000));
    const auto hold = holdThisProcessFor(heldMs);
    ASSERT_NE(hold, nullptr);
    waitMs(heldMs + 700);
    EXPECT_EQ(backend->underflowCount(), 0u);

    // Idle, while a second client comes and goes.
    QProcess second;
    second.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=PortAudioUnderflowChild.DISABLED_SecondClient",
                  "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(second.waitForStarted(20000));
    QElapsedTimer idle;
    idle.start();
    while (second.state() != QProcess::NotRunning && idle.elapsed() < 60000)
        waitMs(50);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();

    // Stopped when idle and opened again by the next buffer, twice.
    for (int round = 0; round < 2; ++round) {
        while (backend->isRunning() && idle.elapsed() < 120000)
            waitMs(50);
        ASSERT_FALSE(backend->isRunning()) << "the stream never stopped";
        playShortBuffer(*backend, 100);
    }
    waitMs(1000);
    EXPECT_EQ(backend->underflowCount(), 0u);
    EXPECT_TRUE(heard.empty());
    backend->setUnderflowListener({});
}

// The streams of this process that play into the sink named name, as the server counts them.
int streamsInto(const QString &name)
{
    QProcess sinks;
    sinks.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
    sinks.waitForFinished(30000);
    QString index;
    for (const QString &line : QString::fromLocal8Bit(sinks.readAllStandardOutput()).split('\n')) {
        const QStringList fields = line.split('\t');
        if (fields.size() > 1 && fields[1] == name)
            index = fields[0];
    }
    QProcess inputs;
    inputs.start(QStringLiteral("pactl"),
                 {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    inputs.waitForFinished(30000);
    int count = 0;
    for (const QString &line : QString::fromLocal8Bit(inputs.readAllStandardOutput()).split('\n')) {
        const QStringList fields = line.split('\t');
        if (!index.isEmpty() && fields.size() > 1 && fields[1] == index)
            ++count;
    }
    return count;
}

// Another stream of the program (the sidetone) keeps PortAudio started, so the rescan of a
// device switch does not close the streams for it: a stream still opening when the switch
// came must be closed all the same, not left playing on a link that has been freed.
TEST_P(PortAudioBackendTest, ADeviceSwitchClosesAStreamStillOpeningBesideAnotherStream)
{
    ASSERT_EQ(Pa_Initialize(), paNoError);
    {
        WaveOut out(*backend);
        ASSERT_EQ(out.open(WaveFormat::pcm(), GetParam(), [](WaveHeader *) {}), WaveResult::Ok);
        QElapsedTimer idle;
        idle.start();
        while (backend->isRunning() && idle.elapsed() < 60000)
            waitMs(50);
        TestBuffer b(kToneFrames);
        b.tone(toneHz(1), kAmplitude);
        out.prepare(&b.header);
        ASSERT_EQ(out.write(&b.header), WaveResult::Ok);
        QString notice;
        QString error;
        ASSERT_TRUE(backend->switchDevice(QString(), &notice, &error)) << error.toStdString();
        out.reset();
        backend.reset();
    }
    QElapsedTimer closing;
    closing.start();
    int left = streamsInto(sink->name());
    while (left > 0 && closing.elapsed() < 10000) {
        waitMs(100);
        left = streamsInto(sink->name());
    }
    EXPECT_EQ(left, 0) << "a stream of the closed back end still plays";
    Pa_Terminate();
}

INSTANTIATE_TEST_SUITE_P(Modes, PortAudioBackendTest,
                         testing::Values(CompletionMode::WindowMessages, CompletionMode::Callback),
                         [](const testing::TestParamInfo<CompletionMode> &info) {
                             return info.param == CompletionMode::Callback ? "Callback"
                                                                           : "WindowMessages";
                         });

} // namespace
