#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "../audio/AudioTestSupport.h"
#include "TrainerWindowFixture.h"
#include "app/TPaldMainForm.h"
#include "audio/PortAudioBackend.h"
#include "audio/WaveOut.h"

namespace {

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A trainer window on the real sound device of the test run's private sound server.
class SoundStatusTest : public TrainerWindowFixture
{
protected:
    void SetUp() override
    {
        TrainerWindowFixture::SetUp();
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            GTEST_SKIP() << "no private sound server (PULSE_SERVER is not set)";
        QString error;
        m_backend = PortAudioBackend::create(&error);
        ASSERT_TRUE(m_backend) << error.toStdString();
        TPaldMainForm::Options options = windowOptions(1);
        options.audio = m_backend.get();
        m_window = std::make_unique<TPaldMainForm>(options);
        m_window->show();
    }

    void TearDown() override { m_window.reset(); }

    std::unique_ptr<PortAudioBackend> m_backend;
    std::unique_ptr<TPaldMainForm> m_window;
};

// The status bar says nothing about the sound until the device runs dry; then it shows how
// often, so that a user (or a bug report) can tell a broken dash from a timing fault. The
// device runs dry for real here: the whole program is held up longer than its buffer lasts.
TEST_F(SoundStatusTest, StatusBarShowsHowOftenTheDeviceRanDry)
{
    PortAudioBackend *backend = m_backend.get();
    TPaldMainForm *window = m_window.get();
    QLabel *label = child<QLabel>(*window, "SoundUnderflowLabel");
    ASSERT_TRUE(label);
    waitMs(300);
    EXPECT_TRUE(label->isHidden());

    std::vector<std::int16_t> samples(2 * 30 * 44100);
    WaveHeader header;
    header.data = reinterpret_cast<char *>(samples.data());
    header.bufferLength = static_cast<std::uint32_t>(samples.size() * 2);
    {
        WaveOut out(*backend);
        ASSERT_EQ(out.open(WaveFormat::pcm(), CompletionMode::WindowMessages, [](WaveHeader *) {}),
                  WaveResult::Ok);
        out.prepare(&header);
        ASSERT_EQ(out.write(&header), WaveResult::Ok);
        waitMs(500);
        const int heldMs = std::max(800, static_cast<int>(backend->outputLatency() * 6000));
        for (int attempt = 0; attempt < 3 && label->isHidden(); ++attempt) {
            ASSERT_TRUE(holdThisProcessFor(heldMs));
            QElapsedTimer wait;
            wait.start();
            while (label->isHidden() && wait.elapsed() < 5000)
                waitMs(20);
        }
        out.reset();
    }
    ASSERT_FALSE(label->isHidden()) << "underflows: " << backend->underflowCount();
    EXPECT_EQ(label->text(), QString("Sound ran dry: %1").arg(backend->underflowCount()));
}

// Finish (the window's close) stops the sound device at once, even while it still plays:
// closing the voices then waits for no audio callback, so the program ends without delay.
TEST_F(SoundStatusTest, ClosingTheWindowStopsTheSoundDeviceAtOnce)
{
    PortAudioBackend *backend = m_backend.get();
    TPaldMainForm *window = m_window.get();
    // A character of the lesson strip, played at once.
    auto *character = child<QToolButton>(*window, "LessonCharacter1");
    ASSERT_TRUE(character);
    character->click();
    ASSERT_TRUE(backend->isRunning());
    child<QAction>(*window, "ToolButton10")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    EXPECT_FALSE(backend->isRunning());
    m_window.reset();
    EXPECT_FALSE(backend->isRunning());
}

} // namespace
