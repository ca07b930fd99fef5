#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include "AudioTestSupport.h"
#include "audio/VirtualBackend.h"
#include "audio/WaveOut.h"

namespace {

struct Event
{
    std::string what;
    std::int64_t frame;
    friend bool operator==(const Event &, const Event &) = default;
};

std::ostream &operator<<(std::ostream &os, const Event &e)
{
    return os << e.what << "@" << e.frame;
}

std::string modeName(const testing::TestParamInfo<CompletionMode> &info)
{
    return info.param == CompletionMode::Callback ? "Callback" : "WindowMessages";
}

class VirtualBackendModes : public testing::TestWithParam<CompletionMode>
{
protected:
    VirtualBackend backend;
};

// All buffers queued at once come back in write order, each exactly at the frame where its
// last frame was played.
TEST_P(VirtualBackendModes, QueuedBuffersReturnInOrderAtTheirEnds)
{
    const int lengths[] = {1000, 1, 2205, 0, 44100};
    std::vector<std::unique_ptr<TestBuffer>> buffers;
    std::vector<Event> got;
    WaveOut out(backend);
    ASSERT_EQ(out.open(WaveFormat::pcm(), GetParam(),
                       [&](WaveHeader *h) {
                           got.push_back({std::to_string(h->user), backend.now()});
                           EXPECT_TRUE(h->done);
                           EXPECT_FALSE(h->inQueue);
                       }),
              WaveResult::Ok);
    std::vector<Event> expected;
    std::int64_t end = 0;
    for (int i = 0; i < 5; ++i) {
        buffers.push_back(std::make_unique<TestBuffer>(lengths[i]));
        WaveHeader &h = buffers.back()->header;
        h.user = static_cast<std::uintptr_t>(i);
        ASSERT_EQ(out.prepare(&h), WaveResult::Ok);
        ASSERT_EQ(out.write(&h), WaveResult::Ok);
        end += lengths[i];
        expected.push_back({std::to_string(i), end});
    }
    EXPECT_FALSE(backend.runUntil([] { return false; }));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(out.queuedCount(), 0);
}

// The trainer's chain: two buffers in flight, and every returned buffer makes the handler
// queue the next one through a posted request. The chain has no gaps: buffer k ends at
// the sum of the first k lengths.
TEST_P(VirtualBackendModes, ChainedRequestsPlayWithoutGaps)
{
    constexpr int kCount = 12;
    TestBuffer ring[4];
    int next = 0;
    int queued = 0;
    std::vector<std::int64_t> ends;
    WaveOut out(backend);
    auto queueNext = [&] {
        if (queued == kCount)
            return;
        TestBuffer &b = ring[next];
        next = (next + 1) % 4;
        ASSERT_EQ(out.unprepare(&b.header), WaveResult::Ok);
        b.resize(1000 + 37 * queued);
        b.fill(static_cast<std::int16_t>(queued + 1));
        ASSERT_EQ(out.prepare(&b.header), WaveResult::Ok);
        ASSERT_EQ(out.write(&b.header), WaveResult::Ok);
        ++queued;
    };
    // Like the trainer's next-character request: the notice only posts a request.
    ASSERT_EQ(out.open(WaveFormat::pcm(), GetParam(),
                       [&](WaveHeader *h) {
                           if (h)
                               ends.push_back(backend.now());
                           QTimer::singleShot(0, &out, queueNext);
                       }),
              WaveResult::Ok);
    std::vector<std::int16_t> mix;
    backend.setMixSink(
        [&](const std::int16_t *s, int frames) { mix.insert(mix.end(), s, s + 2 * frames); });
    out.notifyEmpty();
    out.notifyEmpty();
    backend.runUntil([&] { return static_cast<int>(ends.size()) == kCount; });
    ASSERT_EQ(ends.size(), static_cast<std::size_t>(kCount));
    std::int64_t end = 0;
    for (int k = 0; k < kCount; ++k) {
        end += 1000 + 37 * k;
        EXPECT_EQ(ends[k], end) << "buffer " << k;
    }
    // Every frame played belongs to a buffer: no silence between them.
    ASSERT_EQ(mix.size(), static_cast<std::size_t>(2 * end));
    for (std::size_t i = 0; i < mix.size(); ++i)
        ASSERT_NE(mix[i], 0) << "silent frame " << i / 2;
}

// Ticks of the 50 ms timer (2205 frames) and buffer ends come in time order; on a tie the
// buffer comes first.
TEST_P(VirtualBackendModes, TicksInterleaveWithBufferEnds)
{
    const int lengths[] = {3000, 1410, 1000, 3000, 2000}; // ends 3000, 4410, 5410, 8410, 10410
    std::vector<std::unique_ptr<TestBuffer>> buffers;
    std::vector<Event> got;
    WaveOut out(backend);
    ASSERT_EQ(out.open(WaveFormat::pcm(), GetParam(),
                       [&](WaveHeader *) {
                           got.push_back({"buffer", backend.now()});
                       }),
              WaveResult::Ok);
    auto timer = backend.clock().createTimer(Clock::kSessionTickMs, [&] {
        got.push_back({"tick", backend.now()});
    });
    timer->start();
    for (int len : lengths) {
        buffers.push_back(std::make_unique<TestBuffer>(len));
        out.prepare(&buffers.back()->header);
        out.write(&buffers.back()->header);
    }
    backend.runFor(11025);
    const std::vector<Event> expected = {
        {"tick", 2205}, {"buffer", 3000}, {"buffer", 4410}, {"tick", 4410},    {"buffer", 5410},
        {"tick", 6615}, {"buffer", 8410}, {"tick", 8820},   {"buffer", 10410}, {"tick", 11025},
    };
    EXPECT_EQ(got, expected);
    EXPECT_EQ(backend.now(), 11025);
    EXPECT_EQ(backend.clock().elapsedMs(), 250);
}

// Reset hands back every queued buffer, in order, before it returns, and the voice falls
// silent at once.
TEST_P(VirtualBackendModes, ResetReturnsQueuedBuffers)
{
    TestBuffer buffers[4];
    std::vector<std::uintptr_t> got;
    WaveOut out(backend);
    ASSERT_EQ(
        out.open(WaveFormat::pcm(), GetParam(), [&](WaveHeader *h) { got.push_back(h->user); }),
        WaveResult::Ok);
    for (int i = 0; i < 4; ++i) {
        buffers[i].resize(1000);
        buffers[i].fill(500);
        buffers[i].header.user = static_cast<std::uintptr_t>(i);
        out.prepare(&buffers[i].header);
        out.write(&buffers[i].header);
    }
    std::vector<std::int16_t> mix;
    backend.setMixSink(
        [&](const std::int16_t *s, int frames) { mix.insert(mix.end(), s, s + 2 * frames); });
    backend.runUntil([&] { return !got.empty(); });
    backend.runFor(300);
    ASSERT_EQ(got, (std::vector<std::uintptr_t>{0}));
    ASSERT_EQ(out.reset(), WaveResult::Ok);
    EXPECT_EQ(got, (std::vector<std::uintptr_t>{0, 1, 2, 3}));
    for (const TestBuffer &b : buffers) {
        EXPECT_TRUE(b.header.done);
        EXPECT_FALSE(b.header.inQueue);
    }
    EXPECT_EQ(out.unprepare(&buffers[1].header), WaveResult::Ok);
    EXPECT_EQ(out.queuedCount(), 0);
    const std::size_t before = mix.size();
    backend.runFor(500);
    EXPECT_EQ(backend.now(), 1800);
    for (std::size_t i = before; i < mix.size(); ++i)
        ASSERT_EQ(mix[i], 0);
    EXPECT_EQ(got.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Modes, VirtualBackendModes,
                         testing::Values(CompletionMode::WindowMessages, CompletionMode::Callback),
                         modeName);

// Two voices sum frame by frame, clamped to 16 bits (or, when asked, to the synthesis range
// of the standard sound, where a voice alone is held to it too); where one voice has run dry
// only the other is heard, and with none the output is silence.
TEST(VirtualBackendTest, VoicesMixBySumAndClamp)
{
    struct Case
    {
        std::int16_t a, b;
        bool synthesisRange;
        std::int16_t expected;
    };
    const Case cases[] = {
        {1000, -300, false, 700},
        {20000, 20000, false, 32767},
        {-20000, -20000, false, -32768},
        {32767, -32768, false, -1},
        {0, 0, false, 0},
        {1000, -300, true, 700},
        {20000, 20000, true, 32000},
        {-20000, -20000, true, -32000},
        {32767, -32768, true, -1},
        {-32768, 0, true, -32000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.a << " + " << c.b << " in the synthesis range " << c.synthesisRange);
        const int lo = c.synthesisRange ? -32000 : -32768;
        const int hi = c.synthesisRange ? 32000 : 32767;
        VirtualBackend backend;
        backend.setMixInSynthesisRange(c.synthesisRange);
        WaveOut first(backend), second(backend);
        ASSERT_EQ(first.open(WaveFormat::pcm(), CompletionMode::Callback, {}), WaveResult::Ok);
        ASSERT_EQ(second.open(WaveFormat::pcm(), CompletionMode::Callback, {}), WaveResult::Ok);
        TestBuffer a(300), b(200);
        a.fill(c.a);
        b.fill(c.b);
        b.samples[1] = 7; // the right channel is mixed on its own
        first.prepare(&a.header);
        second.prepare(&b.header);
        first.write(&a.header);
        second.write(&b.header);
        std::vector<std::int16_t> mix;
        backend.setMixSink(
            [&](const std::int16_t *s, int frames) { mix.insert(mix.end(), s, s + 2 * frames); });
        backend.runFor(400);
        ASSERT_EQ(mix.size(), 800u);
        EXPECT_EQ(mix[0], c.expected);
        EXPECT_EQ(mix[1], std::clamp(c.a + 7, lo, hi));
        EXPECT_EQ(mix[2 * 199], c.expected);
        EXPECT_EQ(mix[2 * 200], std::clamp<int>(c.a, lo, hi));
        EXPECT_EQ(mix[2 * 299 + 1], std::clamp<int>(c.a, lo, hi));
        EXPECT_EQ(mix[2 * 300], 0);
        EXPECT_EQ(mix[2 * 399 + 1], 0);
    }
}

// Three voices, as a session with the interfering stations plays them: every frame is the
// sum of the voices still playing there, whichever of them runs dry first, within a chunk of
// the mix or across one, and with a voice that was never written.
TEST(VirtualBackendTest, EveryFrameSumsTheVoicesStillPlaying)
{
    struct Case
    {
        int frames[3]; // of each voice's buffer, in the order the voices were opened; 0: none
    };
    const Case cases[] = {
        {{300, 900, 1400}}, {{1400, 300, 900}}, {{0, 700, 1300}},
        {{1100, 0, 200}},   {{500, 500, 500}},  {{1024, 1030, 10}},
    };
    const std::int16_t values[3] = {1000, -300, 20};
    constexpr int kRun = 1500; // past the first chunk of the mix
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.frames[0] << " " << c.frames[1] << " " << c.frames[2] << " frames");
        VirtualBackend backend;
        WaveOut voices[3] = {WaveOut(backend), WaveOut(backend), WaveOut(backend)};
        TestBuffer buffers[3];
        for (int v = 0; v < 3; ++v) {
            ASSERT_EQ(voices[v].open(WaveFormat::pcm(), CompletionMode::Callback, {}),
                      WaveResult::Ok);
            buffers[v].resize(c.frames[v]);
            buffers[v].fill(values[v]);
        }
        for (int v = 0; v < 3; ++v) {
            if (c.frames[v] == 0)
                continue;
            voices[v].prepare(&buffers[v].header);
            voices[v].write(&buffers[v].header);
        }
        std::vector<std::int16_t> mix;
        backend.setMixSink(
            [&](const std::int16_t *s, int frames) { mix.insert(mix.end(), s, s + 2 * frames); });
        backend.runFor(kRun);
        ASSERT_EQ(mix.size(), 2u * kRun);
        for (int f = 0; f < kRun; ++f) {
            int want = 0;
            for (int v = 0; v < 3; ++v)
                want += f < c.frames[v] ? values[v] : 0;
            ASSERT_EQ(mix[2 * static_cast<std::size_t>(f)], want) << "frame " << f;
            ASSERT_EQ(mix[2 * static_cast<std::size_t>(f) + 1], want) << "frame " << f;
        }
    }
}

