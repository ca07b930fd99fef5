/*
 * Checks that sending settings read from a store take their defaults where nothing is stored, and
 * are pulled into range where a stored or passed value lies outside it.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "TestEnvironment.h"
#include "keying/SendingSettings.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

TEST(SendingSettingsTest, DefaultsAndStoredValuesClamped)
{
    const QString file = QDir(testRootFolder()).filePath(QStringLiteral("sending.ini"));
    SendingSettings defaults;
    defaults.keyer = KeyerSettings{KeyerMode::IambicB, 20, 50, 44100};
    defaults.pitch = 600;
    EXPECT_EQ(SendingSettings::fromStore(SettingsStore(file), 600), defaults);

    SettingsStore store(file);
    store.write(Setting::KeyerMode, 9);
    store.write(Setting::KeyerWpm, 400);
    store.write(Setting::KeyerWeighting, 3);
    store.write(Setting::SwapPaddles, 1);
    store.write(Setting::SidetoneOn, 0);
    SendingSettings clamped = defaults;
    // Mode 9 ends up as Ultimatic, 400 wpm as 60 and weighting 3 as 25; the requested pitch of
    // 99999 stops at the range's upper end.
    clamped.keyer = KeyerSettings{KeyerMode::Ultimatic, 60, 25, 44100};
    clamped.swapPaddles = true;
    clamped.sidetone = false;
    clamped.pitch = Setting::Pitch.high;
    EXPECT_EQ(SendingSettings::fromStore(store, 99999), clamped);
}
