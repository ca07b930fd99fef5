#include "signal/SignalControls.h"

#include <algorithm>

#include "settings/SettingsStore.h"

namespace {

// A negative "Speed" leaves the speed group without a selection: the character speed is then
// 15 + 5 x -1 and only the effective speed is loaded. A negative "Delay" leaves the
// effective-speed group without one: the spacing stays full, and speed dither, offered only
// with item 0 selected, is not, as the window shows it.
SpeedState loadedSpeed(int speedIndex, int delayIndex)
{
    SpeedState state;
    if (speedIndex >= 0) {
        state = loadSpeedState(speedIndex, std::max(delayIndex, 0));
    } else {
        state.charSpeed = SpeedSelection::charSpeedForIndex(-1);
        state
            = changeEffectiveSpeed(
                  state, std::clamp(delayIndex, 0, SpeedSelection::kEffectiveSpeedCount - 1), false)
                  .state;
    }
    if (delayIndex < 0)
        state = changeEffectiveSpeed(state, -1, false).state;
    return state;
}

} // namespace

SignalControls SignalControls::fromSettings(const SettingsStore &store)
{
    SignalControls c;
    for (const SignalControlField &field : kSignalControlFields)
        field.load(c, store.read(*field.setting));
    c.speed = loadedSpeed(store.read(Setting::Speed), store.read(Setting::Delay));
    c.style = SynthesisStyle::fromSettings(store);
    return c;
}

const SignalControlField *signalControlField(const IntSetting &setting)
{
    const auto *found = std::find_if(
        kSignalControlFields.begin(), kSignalControlFields.end(),
        [&setting](const SignalControlField &field) { return field.setting == &setting; });
    return found == kSignalControlFields.end() ? nullptr : found;
}