// A voice that runs dry plays silence, and a buffer written later starts where time is
// then, not where the last one ended.
TEST(VirtualBackendTest, DryVoicePlaysSilenceUntilTheNextWrite)
{
    VirtualBackend backend;
    std::vector<std::int64_t> ends;
    WaveOut out(backend);
    out.open(WaveFormat::pcm(), CompletionMode::WindowMessages,
             [&](WaveHeader *) { ends.push_back(backend.now()); });
    TestBuffer a(1000), b(500);
    a.fill(1234);
    b.fill(-99);
    out.prepare(&a.header);
    out.prepare(&b.header);
    std::vector<std::int16_t> mix;
    backend.setMixSink(
        [&](const std::int16_t *s, int frames) { mix.insert(mix.end(), s, s + 2 * frames); });
    out.write(&a.header);
    backend.runFor(3000);
    out.write(&b.header);
    backend.runFor(1000);
    ASSERT_EQ(mix.size(), 2u * 4000);
    EXPECT_EQ(ends, (std::vector<std::int64_t>{1000, 3500}));
    for (int f = 0; f < 4000; ++f) {
        const std::int16_t want = f < 1000 ? 1234 : (f >= 3000 && f < 3500 ? -99 : 0);
        ASSERT_EQ(mix[2 * f], want) << "frame " << f;
    }
}

