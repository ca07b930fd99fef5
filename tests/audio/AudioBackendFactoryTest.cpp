#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "TestEnvironment.h"
#include "audio/AudioBackendFactory.h"

namespace {

// Run only as a child of NoDeviceGivesSilentBackendAndText, in a process that sees no
// sound device at all.
TEST(AudioBackendFactoryChild, DISABLED_OpensWithoutDevice)
{
    const OpenedAudioBackend opened = openAudioBackend();
    ASSERT_TRUE(opened.backend);
    if (opened.backend->kind() == AudioBackendKind::PortAudio)
        GTEST_SKIP() << "this machine has a sound card of its own";
    EXPECT_EQ(opened.backend->kind(), AudioBackendKind::Silent);
    EXPECT_FALSE(opened.errorText.isEmpty());
}

// With no device the factory falls back to the silent back end and says why, for the
// "waveOutOpen" message box. PortAudio reads the sound set-up once per process, so the
// check runs in a child process whose only device is a sound server that does not exist.
TEST(AudioBackendFactoryTest, NoDeviceGivesSilentBackendAndText)
{
    const QString config = QDir(testRootFolder()).filePath("no-sound.conf");
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("pcm.!default { type pulse }\nctl.!default { type pulse }\n");
    file.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ALSA_CONFIG_PATH", config);
    env.insert("JACK_NO_START_SERVER", "1");
    env.insert("PULSE_SERVER", "unix:" + QDir(testRootFolder()).filePath("no-such-server"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=AudioBackendFactoryChild.DISABLED_OpensWithoutDevice",
                 "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    if (output.contains("[  SKIPPED ]"))
        GTEST_SKIP() << "this machine has a sound card of its own";
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// On the private sound server the factory opens the real device.
TEST(AudioBackendFactoryTest, OpensTheSoundServerWhenThereIsOne)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
    const OpenedAudioBackend opened = openAudioBackend();
    ASSERT_TRUE(opened.backend);
    EXPECT_EQ(opened.backend->kind(), AudioBackendKind::PortAudio)
        << opened.errorText.toStdString();
    EXPECT_TRUE(opened.errorText.isEmpty());
}

} // namespace
