#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include <QElapsedTimer>
#include <QThread>

#include "../audio/AudioTestSupport.h"
#include "SoundServerSink.h"
#include "TestEnvironment.h"
#include "keying/SendingEngine.h"
#include "keying/SidetoneStream.h"

namespace {

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Waits until done() or about ms of real time have passed; true when done.
template <typename Done> bool waitFor(Done done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(5);
    }
    return true;
}

SendingSettings straightKey()
{
    SendingSettings settings;
    settings.keyer.mode = KeyerMode::Straight;
    settings.pitch = 700;
    settings.level = 12000;
    return settings;
}

class SidetoneStreamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
        sink = std::make_unique<SoundServerSink>(testRootFolder());
        ASSERT_TRUE(sink->isValid()) << "pactl could not load a null sink";
        qputenv("PULSE_SINK", sink->name().toLocal8Bit());
    }

    void TearDown() override
    {
        sink.reset();
        qunsetenv("PULSE_SINK");
    }

    // Opens the stream, tried a few times: the shared server turns a client away now and then
    // while many tests connect at once.
    QString open(SidetoneStream &stream, const QString &device, QString *notice = nullptr)
    {
        QString error;
        for (int attempt = 0; attempt < 3; ++attempt) {
            error = stream.open(device, 256, notice);
            if (error.isEmpty())
                break;
            QThread::msleep(500);
        }
        return error;
    }

    std::unique_ptr<SoundServerSink> sink;
};

} // namespace

TEST_F(SidetoneStreamTest, KeysTheToneOnTheStreamsClock)
{
    SendingEngine engine(straightKey());
    SidetoneStream stream(engine);
    ASSERT_TRUE(open(stream, QString()).isEmpty());
    ASSERT_TRUE(sink->startRecording()) << "parecord did not start";
    ASSERT_TRUE(waitFor([&] { return stream.callbackCount() > 10; }, 10000));

    // A 300 ms mark keyed on the monotonic clock, as a key source would.
    const std::int64_t down = monotonicNs();
    engine.contactChanged({down, KeyContact::Straight, true});
    QThread::msleep(300);
    const std::int64_t up = monotonicNs();
    engine.contactChanged({up, KeyContact::Straight, false});
    ASSERT_TRUE(waitFor([&] { return !engine.isDown() && engine.lastDownAtDacNs() > 0; }, 5000));
    const KeyTimeline keyed = engine.take();
    ASSERT_EQ(keyed.size(), 2u);
    // The timeline is the key's own, to the frame, unless a buffer came so late that the
    // device ran dry (the tie to the clock then starts again).
    const double frameNs = 1e9 / SendingEngine::kFramesPerSecond;
    const double slack = stream.underflowCount() == 0 ? 2 * frameNs : 2.0 * SendingEngine::kRetieNs;
    EXPECT_NEAR(double(keyed[1].atNs - keyed[0].atNs), double(up - down), slack);
    // The sound comes after the key, by what the device holds and about one buffer.
    EXPECT_GT(engine.lastDownAtDacNs(), down);

    // The recording holds the tone: 700 Hz where the mark was, as loud as it was asked for.
    ASSERT_TRUE(waitFor([&] { return sink->frames() > 44100; }, 10000));
    const std::vector<std::int16_t> &heard = sink->samples();
    double strongest = 0;
    for (std::size_t from = 0; from + 4410 <= heard.size() / 2; from += 2205)
        strongest = std::max(strongest, tonePower(heard, from, 4410, 700));
    EXPECT_GT(strongest, 0.5 * 12000.0 * 12000.0);
    stream.close();
    EXPECT_FALSE(stream.isOpen());
}

TEST_F(SidetoneStreamTest, SilentSidetoneStillRunsTheKeyer)
{
    SendingSettings settings = straightKey();
    settings.sidetone = false;
    settings.keyer.mode = KeyerMode::IambicA;
    settings.keyer.wpm = 30; // 40 ms dits
    SendingEngine engine(settings);
    SidetoneStream stream(engine);
    ASSERT_TRUE(open(stream, QString()).isEmpty());
    ASSERT_TRUE(waitFor([&] { return stream.callbackCount() > 10; }, 10000));
    const std::int64_t down = monotonicNs();
    engine.contactChanged({down, KeyContact::Dah, true});
    engine.contactChanged({down + 1'000'000, KeyContact::Dah, false});
    KeyTimeline keyed;
    ASSERT_TRUE(waitFor(
        [&] {
            const KeyTimeline more = engine.take();
            keyed.insert(keyed.end(), more.begin(), more.end());
            return keyed.size() >= 2;
        },
        5000));
    ASSERT_EQ(keyed.size(), 2u);
    // One dah of three 40 ms dits, to the frame; on a machine so busy that the device ran
    // dry meanwhile, within the slack of the clock's tie (the exact timing is the virtual
    // clock's tests' to check).
    const double slack = stream.underflowCount() == 0 ? 1e9 / 44100 : 2.0 * SendingEngine::kRetieNs;
    EXPECT_NEAR(double(keyed[1].atNs - keyed[0].atNs), 120e6, slack)
        << "underflows: " << stream.underflowCount();
}

TEST_F(SidetoneStreamTest, MissingDeviceSaysSoAndPlaysOnTheDefault)
{
    SendingEngine engine(straightKey());
    SidetoneStream stream(engine);
    QString notice;
    ASSERT_TRUE(open(stream, QStringLiteral("No Such Sound Card"), &notice).isEmpty());
    EXPECT_TRUE(notice.contains(QStringLiteral("\"No Such Sound Card\" is not available")))
        << notice.toStdString();
    EXPECT_TRUE(waitFor([&] { return stream.callbackCount() > 3; }, 10000));
}

TEST_F(SidetoneStreamTest, NoSoundServerGivesOneSentence)
{
    const QByteArray server = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", QByteArray("unix:") + testRootFolder().toLocal8Bit() + "/nothing");
    SendingEngine engine(straightKey());
    SidetoneStream stream(engine);
    const QString error = stream.open(QString(), 0);
    qputenv("PULSE_SERVER", server);
    EXPECT_TRUE(error.startsWith(QStringLiteral("The sidetone cannot play: ")))
        << error.toStdString();
    EXPECT_FALSE(error.contains(QLatin1Char('\n')));
    EXPECT_FALSE(stream.isOpen());
    // A later open on a server that is there plays.
    EXPECT_TRUE(open(stream, QString()).isEmpty());
}
