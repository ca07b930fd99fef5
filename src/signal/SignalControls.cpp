#include "signal/SignalControls.h"

#include <algorithm>

#include "settings/SettingsStore.h"

namespace {

// A stored value brought into its control's range.
int clampedIndex(const SettingsStore &store, const IntSetting &setting)
{
    return setting.clamped(store.read(setting));
}

// Check-box states are stored as 0 unchecked, 1 checked, 2 grayed; only 1 reads as checked.
bool checked(const SettingsStore &store, const IntSetting &setting)
{
    return store.read(setting) == 1;
}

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
    c.pitch = clampedIndex(store, Setting::Pitch);
    c.speed = loadedSpeed(store.read(Setting::Speed), store.read(Setting::Delay));
    c.noiseIndex = clampedIndex(store, Setting::NoiseLevel);
    c.chirp = checked(store, Setting::Chirp);
    c.straightKey = checked(store, Setting::StraightKey);
    c.qrm = checked(store, Setting::Qrm);
    c.signalIndex = clampedIndex(store, Setting::SignalLevel);
    c.qsb = checked(store, Setting::Qsb);
    c.qsbMode = clampedIndex(store, Setting::QsbMode);
    c.qsbType = clampedIndex(store, Setting::QsbType);
    c.speedStep = checked(store, Setting::SpeedStep);
    c.pitchDither = checked(store, Setting::PitchDither);
    c.variableWeight = checked(store, Setting::VariableWeighting);
    c.speedDitherSize = store.read(Setting::SpeedDitherSize);
    c.fistQuality = store.read(Setting::StraightKeyFist);
    c.style = SynthesisStyle::fromSettings(store);
    return c;
}
