/*
 * Checks how stored settings turn into the controls that drive the signal synthesis. Each test
 * writes raw numbers, or none, to its own settings store and then has SignalControls::fromSettings
 * work out the whole set. The expectations cover first-start values, limits at both ends, and
 * switches whose effect depends on another setting.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "settings/SettingsStore.h"
#include "signal/SignalControls.h"

namespace {

// The store's path comes from the directory, so m_dir must stay declared before m_store; it is
// then also destroyed after it. GoogleTest builds a new fixture for each test, so written values
// never carry over.
class SignalControlsTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    SettingsStore m_store{m_dir.filePath("settings.ini")};
};

TEST_F(SignalControlsTest, DefaultsOfAFirstStart)
{
    const SignalControls c = SignalControls::fromSettings(m_store);
    EXPECT_EQ(c.pitch, 750);
    EXPECT_EQ(c.speed.charSpeedIndex, 2);
    EXPECT_EQ(c.speed.charSpeed, 25);
    EXPECT_EQ(c.speed.spacing, 1000);
    EXPECT_TRUE(c.speed.speedStepEnabled);
    EXPECT_EQ(c.signalIndex, 7);
    EXPECT_EQ(c.noiseIndex, 0);
    EXPECT_FALSE(c.qsb);
    EXPECT_FALSE(c.chirp);
    EXPECT_FALSE(c.straightKey);
    EXPECT_FALSE(c.variableWeight);
    EXPECT_FALSE(c.speedStep);
    // Dither is offered here but not checked; being offered does not turn it on.
    EXPECT_FALSE(c.speedDitherOn());
    EXPECT_FALSE(c.pitchDither);
    EXPECT_FALSE(c.qrm);
    EXPECT_EQ(c.fistQuality, 0);
    EXPECT_EQ(c.speedDitherSize, 0);
}

TEST_F(SignalControlsTest, NoEffectiveSpeedKeepsFullSpacingWithoutSpeedDither)
{
    m_store.write(Setting::Delay, -1);
    m_store.write(Setting::SpeedStep, 1);
    // An effective index of -1 still gives the full spacing of 1000, as on a first start, yet
    // dither is not offered. Full spacing alone therefore does not enable it, even with SpeedStep
    // stored as 1.
    for (const int speed : {2, -1}) {
        m_store.write(Setting::Speed, speed);
        const SignalControls c = SignalControls::fromSettings(m_store);
        EXPECT_EQ(c.speed.effectiveIndex, -1) << speed;
        EXPECT_EQ(c.speed.spacing, 1000) << speed;
        EXPECT_FALSE(c.speed.speedStepEnabled) << speed;
        EXPECT_FALSE(c.speedDitherOn()) << speed;
    }
}

TEST_F(SignalControlsTest, StoredValuesAreClampedToTheirControls)
{
    struct Stored
    {
        const IntSetting &setting;
        int value;
    };
    const Stored stored[] = {
        {Setting::Pitch, 2000},
        {Setting::Speed, 30},
        {Setting::Delay, 3},
        {Setting::NoiseLevel, 4},
        {Setting::Chirp, 1},
        {Setting::StraightKey, 2},
        {Setting::Qrm, 1},
        {Setting::SignalLevel, 9},
        {Setting::Qsb, 1},
        {Setting::QsbMode, 1},
        {Setting::QsbType, 1},
        {Setting::SpeedStep, 1},
        {Setting::PitchDither, 1},
        {Setting::VariableWeighting, 1},
        {Setting::SpeedDitherSize, 1},
        {Setting::StraightKeyFist, 1},
    };
    // Everything is written before the single read, so one out-of-range value must not disturb the
    // others: pitch 2000 comes down to 1500 and signal index 9 to 7, while noise index 4 stays.
    for (const Stored &s : stored)
        m_store.write(s.setting, s.value);
    const SignalControls c = SignalControls::fromSettings(m_store);
    EXPECT_EQ(c.pitch, 1500);
    EXPECT_EQ(c.speed.charSpeed, 80);
    EXPECT_EQ(c.speed.effectiveIndex, 3);
    EXPECT_EQ(c.speed.spacing, 625);
    EXPECT_FALSE(c.speed.speedStepEnabled);
    EXPECT_TRUE(c.speedStep);
    EXPECT_FALSE(c.speedDitherOn()); // checked but not offered below full speed
    EXPECT_EQ(c.noiseIndex, 4);
    EXPECT_TRUE(c.chirp);
    EXPECT_FALSE(c.straightKey); // a grayed box is not checked
    EXPECT_TRUE(c.qrm);
    EXPECT_EQ(c.signalIndex, 7);
    EXPECT_TRUE(c.qsb);
    EXPECT_EQ(c.qsbMode, 1);
    EXPECT_EQ(c.qsbType, 1);
    EXPECT_TRUE(c.pitchDither);
    EXPECT_TRUE(c.variableWeight);
    EXPECT_EQ(c.speedDitherSize, 1);
    EXPECT_EQ(c.fistQuality, 1);
}

TEST_F(SignalControlsTest, LowPitchClampsToTheSpinnerMinimum)
{
    m_store.write(Setting::Pitch, 100);
    EXPECT_EQ(SignalControls::fromSettings(m_store).pitch, 350);
}

} // namespace

TEST_F(SignalControlsTest, TimingAndKeyingEdgeAreReadAsStoredAndClamped)
{
    EXPECT_FALSE(SignalControls::fromSettings(m_store).style.standard());
    EXPECT_EQ(SignalControls::fromSettings(m_store).style.edgeMs, 5);
    // Timing 2 counts as standard just as 1 does. Edges are held to 2 through 10 ms, so 1 becomes
    // 2 and 40 becomes 10, and an edge of 7 is kept even when timing is 0.
    const struct
    {
        int timing, edge;
        bool standard;
        int edgeMs;
    } cases[] = {{1, 7, true, 7}, {0, 7, false, 7}, {2, 1, true, 2}, {1, 40, true, 10}};
    for (const auto &c : cases) {
        m_store.write(Setting::Timing, c.timing);
        m_store.write(Setting::KeyingEdge, c.edge);
        const SynthesisStyle style = SignalControls::fromSettings(m_store).style;
        EXPECT_EQ(style.standard(), c.standard) << c.timing;
        EXPECT_EQ(style.edgeMs, c.edgeMs) << c.edge;
    }
}
