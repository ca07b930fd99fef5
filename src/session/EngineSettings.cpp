/*
 * Turns the stored settings into the engine's starting values, cutting numbers to their settings'
 * ranges and taking any non-zero value as on for the switches.
 */
#include "session/EngineSettings.h"

#include <algorithm>

#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

EngineSettings EngineSettings::fromStore(const SettingsStore &store)
{
    EngineSettings s;
    s.controls = SignalControls::fromSettings(store);
    s.sessionMinutes = Setting::Session.clamped(store.read(Setting::Session));
    s.useMfj = store.read(Setting::UseMfj) != 0;
    s.lessonSize = Setting::Letters.clamped(store.read(Setting::Letters));
    s.favourRecent = store.read(Setting::FavourRecent) != 0;
    s.favourWeak = store.read(Setting::FavourWeak) != 0;
    const int delayItem = store.read(Setting::DisplayDelay);
    // A stored -5 becomes -1, and an item past the end of the list becomes its last.
    s.displayDelayItem = delayItem < 0 ? -1 : std::min(delayItem, Setting::DisplayDelay.high);
    s.singleWordsOnly = store.read(Setting::SingleWordOnly) != 0;
    s.callbackMode = store.read(Setting::Callback) != 0;
    return s;
}
