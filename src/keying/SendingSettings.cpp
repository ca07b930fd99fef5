/*
 * Builds a settings value from the store and the caller's pitch, clamping each number to its
 * setting's range; the level keeps its default.
 */
#include "keying/SendingSettings.h"

#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

SendingSettings SendingSettings::fromStore(const SettingsStore &store, int pitchHz)
{
    const auto read = [&](const IntSetting &setting) {
        return setting.clamped(store.read(setting));
    };
    SendingSettings settings;
    // Clamping comes before the cast, so an out-of-range stored number never becomes a mode.
    settings.keyer.mode = static_cast<KeyerMode>(read(Setting::KeyerMode));
    settings.keyer.wpm = read(Setting::KeyerWpm);
    settings.keyer.weighting = read(Setting::KeyerWeighting);
    settings.swapPaddles = read(Setting::SwapPaddles) != 0;
    settings.sidetone = read(Setting::SidetoneOn) != 0;
    settings.pitch = Setting::Pitch.clamped(pitchHz);
    return settings;
}
