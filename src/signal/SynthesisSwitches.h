#pragma once

#include "signal/KeyingEffects.h"

struct SignalControls;

/// The four keying switches the classic and the standard synthesis build a character with.
/// A plain value the session engine owns and hands to the synthesis with every character;
/// the switches keep their last values between sessions. Main thread only.
struct SynthesisSwitches
{
    bool straightKey = false; ///< straight-key fist: elements and gaps vary at random
    int fistQuality = 0; ///< 1 a bad fist (30 percent variation), anything else a good one (20)
    bool variableWeight = false; ///< a mark weight drawn from 30..69 percent
    bool chirp = false; ///< the frequency rises during every mark

    /// Just before each character is built: straightKey follows HandSentCheckBox and chirp
    /// follows ChirpCheckBox, so ticking either between two characters changes the very next
    /// one, and the window and the command line hand the boxes over the same way.
    void handOverForCharacter(const SignalControls &controls);

    /// At session begin: variableWeight follows WeightingCheckBox and fistQuality takes the
    /// fist quality read at window creation.
    void handOverAtSessionBegin(const SignalControls &controls);

    /// Click of WeightingCheckBox: variableWeight follows it once an active lesson set exists;
    /// before that the switch waits for session begin.
    void setWeighting(bool weightingChecked, bool lessonSetExists);

    /// The keying effects the switches ask for: a fist quality of 1 is the bad fist. Any
    /// thread.
    KeyingEffects effects() const;
};