// The mix written straight into a caller's space is the mix a sink receives, frame for
// frame, as voices start, overlap (summed and clamped) and run dry within and across the
// mixer's chunks, and whatever size of space is asked for.
TEST(VirtualBackendTest, MixSpaceHoldsTheSameMixAsASink)
{
    const auto run = [](bool intoSpace) {
        VirtualBackend backend;
        WaveOut first(backend), second(backend);
        EXPECT_EQ(first.open(WaveFormat::pcm(), CompletionMode::Callback, {}), WaveResult::Ok);
        EXPECT_EQ(second.open(WaveFormat::pcm(), CompletionMode::Callback, {}), WaveResult::Ok);
        TestBuffer a(5000), b(2000), c(700);
        for (int i = 0; i < a.frames(); ++i) {
            a.samples[2 * i] = static_cast<std::int16_t>(30 * (i % 1000) - 15000);
            a.samples[2 * i + 1] = static_cast<std::int16_t>(-7 * (i % 300));
        }
        b.fill(20000);
        c.fill(-5);
        for (TestBuffer *t : {&a, &b, &c})
            (t == &b ? second : first).prepare(&t->header);
        std::vector<std::int16_t> mix;
        if (intoSpace) {
            backend.setMixSpace([&mix](int frames) {
                mix.resize(mix.size() + 2 * static_cast<std::size_t>(frames));
                return mix.data() + mix.size() - 2 * static_cast<std::size_t>(frames);
            });
        } else {
            backend.setMixSink([&mix](const std::int16_t *s, int frames) {
                mix.insert(mix.end(), s, s + 2 * frames);
            });
        }
        first.write(&a.header);
        backend.runFor(1500);
        second.write(&b.header);
        backend.runFor(6000);
        first.write(&c.header);
        backend.runFor(100000);
        return mix;
    };
    const std::vector<std::int16_t> sunk = run(false);
    const std::vector<std::int16_t> spaced = run(true);
    ASSERT_EQ(sunk.size(), 2u * 107500);
    EXPECT_EQ(sunk[2 * 1600], std::clamp(30 * 600 - 15000 + 20000, -32768, 32767));
    EXPECT_EQ(sunk[2 * 7600], -5);
    EXPECT_EQ(sunk[2 * 8300], 0);
    EXPECT_TRUE(spaced == sunk);
}

