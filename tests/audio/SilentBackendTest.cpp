#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "AudioTestSupport.h"
#include "audio/SilentBackend.h"
#include "audio/WaveOut.h"

namespace {

struct Returned
{
    std::uintptr_t index;
    qint64 atMs;
};

// Runs the trainer's chain on a silent back end: count buffers of lengthsMs, two in flight,
// and records when each came back.
std::vector<Returned> playChain(CompletionMode mode, const std::vector<int> &lengthsMs)
{
    SilentBackend backend;
    TestBuffer ring[4];
    int next = 0;
    std::size_t queued = 0;
    std::vector<Returned> got;
    QElapsedTimer clock;
    QEventLoop loop;
    WaveOut out(backend);
    auto queueNext = [&] {
        if (queued == lengthsMs.size())
            return;
        TestBuffer &b = ring[next];
        next = (next + 1) % 4;
        out.unprepare(&b.header);
        b.resize(lengthsMs[queued] * Pcm::kFramesPerSecond / 1000);
        b.header.user = queued++;
        out.prepare(&b.header);
        out.write(&b.header);
    };
    out.open(WaveFormat::pcm(), mode, [&](WaveHeader *h) {
        if (h)
            got.push_back({h->user, clock.elapsed()});
        if (got.size() == lengthsMs.size())
            loop.quit();
        queueNext();
    });
    clock.start();
    out.notifyEmpty();
    out.notifyEmpty();
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return got;
}

// Buffers come back in order and never before they would have played out; overall the pace
// is real time. The upper bound is loose so a busy machine cannot fail it.
TEST(SilentBackendTest, BuffersReturnInOrderAtRealTimePace)
{
    const std::vector<int> lengths = {120, 40, 200, 80, 0, 160};
    for (CompletionMode mode : {CompletionMode::WindowMessages, CompletionMode::Callback}) {
        const auto got = playChain(mode, lengths);
        ASSERT_EQ(got.size(), lengths.size());
        qint64 end = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            end += lengths[i];
            EXPECT_EQ(got[i].index, i);
            EXPECT_GE(got[i].atMs, end - 2) << "buffer " << i << " came back early";
        }
        EXPECT_LT(got.back().atMs, end + 5000);
    }
}

// Reset gives back what is queued at once; a closed voice reports nothing more.
TEST(SilentBackendTest, ResetReturnsQueuedBuffers)
{
    SilentBackend backend;
    std::vector<std::uintptr_t> got;
    WaveOut out(backend);
    out.open(WaveFormat::pcm(), CompletionMode::WindowMessages,
             [&](WaveHeader *h) { got.push_back(h->user); });
    TestBuffer a(44100), b(44100);
    a.header.user = 1;
    b.header.user = 2;
    out.prepare(&a.header);
    out.prepare(&b.header);
    out.write(&a.header);
    out.write(&b.header);
    QElapsedTimer clock;
    clock.start();
    out.reset();
    // Two seconds were queued: the reset handed them back without waiting for them to play.
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(got, (std::vector<std::uintptr_t>{1, 2}));
    EXPECT_TRUE(a.header.done && b.header.done);
    out.write(&a.header);
    out.close();
    QEventLoop loop;
    QTimer::singleShot(1200, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(got.size(), 2u);
}

// The real clock's timer ticks about every 50 ms, and the time of day is today's.
TEST(SilentBackendTest, RealClockTicks)
{
    SilentBackend backend;
    Clock &clock = backend.clock();
    int ticks = 0;
    QEventLoop loop;
    auto timer = clock.createTimer(Clock::kSessionTickMs, [&] {
        if (++ticks == 10)
            loop.quit();
    });
    const std::int64_t start = clock.elapsedMs();
    timer->start();
    EXPECT_TRUE(timer->isActive());
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ticks, 10);
    EXPECT_GE(clock.elapsedMs() - start, 450);
    EXPECT_GE(clock.timeOfDaySeconds(), 0.0);
    EXPECT_LT(clock.timeOfDaySeconds(), 86400.0);
}

} // namespace
