#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include "../decoding/KeyedText.h"
#include "SoundServerSink.h"
#include "keying/MonotonicTime.h"
#include "keying/SoundCardKeyTimeline.h"

// The sound-card key through the private sound server: a rendered recording of a keyed tone
// is played into a sink of the test's own, whose monitor is the input the key reads.

namespace {

constexpr int kRate = 44100;

/// A 16-bit mono WAV file of the timeline keyed as a tone at pitch, with 5 ms raised-cosine
/// edges, after lead seconds of silence and with as much after it.
QByteArray renderedWav(const KeyTimeline &timeline, double pitch, double lead)
{
    const auto frames = static_cast<std::size_t>((timeline.back().atNs / 1e9 + 2 * lead) * kRate);
    std::vector<std::int16_t> pcm(frames);
    const double edge = 0.005 * kRate;
    for (std::size_t m = 0; m + 1 < timeline.size(); m += 2) {
        const double on = (timeline[m].atNs / 1e9 + lead) * kRate;
        const double off = (timeline[m + 1].atNs / 1e9 + lead) * kRate;
        for (auto i = static_cast<std::size_t>(on); i < off + edge && i < frames; ++i) {
            const double rise = std::clamp((i - on) / edge, 0.0, 1.0);
            const double fall = std::clamp(1.0 - (i - off) / edge, 0.0, 1.0);
            const double gain = 0.5 - 0.5 * std::cos(std::numbers::pi * std::min(rise, fall));
            pcm[i] = static_cast<std::int16_t>(
                12000 * gain * std::sin(2 * std::numbers::pi * pitch * i / kRate));
        }
    }
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    QByteArray wav(44, '\0');
    const auto put32 = [&wav](int at, std::uint32_t v) {
        qToLittleEndian(v, wav.data() + at);
    };
    const auto put16 = [&wav](int at, std::uint16_t v) {
        qToLittleEndian(v, wav.data() + at);
    };
    wav.replace(0, 4, "RIFF");
    put32(4, 36 + dataBytes);
    wav.replace(8, 8, "WAVEfmt ");
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, kRate);
    put32(28, kRate * 2);
    put16(32, 2);
    put16(34, 16);
    wav.replace(36, 4, "data");
    put32(40, dataBytes);
    wav.append(reinterpret_cast<const char *>(pcm.data()), dataBytes);
    return wav;
}

class SoundCardKeyTimelineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
        ASSERT_TRUE(m_dir.isValid());
        m_sink = std::make_unique<SoundServerSink>(m_dir.path());
        ASSERT_TRUE(m_sink->isValid()) << "pactl could not load a sink";
        // The system's default input of this process is the monitor of our own sink, so
        // nothing else playing on the server gets in.
        qputenv("PULSE_SOURCE", (m_sink->name() + QStringLiteral(".monitor")).toLocal8Bit());
    }

    void TearDown() override { qunsetenv("PULSE_SOURCE"); }

    /// Plays wav into the sink and waits until it has played.
    void play(const QByteArray &wav)
    {
        const QString path = m_dir.filePath(QStringLiteral("keyed.wav"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(wav);
        file.close();
        QProcess player;
        player.setProcessChannelMode(QProcess::MergedChannels);
        player.start(QStringLiteral("paplay"),
                     {QStringLiteral("--device=") + m_sink->name(), path});
        ASSERT_TRUE(player.waitForFinished(60000));
        ASSERT_EQ(player.exitCode(), 0) << player.readAll().constData();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<SoundServerSink> m_sink;
};

TEST_F(SoundCardKeyTimelineTest, KeyedToneOnTheInputBecomesItsTimelineAndText)
{
    const KeyTimeline keyed = KeyedText::timeline("paris 73", KeyedText::Keying{.wpm = 20});
    const QByteArray wav = renderedWav(keyed, 700.0, 0.4);

    SoundCardKeyTimeline key{QString()};
    const std::int64_t before = monotonicNowNs();
    ASSERT_EQ(key.open(), QString());
    EXPECT_GT(key.sampleRate(), 0);
    play(wav);
    // The last mark ends in the trailing silence; wait until the input has carried it.
    KeyTimeline found;
    for (int wait = 0; wait < 100 && found.size() < keyed.size(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const KeyTimeline part = key.take();
        found.insert(found.end(), part.begin(), part.end());
    }
    EXPECT_NEAR(key.pitchHz(), 700.0, 10.0);
    key.close();
    const std::int64_t after = monotonicNowNs();
    const KeyTimeline rest = key.take();
    found.insert(found.end(), rest.begin(), rest.end());
    EXPECT_EQ(key.droppedSamples(), 0);

    ASSERT_EQ(found.size(), keyed.size());
    EXPECT_GE(found.front().atNs, before);
    EXPECT_LE(found.back().atNs, after);
    // Counted in samples, the spacing is the file's whatever the server's timing: each
    // edge lies where the file puts it, after the first, within a few milliseconds.
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        EXPECT_EQ(found[i].down, keyed[i].down) << i;
        const double foundMs = (found[i].atNs - found.front().atNs) / 1e6;
        const double keyedMs = (keyed[i].atNs - keyed.front().atNs) / 1e6;
        EXPECT_NEAR(foundMs, keyedMs, 4.0) << i;
    }
    EXPECT_EQ(KeyedText::decode(found), "paris 73");
}

TEST_F(SoundCardKeyTimelineTest, MissingInputSaysWhichAndCloseIsHarmless)
{
    SoundCardKeyTimeline key{QStringLiteral("pald-test: an input unplugged long ago")};
    const QString problem = key.open();
    EXPECT_TRUE(problem.contains(QLatin1String("an input unplugged long ago")))
        << qPrintable(problem);
    key.close();
    EXPECT_TRUE(key.take().empty());
}

} // namespace
