#pragma once

#include "signal/KeyingEffects.h"

struct SignalControls;

/// The keying effects the classic and the standard synthesis build a character with, as the
/// session engine hands them over from the signal controls. A plain value the engine owns and
/// hands to the synthesis with every character; the effects keep their last values between
/// sessions. Main thread only.
struct SynthesisSwitches
{
    /// What the next character is keyed with; its fistPercent is 20 (a good fist) until a
    /// session begins with a bad one.
    KeyingEffects effects;

    /// Just before each character is built: the effects a box switches at once (the straight
    /// key and chirp) follow their boxes, so ticking either between two characters changes the
    /// very next one, and the window and the command line hand the boxes over the same way.
    void handOverForCharacter(const SignalControls &controls);

    /// At session begin: the effects that hold for a whole session (the weighting) follow
    /// their boxes, and the fist takes the quality read at window creation (1 a bad fist, 30
    /// percent; anything else a good one, 20).
    void handOverAtSessionBegin(const SignalControls &controls);

    /// Click of WeightingCheckBox: the weighting follows it once an active lesson set exists;
    /// before that it waits for session begin.
    void setWeighting(bool weightingChecked, bool lessonSetExists);
};