// runUntil stops as soon as its condition holds, says false when nothing is left to
// happen, and runFor leaves time exactly where it was asked to.
TEST(VirtualBackendTest, RunLoopStopsWhereAsked)
{
    VirtualBackend backend;
    EXPECT_FALSE(backend.runUntil([] { return false; }));
    EXPECT_EQ(backend.now(), 0);
    EXPECT_TRUE(backend.runUntil([] { return true; }));

    int ticks = 0;
    auto timer = backend.clock().createTimer(50, [&] { ++ticks; });
    timer->start();
    EXPECT_TRUE(backend.runUntil([&] { return ticks == 3; }));
    EXPECT_EQ(backend.now(), 3 * 2205);
    EXPECT_FALSE(backend.runUntil([&] { return ticks == 100; }, 2205 * 2 - 1));
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(backend.now(), 5 * 2205 - 1);
    backend.runFor(1);
    EXPECT_EQ(ticks, 5);
    timer->stop();
    backend.runFor(100000);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(backend.now(), 5 * 2205 + 100000);
}

// The virtual clock's time of day is the start time plus the virtual time, wrapping at
// midnight.
TEST(VirtualBackendTest, ClockFollowsVirtualTime)
{
    VirtualBackend backend;
    backend.setStartTimeOfDay(86399.5);
    EXPECT_DOUBLE_EQ(backend.clock().timeOfDaySeconds(), 86399.5);
    EXPECT_EQ(backend.clock().wholeSecondsOfDay(), 86399);
    backend.runFor(44100);
    EXPECT_NEAR(backend.clock().timeOfDaySeconds(), 0.5, 1e-9);
    EXPECT_EQ(backend.clock().wholeSecondsOfDay(), 0);
    EXPECT_EQ(backend.clock().elapsedMs(), 1000);
}

