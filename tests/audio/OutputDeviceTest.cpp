#include <gtest/gtest.h>

#include <memory>

#include <QEventLoop>
#include <QTimer>

#include "AudioTestSupport.h"
#include "audio/AudioBackendFactory.h"
#include "audio/OutputDevices.h"
#include "audio/PortAudioBackend.h"
#include "audio/WaveOut.h"

namespace {

const QString kGone = QStringLiteral("pald-test: a device unplugged long ago");

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The shared test server turns a client away now and then while many tests connect at once.
std::unique_ptr<PortAudioBackend> openBackend(const QString &device, QString *notice,
                                              QString *error)
{
    std::unique_ptr<PortAudioBackend> backend;
    for (int attempt = 0; attempt < 3 && !backend; ++attempt) {
        if (attempt > 0)
            waitMs(500);
        notice->clear();
        backend = PortAudioBackend::create(error, device, notice);
    }
    return backend;
}

class OutputDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
    }
};

} // namespace

// Every listed device opens by its name, and the list is the same while a stream is open.
TEST_F(OutputDeviceTest, EveryListedDeviceOpensByItsName)
{
    QString why;
    const QStringList names = OutputDevices::names(&why);
    ASSERT_FALSE(names.isEmpty()) << why.toStdString();
    QStringList distinct = names;
    EXPECT_EQ(distinct.removeDuplicates(), 0) << "a name would not tell two devices apart";
    for (const QString &name : names) {
        QString notice, error;
        const auto backend = openBackend(name, &notice, &error);
        ASSERT_TRUE(backend) << name.toStdString() << ": " << error.toStdString();
        EXPECT_EQ(backend->deviceName(), name);
        EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
        EXPECT_EQ(OutputDevices::names(), names);
    }
}

// A stored device that has gone: the default device plays, and the user is told once.
TEST_F(OutputDeviceTest, ADeviceThatHasGoneFallsBackToTheDefault)
{
    QString notice, error;
    const auto byDefault = openBackend(QString(), &notice, &error);
    ASSERT_TRUE(byDefault) << error.toStdString();
    EXPECT_TRUE(notice.isEmpty());
    const QString defaultName = byDefault->deviceName();

    const auto fallen = openBackend(kGone, &notice, &error);
    ASSERT_TRUE(fallen) << error.toStdString();
    EXPECT_EQ(fallen->deviceName(), defaultName);
    EXPECT_TRUE(notice.contains(kGone)) << notice.toStdString();

    // The factory passes the word on and still plays: it is no failure to open.
    OpenedAudioBackend opened;
    for (int attempt = 0; attempt < 3; ++attempt) {
        opened = openAudioBackend(kGone);
        if (opened.errorText.isEmpty())
            break;
        waitMs(500);
    }
    EXPECT_EQ(opened.backend->kind(), AudioBackendKind::PortAudio);
    EXPECT_TRUE(opened.errorText.isEmpty()) << opened.errorText.toStdString();
    EXPECT_TRUE(opened.notice.contains(kGone));
}

// Moving the stream while a buffer plays: the voice stays open and the buffer comes back
// played, on the device chosen, or on the default one for a device that is not there.
TEST_F(OutputDeviceTest, SwitchingTheDeviceKeepsWhatIsQueued)
{
    QString notice, error;
    const auto backend = openBackend(QString(), &notice, &error);
    ASSERT_TRUE(backend) << error.toStdString();
    const QString defaultName = backend->deviceName();
    const QString other = OutputDevices::names().constLast();

    TestBuffer buffer(44100); // a second
    buffer.tone(700, 4000);
    int back = 0;
    QEventLoop loop;
    WaveOut out(*backend);
    ASSERT_EQ(out.open(WaveFormat::pcm(), CompletionMode::WindowMessages,
                       [&](WaveHeader *h) {
                           if (h && ++back == 1)
                               loop.quit();
                       }),
              WaveResult::Ok);
    out.prepare(&buffer.header);
    ASSERT_EQ(out.write(&buffer.header), WaveResult::Ok);
    waitMs(100);

    ASSERT_TRUE(backend->switchDevice(other, &notice, &error)) << error.toStdString();
    EXPECT_EQ(backend->deviceName(), other);
    EXPECT_TRUE(notice.isEmpty());
    ASSERT_TRUE(backend->switchDevice(kGone, &notice, &error)) << error.toStdString();
    EXPECT_EQ(backend->deviceName(), defaultName);
    EXPECT_TRUE(notice.contains(kGone));
    EXPECT_TRUE(backend->isRunning());

    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(back, 1);
}
