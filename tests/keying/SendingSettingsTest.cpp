#include <gtest/gtest.h>

#include <QDir>

#include "TestEnvironment.h"
#include "keying/SendingSettings.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

TEST(SendingSettingsTest, DefaultsAndStoredValuesClamped)
{
    const QString file = QDir(testRootFolder()).filePath(QStringLiteral("sending.ini"));
    {
        const SettingsStore fresh(file);
        const SendingSettings settings = SendingSettings::fromStore(fresh, 600);
        EXPECT_EQ(settings.keyer.mode, KeyerMode::IambicB);
        EXPECT_EQ(settings.keyer.wpm, 20);
        EXPECT_EQ(settings.keyer.weighting, 50);
        EXPECT_FALSE(settings.swapPaddles);
        EXPECT_TRUE(settings.sidetone);
        EXPECT_EQ(settings.pitch, 600);
    }
    SettingsStore store(file);
    store.write(Setting::KeyerMode, 9);
    store.write(Setting::KeyerWpm, 400);
    store.write(Setting::KeyerWeighting, 3);
    store.write(Setting::SwapPaddles, 1);
    store.write(Setting::SidetoneOn, 0);
    const SendingSettings settings = SendingSettings::fromStore(store, 99999);
    EXPECT_EQ(settings.keyer.mode, KeyerMode::Ultimatic);
    EXPECT_EQ(settings.keyer.wpm, 60);
    EXPECT_EQ(settings.keyer.weighting, 25);
    EXPECT_TRUE(settings.swapPaddles);
    EXPECT_FALSE(settings.sidetone);
    EXPECT_EQ(settings.pitch, Setting::Pitch.high);
}
