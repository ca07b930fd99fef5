/*
 * Turns the control states, fading phases and dither draws into the plain numbers one character is
 * synthesised and played with. Each function is a pure calculation on its arguments and keeps no
 * state. characterSignal gathers the results into one record, except the effective speed, which is
 * computed separately from a given wpm.
 */
#include "signal/SignalConditions.h"

#include <algorithm>
#include <cmath>

int characterLevel(const SignalControls &controls, const FadingPhases &phases)
{
    double level = (controls.signalIndex + 1) * 25 * 0.5;
    if (controls.qsb) {
        const double phase = controls.qsbMode == 0 ? phases.fast : phases.slow;
        // The sine maps to 0..1, so depth runs from 100 down to 70 percent (shallow) or 30 (deep).
        // Signal index 0 at the deepest fade gives 12.5 * 0.30 = 3.75, truncated to 3.
        const double fading = (1.0 - std::sin(phase)) * 0.5;
        const double depth = controls.qsbType == 0 ? 100.0 - 30.0 * fading : 100.0 - 70.0 * fading;
        level = level * depth * 0.01;
    }
    return static_cast<int>(level);
}

int noiseAmplitude(const SignalControls &controls)
{
    return controls.noiseIndex * 3200;
}

int characterSpeed(const SignalControls &controls, const DitherValues &dither)
{
    return controls.speed.charSpeed - dither.speedReduction;
}

int characterPitch(const SignalControls &controls, const DitherValues &dither)
{
    return controls.pitch + 25 - dither.pitchDraw;
}

int characterSpacing(int position, const SignalControls &controls, bool randomGroupMode,
                     int effectiveMode)
{
    if (randomGroupMode || position == 0)
        return controls.speed.spacing;
    return effectiveMode == static_cast<int>(EffectiveMode::Words) ? 1000 : controls.speed.spacing;
}

int characterEffectiveSpeed(const SignalControls &controls, int wpm)
{
    if (controls.speed.effectiveIndex <= 0)
        return wpm;
    // Looked up by the undithered speed; with 20 wpm dithered to 15, an item of 18 is capped at
    // 15.
    return std::min(
        wpm, standardEffectiveSpeed(controls.speed.charSpeed, controls.speed.effectiveIndex));
}

CharacterSignal characterSignal(int position, const SignalControls &controls,
                                const FadingPhases &phases, const DitherValues &dither,
                                bool randomGroupMode, int effectiveMode)
{
    CharacterSignal s;
    s.wpm = characterSpeed(controls, dither);
    s.pitch = characterPitch(controls, dither);
    s.spacing = characterSpacing(position, controls, randomGroupMode, effectiveMode);
    s.level = characterLevel(controls, phases);
    s.noiseAmplitude = noiseAmplitude(controls);
    s.straightKey = controls.straightKey;
    return s;
}
