#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QCoreApplication>

#include "AudioTestSupport.h"
#include "audio/Mixer.h"
#include "audio/VirtualBackend.h"
#include "audio/WaveOut.h"

namespace {

// The header rules of the device: what each call does to a header in each state.
TEST(WaveOutTest, HeaderStatesFollowTheDeviceRules)
{
    VirtualBackend backend;
    WaveOut out(backend);
    TestBuffer b(100);
    // Nothing works on a closed WaveOut.
    EXPECT_EQ(out.prepare(&b.header), WaveResult::NotOpen);
    EXPECT_EQ(out.write(&b.header), WaveResult::NotOpen);
    EXPECT_EQ(out.unprepare(&b.header), WaveResult::NotOpen);
    EXPECT_EQ(out.reset(), WaveResult::NotOpen);
    EXPECT_EQ(out.close(), WaveResult::NotOpen);
    EXPECT_EQ(out.notifyEmpty(), WaveResult::NotOpen);

    WaveFormat mono;
    mono.channels = 1;
    EXPECT_EQ(out.open(mono, CompletionMode::Callback, {}), WaveResult::BadFormat);
    ASSERT_EQ(out.open(WaveFormat::pcm(), CompletionMode::Callback, {}), WaveResult::Ok);
    EXPECT_EQ(out.open(WaveFormat::pcm(), CompletionMode::Callback, {}), WaveResult::AlreadyOpen);

    EXPECT_EQ(out.unprepare(&b.header), WaveResult::Ok); // never prepared: no effect
    EXPECT_EQ(out.write(&b.header), WaveResult::Unprepared);
    EXPECT_EQ(out.write(nullptr), WaveResult::InvalidHeader);
    WaveHeader noData;
    noData.bufferLength = 4;
    noData.prepared = true;
    EXPECT_EQ(out.write(&noData), WaveResult::InvalidHeader);

    ASSERT_EQ(out.prepare(&b.header), WaveResult::Ok);
    ASSERT_EQ(out.write(&b.header), WaveResult::Ok);
    EXPECT_TRUE(b.header.inQueue);
    EXPECT_FALSE(b.header.done);
    EXPECT_EQ(out.write(&b.header), WaveResult::StillPlaying);
    EXPECT_EQ(out.prepare(&b.header), WaveResult::StillPlaying);
    EXPECT_EQ(out.unprepare(&b.header), WaveResult::StillPlaying);
    backend.runFor(100);
    EXPECT_TRUE(b.header.done);
    EXPECT_FALSE(b.header.inQueue);
    EXPECT_EQ(out.unprepare(&b.header), WaveResult::Ok);
    EXPECT_FALSE(b.header.prepared);
    EXPECT_EQ(out.close(), WaveResult::Ok);
    EXPECT_FALSE(out.isOpen());
}

// A voice holds at most Mixer::kQueueCapacity headers in flight.
TEST(WaveOutTest, FullQueueIsRefused)
{
    VirtualBackend backend;
    std::vector<std::unique_ptr<TestBuffer>> buffers; // outlives the WaveOut that holds them
    WaveOut out(backend);
    out.open(WaveFormat::pcm(), CompletionMode::Callback, {});
    for (int i = 0; i <= Mixer::kQueueCapacity; ++i) {
        buffers.push_back(std::make_unique<TestBuffer>(10));
        out.prepare(&buffers.back()->header);
        const WaveResult r = out.write(&buffers.back()->header);
        EXPECT_EQ(r, i < Mixer::kQueueCapacity ? WaveResult::Ok : WaveResult::QueueFull) << i;
    }
    EXPECT_FALSE(buffers.back()->header.inQueue);
    EXPECT_EQ(out.queuedCount(), Mixer::kQueueCapacity);
    EXPECT_FALSE(out.errorText(WaveResult::QueueFull).isEmpty());
}

// Every result has a text for the message box; a device failure carries the back end's.
TEST(WaveOutTest, EveryResultHasAText)
{
    VirtualBackend backend;
    std::vector<std::unique_ptr<WaveOut>> outs;
    for (int i = 0; i < Mixer::kMaxVoices; ++i) {
        outs.push_back(std::make_unique<WaveOut>(backend));
        ASSERT_EQ(outs.back()->open(WaveFormat::pcm(), CompletionMode::Callback, {}),
                  WaveResult::Ok);
    }
    WaveOut extra(backend);
    ASSERT_EQ(extra.open(WaveFormat::pcm(), CompletionMode::Callback, {}), WaveResult::DeviceError);
    EXPECT_TRUE(extra.errorText(WaveResult::DeviceError).contains("8"));
    for (WaveResult r : {WaveResult::Ok, WaveResult::NotOpen, WaveResult::AlreadyOpen,
                         WaveResult::BadFormat, WaveResult::InvalidHeader, WaveResult::Unprepared,
                         WaveResult::StillPlaying, WaveResult::QueueFull, WaveResult::DeviceError})
        EXPECT_FALSE(extra.errorText(r).isEmpty()) << static_cast<int>(r);
    // A closed voice frees its slot.
    outs.front()->close();
    EXPECT_EQ(extra.open(WaveFormat::pcm(), CompletionMode::Callback, {}), WaveResult::Ok);
}

// Window messages arrive through the event loop; a callback-mode empty notice is handled
// at once. Both keep the notices in order, empty ones among finished buffers.
TEST(WaveOutTest, NoticeRoutesDifferOnlyInWhenTheyRun)
{
    for (CompletionMode mode : {CompletionMode::WindowMessages, CompletionMode::Callback}) {
        VirtualBackend backend;
        std::vector<std::uintptr_t> got;
        WaveOut out(backend);
        out.open(WaveFormat::pcm(), mode, [&](WaveHeader *h) { got.push_back(h ? h->user : 99); });
        TestBuffer a(10), b(20);
        a.header.user = 1;
        b.header.user = 2;
        out.prepare(&a.header);
        out.prepare(&b.header);
        out.write(&a.header);
        out.write(&b.header);
        out.notifyEmpty();
        if (mode == CompletionMode::WindowMessages)
            EXPECT_TRUE(got.empty());
        else
            EXPECT_EQ(got, (std::vector<std::uintptr_t>{99}));
        backend.runFor(10);
        out.notifyEmpty();
        backend.runFor(20);
        EXPECT_EQ(got, (std::vector<std::uintptr_t>{99, 1, 99, 2}));
    }
}

// Closing stops at once: queued headers are given back to the owner as done, and no notice
// comes after close, not even one already posted.
TEST(WaveOutTest, CloseDropsQueuedAndPendingNotices)
{
    VirtualBackend backend;
    int notices = 0;
    WaveOut out(backend);
    out.open(WaveFormat::pcm(), CompletionMode::WindowMessages, [&](WaveHeader *) { ++notices; });
    TestBuffer a(10), b(1000);
    out.prepare(&a.header);
    out.prepare(&b.header);
    out.write(&a.header);
    out.write(&b.header);
    backend.runUntil([&] { return a.header.done; });
    EXPECT_EQ(notices, 1);
    out.notifyEmpty(); // posted, not yet delivered
    EXPECT_EQ(out.close(), WaveResult::Ok);
    EXPECT_TRUE(b.header.done);
    EXPECT_FALSE(b.header.inQueue);
    backend.runFor(2000);
    QCoreApplication::processEvents();
    EXPECT_EQ(notices, 1);
}

// A handler may close its own WaveOut, or destroy it, in the middle of a series of notices.
TEST(WaveOutTest, HandlerMayCloseOrDestroyItsWaveOut)
{
    for (bool destroy : {false, true}) {
        VirtualBackend backend;
        int notices = 0;
        auto out = std::make_unique<WaveOut>(backend);
        out->open(WaveFormat::pcm(), CompletionMode::Callback, [&](WaveHeader *) {
            ++notices;
            if (destroy)
                out.reset();
            else
                out->close();
        });
        TestBuffer a(10), b(10), c(10);
        for (TestBuffer *t : {&a, &b, &c}) {
            out->prepare(&t->header);
            out->write(&t->header);
        }
        backend.runFor(100);
        EXPECT_EQ(notices, 1);
        EXPECT_TRUE(c.header.done);
    }
}

} // namespace
