#pragma once

struct SignalControls;

/// When the signal controls hand the four class-wide switches to MorseCode. The switches keep
/// their last values between sessions. Main thread only.
namespace SynthesisSwitches {

/// Just before each character is built: StraightKey follows HandSentCheckBox, so ticking it
/// between two characters changes the very next one.
void handOverForCharacter(const SignalControls &controls);

/// At session begin: VariableWeight follows WeightingCheckBox and FistQuality takes the fist
/// quality read at window creation.
void handOverAtSessionBegin(const SignalControls &controls);

/// Click of ChirpCheckBox or HandSentCheckBox (and loading "Chirp" at creation): Chirp
/// follows ChirpCheckBox.
void ChirpCheckBoxClick(bool chirpChecked);

/// Click of WeightingCheckBox: VariableWeight follows it once an active lesson set exists;
/// before that the switch waits for session begin.
void WeightingCheckBoxClick(bool weightingChecked, bool lessonSetExists);

} // namespace SynthesisSwitches
