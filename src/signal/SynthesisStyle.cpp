/*
 * Reads the timing choice and edge length into a plain value, bounding the edge here so that the
 * style holds one within the limits.
 */
#include "signal/SynthesisStyle.h"

#include <algorithm>

#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

SynthesisStyle SynthesisStyle::fromSettings(const SettingsStore &store)
{
    SynthesisStyle style;
    style.timing = store.read(Setting::Timing) == 0 ? Timing::Classic : Timing::Standard;
    style.edgeMs = std::clamp(store.read(Setting::KeyingEdge), Setting::kShortestKeyingEdgeMs,
                              Setting::kLongestKeyingEdgeMs);
    return style;
}
