#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include "TestEnvironment.h"
#include "audio/AudioBackendFactory.h"

namespace {

// Run only as a child of the cases below, in a process that sees no usable sound device.
TEST(AudioBackendFactoryChild, DISABLED_OpensWithoutDevice)
{
    const OpenedAudioBackend opened = openAudioBackend();
    ASSERT_TRUE(opened.backend);
    if (opened.backend->kind() == AudioBackendKind::PortAudio)
        GTEST_SKIP() << "this machine has a sound card of its own";
    EXPECT_EQ(opened.backend->kind(), AudioBackendKind::Silent);
    EXPECT_FALSE(opened.errorText.isEmpty());
    EXPECT_TRUE(opened.errorText.contains("Sessions go on without sound"))
        << opened.errorText.toStdString();
    EXPECT_TRUE(opened.errorText.contains("render")) << opened.errorText.toStdString();
}

struct NoDeviceCase
{
    const char *name;
    const char *config; ///< the ALSA configuration's text; nullptr: no such file
};

void PrintTo(const NoDeviceCase &c, std::ostream *os)
{
    *os << c.name;
}

class NoDevice : public testing::TestWithParam<NoDeviceCase>
{
};

// Without a usable device the factory falls back to the silent back end and says why, for
// the "No Sound" message box, and the terminal gets one line of ours and none of the
// sound libraries'. ALSA reads its set-up once per process, so each case runs in a child
// process: a sound server that does not exist, and configurations that ALSA cannot load or
// that define no device (on those PortAudio's own device scan would stop the program).
TEST_P(NoDevice, GivesSilentBackendTextAndOneLine)
{
    const QString dir = QDir(testRootFolder()).filePath(QString("no-sound-") + GetParam().name);
    QDir().mkpath(dir);
    QString config = QDir(dir).filePath("asound.conf");
    if (GetParam().config) {
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(GetParam().config);
    } else {
        config = QDir(dir).filePath("nonexistent");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ALSA_CONFIG_PATH", config);
    env.remove("JACK_NO_START_SERVER");
    env.insert("PULSE_SERVER", "unix:" + QDir(dir).filePath("no-such-server"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=AudioBackendFactoryChild.DISABLED_OpensWithoutDevice",
                 "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    if (output.contains("[  SKIPPED ]"))
        GTEST_SKIP() << "this machine has a sound card of its own";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString() << errors.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    QStringList lines = errors.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    ASSERT_EQ(lines.size(), 1) << errors.toStdString();
    EXPECT_TRUE(lines[0].startsWith("pald-trainer: no sound device")) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoDevice,
    testing::Values(NoDeviceCase{"NoServer",
                                 "pcm.!default { type pulse }\nctl.!default { type "
                                 "pulse }\n"},
                    NoDeviceCase{"UnreadableConfiguration", nullptr},
                    NoDeviceCase{"EmptyConfiguration", ""},
                    NoDeviceCase{"BrokenConfiguration", "pcm.!default { type"}),
    [](const testing::TestParamInfo<NoDeviceCase> &info) { return std::string(info.param.name); });

// Run only as a child of OpensTheSoundServerQuietly.
TEST(AudioBackendFactoryChild, DISABLED_OpensTheDevice)
{
    const OpenedAudioBackend opened = openAudioBackend();
    ASSERT_TRUE(opened.backend);
    EXPECT_EQ(opened.backend->kind(), AudioBackendKind::PortAudio)
        << opened.errorText.toStdString();
    EXPECT_TRUE(opened.errorText.isEmpty());
}

// On the private sound server the factory opens the real device, and the sound libraries
// write nothing to the terminal, not even about a JACK server that is not there.
TEST(AudioBackendFactoryTest, OpensTheSoundServerQuietly)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("JACK_NO_START_SERVER");
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=AudioBackendFactoryChild.DISABLED_OpensTheDevice",
                 "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(child.readAllStandardError()).toStdString(), "");
}

} // namespace
