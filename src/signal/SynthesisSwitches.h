#pragma once

struct SignalControls;

/// When the signal controls hand the four class-wide switches to MorseCode. The switches keep
/// their last values between sessions. Main thread only.
namespace SynthesisSwitches {

/// Just before each character is built: StraightKey follows HandSentCheckBox and Chirp follows
/// ChirpCheckBox, so ticking either between two characters changes the very next one, and
/// the window and the command line hand the boxes over the same way.
void handOverForCharacter(const SignalControls &controls);

/// At session begin: VariableWeight follows WeightingCheckBox and FistQuality takes the fist
/// quality read at window creation.
void handOverAtSessionBegin(const SignalControls &controls);

/// Click of WeightingCheckBox: VariableWeight follows it once an active lesson set exists;
/// before that the switch waits for session begin.
void WeightingCheckBoxClick(bool weightingChecked, bool lessonSetExists);

} // namespace SynthesisSwitches