// The same data gives the same events and the same mix, sample for sample.
TEST(VirtualBackendTest, RunsAreDeterministic)
{
    auto run = [](unsigned seed) {
        std::minstd_rand random(seed);
        auto below = [&random](int n) {
            return static_cast<int>(random() % n);
        };
        VirtualBackend backend;
        std::vector<Event> events;
        std::uint64_t hash = 1469598103934665603ull;
        backend.setMixSink([&](const std::int16_t *s, int frames) {
            for (int i = 0; i < 2 * frames; ++i)
                hash = (hash ^ static_cast<std::uint16_t>(s[i])) * 1099511628211ull;
        });
        struct Voice
        {
            TestBuffer ring[4];
            int next = 0;
            int done = 0;
        };
        Voice voices[2];
        std::vector<std::unique_ptr<WaveOut>> outs;
        for (int v = 0; v < 2; ++v) {
            outs.push_back(std::make_unique<WaveOut>(backend));
            WaveOut *out = outs.back().get();
            Voice *voice = &voices[v];
            auto queueNext = [out, voice, &below] {
                TestBuffer &b = voice->ring[voice->next];
                voice->next = (voice->next + 1) % 4;
                out->unprepare(&b.header);
                b.resize(200 + below(3000));
                for (auto &s : b.samples)
                    s = static_cast<std::int16_t>(below(20000) - 10000);
                out->prepare(&b.header);
                out->write(&b.header);
            };
            out->open(WaveFormat::pcm(),
                      v == 0 ? CompletionMode::Callback : CompletionMode::WindowMessages,
                      [&, v, voice, queueNext](WaveHeader *h) {
                          if (h) {
                              ++voice->done;
                              events.push_back({"voice" + std::to_string(v), backend.now()});
                          }
                          queueNext();
                      });
            out->notifyEmpty();
            out->notifyEmpty();
        }
        auto timer = backend.clock().createTimer(50, [&] {
            events.push_back({"tick", backend.now()});
        });
        timer->start();
        backend.runUntil([&] { return voices[0].done >= 40 && voices[1].done >= 40; });
        events.push_back({"hash" + std::to_string(hash), backend.now()});
        return events;
    };
    const auto first = run(7);
    EXPECT_GT(first.size(), 80u);
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

} // namespace
