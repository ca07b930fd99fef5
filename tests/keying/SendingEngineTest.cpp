#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "keying/SendingEngine.h"
#include "signal/ShapedMorseCode.h"

namespace {

constexpr std::int64_t kMs = 1'000'000;
// Virtual time starts far from zero, as the monotonic clock does.
constexpr std::int64_t kStart = 5'000'000 * kMs;

SendingSettings at20wpm(KeyerMode mode)
{
    SendingSettings settings;
    settings.keyer.mode = mode;
    settings.keyer.wpm = 20; // a dit of 2646 frames: exactly 60 ms
    return settings;
}

KeyContactEvent contact(std::int64_t ms, KeyContact which, bool closed)
{
    return KeyContactEvent{kStart + ms * kMs, which, closed};
}

// Down at each even entry and up at each odd one, in ms after the start.
KeyTimeline timeline(std::initializer_list<std::int64_t> ms)
{
    KeyTimeline result;
    bool down = true;
    for (const std::int64_t at : ms) {
        result.push_back({kStart + at * kMs, down});
        down = !down;
    }
    return result;
}

constexpr KeyContact kDit = KeyContact::Dit;
constexpr KeyContact kDah = KeyContact::Dah;

} // namespace

void PrintTo(const KeyTransition &transition, std::ostream *out)
{
    *out << (transition.atNs - kStart) / 1e6 << (transition.down ? " ms v" : " ms ^");
}

TEST(SendingEngineTest, VirtualClockKeysAScriptedPaddleSequenceExactly)
{
    struct Case
    {
        const char *name;
        KeyerMode mode;
        bool swap;
        std::vector<KeyContactEvent> script;
        KeyTimeline expected;
    };
    const std::vector<Case> cases{
        {"dit let go in its space",
         KeyerMode::IambicB,
         false,
         {contact(10, kDit, true), contact(100, kDit, false)},
         timeline({10, 70})},
        // A dit closed during a dah is remembered; the squeeze is let go before it starts.
        {"squeeze in B",
         KeyerMode::IambicB,
         false,
         {contact(500, kDah, true), contact(520, kDit, true), contact(700, kDah, false),
          contact(700, kDit, false)},
         timeline({500, 680, 740, 800})},
        {"squeeze in A, dah held",
         KeyerMode::IambicA,
         false,
         {contact(0, kDit, true), contact(30, kDah, true), contact(100, kDit, false),
          contact(290, kDah, false)},
         timeline({0, 60, 120, 300})},
        {"swapped paddles",
         KeyerMode::IambicA,
         true,
         {contact(0, kDit, true), contact(10, kDit, false)},
         timeline({0, 180})},
        {"straight key",
         KeyerMode::Straight,
         false,
         {contact(10, kDit, true), contact(20, kDit, false), contact(250, kDah, true),
          contact(1250, kDah, false)},
         timeline({10, 20, 250, 1250})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SendingSettings settings = at20wpm(c.mode);
        settings.swapPaddles = c.swap;
        SendingEngine engine(settings);
        engine.advanceVirtual(kStart);
        // The source hands each change on as it is made; the test moves time on between them.
        for (const KeyContactEvent &event : c.script) {
            engine.advanceVirtual(event.atNs);
            engine.contactChanged(event);
        }
        engine.advanceVirtual(kStart + 3000 * kMs);
        EXPECT_EQ(engine.take(), c.expected);
        EXPECT_TRUE(engine.take().empty());
        EXPECT_FALSE(engine.isDown());
    }
}

TEST(SendingEngineTest, StraightKeyTimesComeBackWithinHalfAFrame)
{
    SendingEngine engine(at20wpm(KeyerMode::Straight));
    engine.advanceVirtual(kStart);
    const std::int64_t times[]
        = {kStart + 1'234'567, kStart + 9'876'543, kStart + 123'456'789, kStart + 123'500'001};
    bool closed = true;
    for (const std::int64_t at : times) {
        engine.contactChanged({at, KeyContact::Straight, closed});
        closed = !closed;
    }
    engine.advanceVirtual(kStart + 200 * kMs);
    const KeyTimeline keyed = engine.take();
    ASSERT_EQ(keyed.size(), std::size(times));
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(keyed[i].atNs), static_cast<double>(times[i]),
                    0.5e9 / SendingEngine::kFramesPerSecond);
        EXPECT_EQ(keyed[i].down, i % 2 == 0);
    }
}

TEST(SendingEngineTest, LateBlockKeysAtOnceWithoutEmptyMarks)
{
    // The sound thread held up: a block asked for long after the changes were made keys them
    // at its start, in their order; a mark or space that comes to no length is dropped.
    SendingEngine engine(at20wpm(KeyerMode::Straight));
    std::vector<std::int16_t> block(2 * 256);
    engine.process(block.data(), 256, kStart, kStart);
    engine.contactChanged({kStart + 1 * kMs, KeyContact::Straight, true});
    engine.contactChanged({kStart + 2 * kMs, KeyContact::Straight, false});
    engine.contactChanged({kStart + 3 * kMs, KeyContact::Straight, true});
    const std::int64_t late = kStart + 500 * kMs;
    engine.process(block.data(), 256, late, late);
    const KeyTimeline keyed = engine.take();
    ASSERT_EQ(keyed.size(), 1u);
    EXPECT_TRUE(keyed[0].down);
    // Its first frame, on the tie made again at the late block.
    EXPECT_NEAR(static_cast<double>(keyed[0].atNs), late - 256 * 1e9 / 44100, 1);
    EXPECT_TRUE(engine.isDown());
    EXPECT_NE(block[2 * 1], 0);
}

