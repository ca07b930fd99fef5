/*
 * Plays short character sequences through CharacterPlayer on two back ends. On the virtual one,
 * the output is captured and compared sample by sample with a buffer rendered here from MorseCode,
 * then checked for silence after a stop and for refusal of unusable positions. On a real sound
 * device only completion and elapsed time are checked, since the sound itself isn't captured. Both
 * tests take their characters from the fixture's list.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "audio/PortAudioBackend.h"
#include "audio/VirtualBackend.h"
#include "morse/CharacterList.h"
#include "session/CharacterPlayer.h"
#include "settings/SettingsStore.h"
#include "signal/KeyingEffects.h"
#include "signal/MorseCode.h"
#include "util/RandomGenerator.h"

namespace {

constexpr std::int64_t kFrames = 44100;

class CharacterPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_list.buildCharacterList(false, m_store); }

    QTemporaryDir m_dir;
    // Must stay declared after m_dir, whose path its initializer uses.
    SettingsStore m_store{m_dir.filePath("player.ini")};
    CharacterList m_list;
};

TEST_F(CharacterPlayerTest, PlaysTheCleanCharactersOnceAndStopSilencesThem)
{
    VirtualBackend audio;
    std::vector<std::int16_t> mix;
    // Each frame holds two interleaved values, so the sink copies 2 * frames of them.
    audio.setMixSink([&mix](const std::int16_t *samples, int frames) {
        mix.insert(mix.end(), samples, samples + 2 * frames);
    });
    {
        CharacterPlayer player(audio);
        ASSERT_TRUE(player.play(m_list, {1, 0, 2}, 20, 600, 1000));
        EXPECT_TRUE(player.isPlaying());
        // The limit is 30 seconds' worth of frames, so a player that never finishes fails the test
        // instead of hanging it.
        ASSERT_TRUE(audio.runUntil([&player] { return !player.isPlaying(); }, 30 * kFrames));

        // Clean: no straight key, weighting or chirp, whatever a session uses.
        std::vector<std::int16_t> expected;
        RandomGenerator random;
        for (const int position : {1, 0, 2}) {
            const MorseCode code(m_list.at(position), 20, 600, 1000, KeyingEffects{}, random);
            const std::size_t at = expected.size();
            // playedBytes counts bytes, and halving it gives the number of 16-bit values to make
            // room for.
            expected.resize(at + static_cast<std::size_t>(code.playedBytes(false) / 2));
            code.Render(expected.data() + at, 0, false, 100);
        }
        EXPECT_EQ(player.lastSamples(), expected);
        // The back end may deliver more than the characters, so only the leading part is compared;
        // this size check keeps std::equal within mix.
        ASSERT_GE(mix.size(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), mix.begin()))
            << "the back end played exactly what was built";

        // Stopped a second in, nothing more is heard.
        ASSERT_TRUE(player.play(m_list, {1, 0, 1, 0, 1}, 15, 600, 1000));
        audio.runFor(kFrames / 2);
        player.stop();
        EXPECT_FALSE(player.isPlaying());
        // Drops what was heard before the stop, so that only later output is judged.
        mix.clear();
        audio.runFor(kFrames);
        EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](std::int16_t v) { return v == 0; }));

        EXPECT_FALSE(player.play(m_list, {99, -1}, 20, 600, 1000)) << "nothing to play";
        EXPECT_FALSE(player.isPlaying());
    }
    // The sink refers to mix, which is destroyed before audio, so it is detached first.
    audio.setMixSink({});
}

TEST_F(CharacterPlayerTest, PlaysToItsEndOnTheSoundDevice)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
    QString error;
    std::unique_ptr<PortAudioBackend> backend = PortAudioBackend::create(&error);
    ASSERT_TRUE(backend) << error.toStdString();
    {
        CharacterPlayer player(*backend);
        ASSERT_TRUE(player.play(m_list, {1, 0, 2}, 25, 700, 1000));
        // Values to frames to milliseconds: 88200 values are 44100 frames, hence 1000 ms.
        const auto playedMs = static_cast<qint64>(player.lastSamples().size() / 2 * 1000 / kFrames);
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QObject::connect(&player, &CharacterPlayer::playingChanged, &loop, [&loop](bool playing) {
            if (!playing)
                loop.quit();
        });
        // Ends the wait after 30 seconds if playingChanged never reports the end; the isPlaying
        // check then fails.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_FALSE(player.isPlaying()) << "the device handed the buffer back";
        // A device plays no faster than real time; a loaded machine may take longer.
        EXPECT_GE(clock.elapsed(), playedMs / 2);
    }
}

} // namespace
