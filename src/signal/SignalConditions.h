#pragma once

#include "signal/DitherValues.h"
#include "signal/FadingPhases.h"
#include "signal/SignalControls.h"

/// "Effective Mode": which silences a text session stretches.
enum class EffectiveMode
{
    Words = 0, // only the gaps between words
    Characters = 1, // the silence after every character
};

/// The arguments of one character's synthesis and output pass, taken just before it is
/// built so that a change of a control is heard from the next character on.
struct CharacterSignal
{
    int wpm = 0; // CharSpeed - speed reduction
    int pitch = 0; // Hz: pitch + 25 - pitch draw
    int spacing = 1000; // thousandths of the character period
    int level = 100; // percent, 0..100
    int noiseAmplitude = 0; // 0 for no noise
    bool straightKey = false;
};

/// Level in percent for the output pass: 12.5 per signal step (the last item is full
/// level), faded by the fast or slow phase when QSB is on, truncated. Main thread only.
int characterLevel(const SignalControls &controls, const FadingPhases &phases);

/// Noise amplitude for the output pass: NoiseRadioGroup index × 3200 (0 when off).
int noiseAmplitude(const SignalControls &controls);

/// Words per minute of the next character: CharSpeed - speed reduction.
int characterSpeed(const SignalControls &controls, const DitherValues &dither);

/// Pitch in Hz of the next character: the pitch + 25 - pitch draw.
int characterPitch(const SignalControls &controls, const DitherValues &dither);

/// The spacing argument for the character at a master-list position (0 = word gap). A
/// random-group session spaces everything by Spacing; a text session in "Words" mode plays
/// characters at full spacing (1000) and stretches only the word gap. A character sent run
/// together ignores the spacing in the synthesis. effectiveMode is the stored "Effective
/// Mode" value (0 "Words", anything else "Characters").
int characterSpacing(int position, const SignalControls &controls, bool randomGroupMode,
                     int effectiveMode);

/// In standard timing, the effective speed of the next character in words per minute: that
/// of the selected effective-speed item, never above wpm, the character's own speed (with
/// speed dither the full effective speed follows the reduced character speed).
int characterEffectiveSpeed(const SignalControls &controls, int wpm);

/// Everything above for one character at once. Main thread only.
CharacterSignal characterSignal(int position, const SignalControls &controls,
                                const FadingPhases &phases, const DitherValues &dither,
                                bool randomGroupMode, int effectiveMode);
