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

// "Sending": the learner's own key, the keyer and the sidetone. None is written until the
// learner changes it in the setup dialog, so a settings file without sending stays as it was.
inline constexpr const char kSending[] = "Sending";
/// Where the key is read: 0 keyboard, 1 mouse on the practice area, 2 serial port modem
/// lines, 3 MIDI notes, 4 a tone on the sound-card input.
inline constexpr IntSetting KeySource{kSending, "Key Source", 0, 0, 4};
/// How contacts become elements: 0 straight key, 1 bug (dits automatic, dahs by hand),
/// 2 iambic A, 3 iambic B, 4 ultimatic.
inline constexpr IntSetting KeyerMode{kSending, "Keyer Mode", 3, 0, 4};
/// The keyer's speed in words per minute (PARIS: a dit lasts 1.2 / wpm seconds).
inline constexpr IntSetting KeyerWpm{kSending, "Keyer Speed", 20, 5, 60};
/// The keyer's dit and dah marks in percent of a dit-and-space period; 50 is standard.
inline constexpr IntSetting KeyerWeighting{kSending, "Keyer Weighting", 50, 25, 75};
/// Paddles swapped: the dit contact makes dahs and the dah contact dits.
inline constexpr IntSetting SwapPaddles{kSending, "Swap Paddles", 0, 0, 1};
/// The sidetone plays while the key is down; off for a rig or oscillator that makes its own.
inline constexpr IntSetting SidetoneOn{kSending, "Sidetone", 1, 0, 1};
/// Frames per buffer of the sidetone's own output stream; 0 the engine's measured default.
inline constexpr IntSetting SidetoneBufferFrames{kSending, "Sidetone Buffer Frames", 0, 0, 2048};
/// The serial device whose CTS and DSR lines carry the paddle contacts (straight key on
/// either), such as /dev/ttyUSB0; empty: none chosen yet.
inline constexpr StringSetting KeySerialDevice{kSending, "Key Serial Device", ""};
/// The MIDI input port by the name RtMidi gives it; empty: the first port offered.
inline constexpr StringSetting KeyMidiPort{kSending, "Key MIDI Port", ""};
/// The MIDI note numbers of the dit paddle, the dah paddle and the straight key. Adapters
/// that send 20 and 21 for the paddles are served by changing the first two.
inline constexpr IntSetting KeyMidiDitNote{kSending, "Key MIDI Dit Note", 1, 0, 127};
inline constexpr IntSetting KeyMidiDahNote{kSending, "Key MIDI Dah Note", 2, 0, 127};
inline constexpr IntSetting KeyMidiStraightNote{kSending, "Key MIDI Straight Note", 0, 0, 127};
/// The keyboard keys of the paddles and the straight key, as native scan codes (the X
/// server's key codes): Qt gives Left and Right Ctrl the same key code, the scan codes differ.
/// 37 is Left Ctrl, 105 Right Ctrl; 0 no key. With no straight key key, a straight key in the
/// straight key mode is keyed by either paddle key.
inline constexpr IntSetting KeyboardDitScanCode{kSending, "Keyboard Dit Key", 37, 0, 65535};
inline constexpr IntSetting KeyboardDahScanCode{kSending, "Keyboard Dah Key", 105, 0, 65535};
inline constexpr IntSetting KeyboardStraightScanCode{kSending, "Keyboard Straight Key", 0, 0,
                                                     65535};
/// The sound input device for a keyed tone, by the name PortAudio gives it; empty: the
/// system's default input.
inline constexpr StringSetting KeySoundInputDevice{kSending, "Key Sound Input Device", ""};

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
