/*
 * Converts the raw stored integers into values the engine can use directly, clamping numbers and
 * reading flags as zero or not zero.
 */
#include "session/EngineSettings.h"

#include <algorithm>

#include "morse/CharacterList.h"
#include "session/CopyDisplay.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

EngineSettings EngineSettings::fromStore(const SettingsStore &store)
{
    EngineSettings s;
    s.controls = SignalControls::fromSettings(store);
    s.sessionMinutes = std::clamp(store.read(Setting::Session), 1, 60);
    s.useMfj = store.read(Setting::UseMfj) != 0;
    s.lessonSize = std::clamp(store.read(Setting::Letters), 2, CharacterList::kMaxSize - 1);
    s.favourRecent = store.read(Setting::FavourRecent) != 0;
    s.favourWeak = store.read(Setting::FavourWeak) != 0;
    const int delayItem = store.read(Setting::DisplayDelay);
    // Every negative item collapses to -1, no selection, and too large a one becomes the last: -7
    // gives -1 and 40 gives 12.
    s.displayDelayItem = delayItem < 0 ? -1 : std::min(delayItem, CopyDisplay::kDelayItemCount - 1);
    s.singleWordsOnly = store.read(Setting::SingleWordOnly) != 0;
    s.callbackMode = store.read(Setting::Callback) != 0;
    return s;
}