TEST(SendingEngineTest, SidetoneFollowsTheKeyUnderTheKeyingEdge)
{
    SendingSettings settings = at20wpm(KeyerMode::Straight);
    settings.pitch = 600;
    settings.level = 10000;
    const KeyingEdge edge(5);
    const int edgeFrames = edge.frames();
    SendingEngine engine(settings, 5);
    engine.advanceVirtual(kStart);

    // Key down 10 ms in, up 40 ms in; the blocks are asked for as the device would.
    constexpr int kBlock = 128;
    const int downFrame = 441;
    const int upFrame = 1764;
    engine.contactChanged({kStart + 10 * kMs, KeyContact::Straight, true});
    engine.contactChanged({kStart + 40 * kMs, KeyContact::Straight, false});
    std::vector<std::int16_t> sound;
    std::vector<std::int16_t> block(2 * kBlock);
    for (int start = 0; start < 4096; start += kBlock) {
        const std::int64_t now
            = kStart + (start + kBlock) * 1'000'000'000LL / SendingEngine::kFramesPerSecond;
        engine.process(block.data(), kBlock, now, now);
        sound.insert(sound.end(), block.begin(), block.end());
    }
    const auto left = [&](int frame) {
        return sound[2 * frame];
    };
    for (int frame = 0; frame < downFrame; ++frame)
        ASSERT_EQ(left(frame), 0) << frame;
    for (int frame = downFrame; frame < downFrame + edgeFrames; ++frame) {
        const int step = frame - downFrame + 1;
        const double expected
            = 10000 * edge.rise()[step] * std::sin(2 * std::numbers::pi * 600.0 * frame / 44100.0);
        ASSERT_NEAR(left(frame), expected, 1.5) << frame;
        ASSERT_EQ(sound[2 * frame + 1], left(frame));
    }
    int peak = 0;
    for (int frame = downFrame + edgeFrames; frame < upFrame; ++frame)
        peak = std::max(peak, std::abs(int(left(frame))));
    EXPECT_NEAR(peak, 10000, 10);
    // It falls over one edge after the key comes up, and is silent after.
    for (int frame = upFrame + edgeFrames; frame < 4096; ++frame)
        ASSERT_EQ(left(frame), 0) << frame;

    // Sidetone off: the same timeline, no sound.
    settings.sidetone = false;
    SendingEngine silent(settings, 5);
    silent.advanceVirtual(kStart);
    silent.contactChanged({kStart + 10 * kMs, KeyContact::Straight, true});
    for (int start = 0; start < 4096; start += kBlock) {
        const std::int64_t now
            = kStart + (start + kBlock) * 1'000'000'000LL / SendingEngine::kFramesPerSecond;
        silent.process(block.data(), kBlock, now, now);
        for (const std::int16_t value : block)
            ASSERT_EQ(value, 0);
    }
    EXPECT_EQ(silent.take(), timeline({10}));
}

TEST(SendingEngineTest, SettingsReachTheKeyerAtItsNextElement)
{
    SendingEngine engine(at20wpm(KeyerMode::IambicA));
    engine.advanceVirtual(kStart);
    engine.contactChanged(contact(0, kDit, true));
    engine.advanceVirtual(kStart + 30 * kMs);
    SendingSettings faster = at20wpm(KeyerMode::IambicA);
    faster.keyer.wpm = 40; // 30 ms dits
    engine.setSettings(faster);
    engine.advanceVirtual(kStart + 150 * kMs);
    engine.contactChanged(contact(150, kDit, false));
    engine.advanceVirtual(kStart + 1000 * kMs);
    EXPECT_EQ(engine.take(), timeline({0, 60, 120, 150}));
}

TEST(SendingEngineTest, ChangesFromBeforeTheClockStartedAreDropped)
{
    // Keyed while no stream ran: nothing of it sounds when the stream starts, and what is
    // keyed from then on is keyed as usual.
    SendingEngine engine(at20wpm(KeyerMode::IambicB));
    engine.contactChanged(contact(-300, kDit, true));
    engine.contactChanged(contact(-250, kDit, false));
    engine.advanceVirtual(kStart);
    engine.advanceVirtual(kStart + 100 * kMs);
    engine.contactChanged(contact(100, kDah, true));
    engine.advanceVirtual(kStart + 150 * kMs);
    engine.contactChanged(contact(150, kDah, false));
    engine.advanceVirtual(kStart + 1000 * kMs);
    EXPECT_EQ(engine.take(), timeline({100, 280}));
}
