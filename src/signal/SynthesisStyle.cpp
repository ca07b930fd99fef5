/*
 * Builds a synthesis style from two stored settings, turning out-of-range numbers into usable
 * values instead of reporting an error.
 */
#include "signal/SynthesisStyle.h"

#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

SynthesisStyle SynthesisStyle::fromSettings(const SettingsStore &store)
{
    SynthesisStyle style;
    style.timing = store.read(Setting::Timing) == 0 ? Timing::Classic : Timing::Standard;
    style.edgeMs = Setting::KeyingEdge.clamped(store.read(Setting::KeyingEdge));
    return style;
}
