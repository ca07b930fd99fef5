#pragma once

#include <algorithm>
#include <limits>

// Every value the trainer keeps in its settings store, written down once: section, name,
// default and, for a value a control limits, its range. Every read goes through one of these
// entries, and every control, clamp and command-line option takes its range from it, so two
// places can never disagree on a default or a range.

struct IntSetting
{
    const char *section;
    const char *name;
    int defaultValue;
    /// The values its control offers: a spinner's range, or 0 .. the last item of a choice.
    /// Unlimited for a value no control limits (a mask, a state kept as it is stored).
    int low = std::numeric_limits<int>::min();
    int high = std::numeric_limits<int>::max();

    /// value brought into the range. Pure; any thread.
    constexpr int clamped(int value) const { return std::clamp(value, low, high); }
    /// The number of items of a choice stored as its index from 0.
    constexpr int itemCount() const { return high + 1; }
};

struct StringSetting
{
    const char *section;
    const char *name;
    const char *defaultValue;
};

namespace Setting {

inline constexpr const char kSetup[] = "Setup";
inline constexpr const char kFormState[] = "FormState";

// "Setup", in the order the main window loads them at start.
inline constexpr IntSetting Pitch{kSetup, "Pitch", 750, 350, 1500};
inline constexpr IntSetting Letters{kSetup, "Letters", 2, 2, 64};
inline constexpr IntSetting Speed{kSetup, "Speed", 2, 0, 13};
inline constexpr IntSetting Delay{kSetup, "Delay", 0, 0, 7};
inline constexpr IntSetting Display{kSetup, "Display", 1};
inline constexpr IntSetting UseMfj{kSetup, "Use MFJ", 0};
inline constexpr IntSetting Callback{kSetup, "Callback", 0};
inline constexpr IntSetting Port{kSetup, "Port", 0};
inline constexpr IntSetting DisplayDelay{kSetup, "Display Delay", 1, 0, 12};
inline constexpr IntSetting NoiseLevel{kSetup, "Noise Level", 0, 0, 4};
inline constexpr IntSetting Chirp{kSetup, "Chirp", 0};
inline constexpr IntSetting StraightKey{kSetup, "Straight Key", 0};
inline constexpr IntSetting Qrm{kSetup, "QRM", 0};
inline constexpr IntSetting SignalLevel{kSetup, "Signal Level", 7, 0, 7};
inline constexpr IntSetting Qsb{kSetup, "QSB", 0};
inline constexpr IntSetting QsbMode{kSetup, "QSB Mode", 0, 0, 1};
inline constexpr IntSetting QsbType{kSetup, "QSB Type", 0, 0, 1};
inline constexpr IntSetting SpeedStep{kSetup, "Speed Step", 0};
inline constexpr IntSetting PitchDither{kSetup, "Pitch Dither", 0};
inline constexpr IntSetting VariableWeighting{kSetup, "Variable Weighting", 0};
inline constexpr IntSetting SpeedDitherSize{kSetup, "Speed Dither Size", 0};
inline constexpr IntSetting StraightKeyFist{kSetup, "Straight Key Fist", 0};
inline constexpr IntSetting FavourRecent{kSetup, "Favour Recent", 0};
inline constexpr IntSetting WordFilter{kSetup, "Word Filter", 67108863};
inline constexpr IntSetting SingleWordOnly{kSetup, "Single Word Only", 0};
inline constexpr IntSetting MaxWordLength{kSetup, "Max Word Length", 20, 2, 100};
inline constexpr StringSetting CommonWordFile{kSetup, "Common Word File",
                                              "Word Files\\1000 Common Words.txt"};
inline constexpr StringSetting QsoFile{kSetup, "QSO File", "QSO Files\\QSO.txt"};

// "Setup", read elsewhere.
inline constexpr IntSetting FontSize{kSetup, "FontSize", 10};
inline constexpr StringSetting FontName{kSetup, "Font Name", "Arial"};
inline constexpr IntSetting Session{kSetup, "Session", 5, 1, 60};
inline constexpr IntSetting Pause{kSetup, "Pause", 1, 1, 60};
inline constexpr IntSetting EffectiveMode{kSetup, "Effective Mode", 0};
inline constexpr IntSetting Mp3BitRate{kSetup, "MP3 Bit Rate", 1};
inline constexpr IntSetting CommonWordsSize{kSetup, "Common Words Size", 0};
inline constexpr IntSetting Session1{kSetup, "Session1", -1};
inline constexpr IntSetting Session2{kSetup, "Session2", -1};
// Our own additions, written only once they differ from what is stored, so a learner who
// never uses them keeps the settings file as it was.
/// Random groups favour the characters with the most recent errors.
inline constexpr IntSetting FavourWeak{kSetup, "Favour Weak Characters", 0};
/// A copy box takes the copy while a random-group or word session plays.
inline constexpr IntSetting TypeWhileListening{kSetup, "Type While Listening", 0};
// Our own addition: a serial device path that wins over "Port" when set.
inline constexpr StringSetting PortDevice{kSetup, "Port Device", ""};
// Our own addition: 0 the trainer's classic timing and keying, 1 standard timing with shaped
// keying; and the length of a shaped keying edge in milliseconds.
inline constexpr IntSetting Timing{kSetup, "Timing", 0};
inline constexpr IntSetting KeyingEdge{kSetup, "Keying Edge", 5, 2, 10};
// Our own addition: a character added from Check Copy's offer is played to the learner first.
inline constexpr IntSetting IntroduceNewCharacters{kSetup, "Introduce New Characters", 1};
// Our own addition: the sound output device by the name PortAudio gives it; empty: the
// system's default device.
inline constexpr StringSetting SoundDevice{kSetup, "Sound Device", ""};
// Our own addition: the windows' colours, 0 as the desktop prefers, 1 light, 2 dark.
inline constexpr IntSetting Theme{kSetup, "Theme", 0};
// Our own addition: the speed a callsign ladder starts at, words per minute.
inline constexpr IntSetting LadderStartSpeed{kSetup, "Callsign Ladder Start Speed", 20, 10, 50};

// "FormState": the main window's placement. Booleans are stored as "0"/"1".
inline constexpr IntSetting FormMaximized{kFormState, "Maximized", 0};
inline constexpr IntSetting FormLeft{kFormState, "Left", 0};
inline constexpr IntSetting FormTop{kFormState, "Top", 0};
inline constexpr IntSetting FormRight{kFormState, "Right", 0};
inline constexpr IntSetting FormBottom{kFormState, "Bottom", 0};
inline constexpr IntSetting FormSaved{kFormState, "Saved", 0};

// User-defined characters: sections "MorseLetter1" .. "MorseLetter24".
inline constexpr const char kMorseLetterFormat[] = "MorseLetter%1";
inline constexpr const char kContent[] = "Content";
inline constexpr const char kDisplay[] = "Display";
inline constexpr int kUserCharacterSlots = 24;

} // namespace Setting
