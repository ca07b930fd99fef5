/*
 * Turns the chosen items of the two speed groups into a character speed, a spacing factor, item
 * labels and the availability of speed dither. Nothing is kept here: a change reads the current
 * SpeedState and returns a new one for the caller to store. A character-speed change runs an
 * effective-speed change inside itself when another item than 0 was selected, and loadSpeedState
 * chains both.
 */
#include "signal/SpeedSelection.h"

#include <algorithm>

std::array<QString, SpeedSelection::kEffectiveSpeedCount> effectiveSpeedLabels(int charSpeed)
{
    std::array<QString, SpeedSelection::kEffectiveSpeedCount> labels;
    labels[0] = QString::asprintf("%d", charSpeed);
    // Multiplied before the integer division, so only the end result is truncated: 25 wpm at
    // factor 875 gives 21875 / 1000 = 21.
    for (int i = 1; i < SpeedSelection::kEffectiveSpeedCount; ++i)
        labels[i] = QString::asprintf("%d", charSpeed * SpeedSelection::kFactors[i] / 1000);
    return labels;
}

int standardEffectiveSpeed(int charSpeed, int effectiveIndex)
{
    if (effectiveIndex <= 0 || effectiveIndex >= SpeedSelection::kEffectiveSpeedCount)
        return charSpeed;
    // 15 wpm at item 7 gives 1875 / 1000 = 1, raised to 2; the inner min keeps that floor from
    // exceeding a character speed below 2.
    return std::max(charSpeed * SpeedSelection::kFactors[effectiveIndex] / 1000,
                    std::min(charSpeed, kSlowestStandardEffectiveWpm));
}

int effectiveWpm(int charSpeed, int effectiveIndex, Timing timing)
{
    const int item = std::clamp(effectiveIndex, 0, SpeedSelection::kEffectiveSpeedCount - 1);
    return effectiveSpeedLabels(charSpeed, timing)[static_cast<std::size_t>(item)].toInt();
}

std::array<QString, SpeedSelection::kEffectiveSpeedCount> effectiveSpeedLabels(int charSpeed,
                                                                               Timing timing)
{
    if (timing == Timing::Classic)
        return effectiveSpeedLabels(charSpeed);
    std::array<QString, SpeedSelection::kEffectiveSpeedCount> labels;
    for (int i = 0; i < SpeedSelection::kEffectiveSpeedCount; ++i)
        labels[i] = QString::asprintf("%d", standardEffectiveSpeed(charSpeed, i));
    return labels;
}

EffectiveSpeedChange changeEffectiveSpeed(const SpeedState &current, int newIndex, bool windowShown)
{
    EffectiveSpeedChange change;
    change.state = current;
    change.state.effectiveIndex = newIndex;
    change.state.speedStepEnabled = false;
    // An index outside the items, such as -1, is still stored but leaves the previous spacing in
    // force.
    if (newIndex >= 0 && newIndex < SpeedSelection::kEffectiveSpeedCount)
        change.state.spacing = SpeedSelection::kFactors[newIndex];
    if (newIndex == 0 && current.charSpeedIndex > 0)
        change.state.speedStepEnabled = true;
    change.runModeChange = windowShown;
    return change;
}

CharacterSpeedChange changeCharacterSpeed(const SpeedState &current, int newIndex, bool windowShown)
{
    CharacterSpeedChange change;
    SpeedState &state = change.state;
    state = current;
    state.charSpeedIndex = newIndex;
    state.charSpeed = SpeedSelection::charSpeedForIndex(newIndex);
    // Judged against the effective item still selected; selecting item 0 below may change it.
    state.speedStepEnabled = newIndex > 0 && current.effectiveIndex == 0;
    change.effectiveLabels = effectiveSpeedLabels(state.charSpeed);
    if (current.effectiveIndex != 0) {
        // Works on the updated state, not on current, so dither is judged by the new character
        // item.
        const EffectiveSpeedChange effective = changeEffectiveSpeed(state, 0, windowShown);
        state = effective.state;
        change.effectiveClickRan = true;
        change.runModeChange = effective.runModeChange;
    }
    state.effectiveIndex = 0;
    return change;
}

SpeedState loadSpeedState(int speedIndex, int delayIndex)
{
    speedIndex = std::clamp(speedIndex, 0, SpeedSelection::kCharacterSpeedCount - 1);
    delayIndex = std::clamp(delayIndex, 0, SpeedSelection::kEffectiveSpeedCount - 1);
    SpeedState state;
    // Character speed goes first because it puts the effective item back to 0. Indices 1 and 3 end
    // at 20 wpm, spacing 625, dither off.
    state = changeCharacterSpeed(state, speedIndex, false).state;
    if (delayIndex != state.effectiveIndex)
        state = changeEffectiveSpeed(state, delayIndex, false).state;
    return changeEffectiveSpeed(state, state.effectiveIndex, false).state;
}
