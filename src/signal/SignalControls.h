#pragma once

#include <array>

#include "settings/SettingKeys.h"
#include "signal/SpeedSelection.h"
#include "signal/SynthesisStyle.h"

class SettingsStore;

/// The states of the main window's signal controls, plus the two values the window reads
/// once from the store at creation. The session engine takes it from the stored settings
/// when it is made and the main window keeps it in step with its controls; the engine reads
/// nothing else about the signal.
struct SignalControls
{
    /// CharSpeed, Spacing, both radio-group selections and whether speed dither is offered.
    SpeedState speed;
    /// PitchSpinner, Hz, in the range of Setting::Pitch.
    int pitch = 750;
    /// SignalRadioGroup: 0..7 for "S1" .. "S7", "S9".
    int signalIndex = 7;
    /// NoiseRadioGroup: 0..4 for "Off", "S3", "S5", "S7", "S9".
    int noiseIndex = 0;
    /// QSBCheckBox, QSBModeRadioGroup (0 "Fast", 1 "Slow"), QSBTypeRadioGroup (0 "Shallow",
    /// 1 "Deep").
    bool qsb = false;
    int qsbMode = 0;
    int qsbType = 0;
    bool chirp = false; // ChirpCheckBox
    bool straightKey = false; // HandSentCheckBox
    bool variableWeight = false; // WeightingCheckBox
    bool speedStep = false; // SpeedStepCheckBox checked (available: speed.speedStepEnabled)
    bool pitchDither = false; // PitchDitherCheckBox
    bool qrm = false; // QRMCheckBox, read at session begin
    /// "Straight Key Fist" as read at creation: 1 a bad fist, anything else a good one.
    int fistQuality = 0;
    /// "Speed Dither Size" as read at creation: 0 up to 5 wpm, otherwise up to 10 wpm.
    int speedDitherSize = 0;

    /// The timing and keying the signal is synthesised with, as stored; Classic by default.
    SynthesisStyle style;

    /// Speed dither is offered (the box is enabled) and asked for (the box is checked).
    bool speedDitherOn() const { return speed.speedStepEnabled && speedStep; }

    /// The controls as the main window loads them at creation: every stored value clamped to
    /// its control's range, a check box checked when its stored state is 1, and the speed
    /// handlers run as at creation (a negative "Speed" selects no character speed: 10 wpm).
    /// Main thread only.
    static SignalControls fromSettings(const SettingsStore &store);
};

/// One control state the engine keeps, tied to the setting it is stored in. A check box
/// (check) is on only when its stored state is 1: a grayed box, 2, is off. A choice or a
/// spinner (value) is brought into the setting's range, so a cleared choice, -1, reads as its
/// first item; a value no control limits is taken as it is.
struct SignalControlField
{
    const IntSetting *setting = nullptr;
    bool SignalControls::*check = nullptr;
    int SignalControls::*value = nullptr;

    /// Puts a value in its stored form into its state in controls. Pure; any thread.
    void load(SignalControls &controls, int stored) const
    {
        if (check)
            controls.*check = stored == 1;
        else
            controls.*value = setting->clamped(stored);
    }
};

/// Every control state the engine keeps that is read from one stored setting, both when the
/// engine is made (SignalControls::fromSettings) and from the main window's controls.
inline constexpr std::array kSignalControlFields{
    SignalControlField{.setting = &Setting::Pitch, .value = &SignalControls::pitch},
    SignalControlField{.setting = &Setting::NoiseLevel, .value = &SignalControls::noiseIndex},
    SignalControlField{.setting = &Setting::Chirp, .check = &SignalControls::chirp},
    SignalControlField{.setting = &Setting::StraightKey, .check = &SignalControls::straightKey},
    SignalControlField{.setting = &Setting::Qrm, .check = &SignalControls::qrm},
    SignalControlField{.setting = &Setting::SignalLevel, .value = &SignalControls::signalIndex},
    SignalControlField{.setting = &Setting::Qsb, .check = &SignalControls::qsb},
    SignalControlField{.setting = &Setting::QsbMode, .value = &SignalControls::qsbMode},
    SignalControlField{.setting = &Setting::QsbType, .value = &SignalControls::qsbType},
    SignalControlField{.setting = &Setting::SpeedStep, .check = &SignalControls::speedStep},
    SignalControlField{.setting = &Setting::PitchDither, .check = &SignalControls::pitchDither},
    SignalControlField{.setting = &Setting::VariableWeighting,
                       .check = &SignalControls::variableWeight},
    SignalControlField{.setting = &Setting::SpeedDitherSize,
                       .value = &SignalControls::speedDitherSize},
    SignalControlField{.setting = &Setting::StraightKeyFist, .value = &SignalControls::fistQuality},
};

/// The entry of kSignalControlFields for a setting; none when the engine keeps no state of
/// it. Pure; any thread.
const SignalControlField *signalControlField(const IntSetting &setting);
