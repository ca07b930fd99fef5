#pragma once

#include <array>

#include <QString>

#include "settings/SettingKeys.h"
#include "signal/SynthesisStyle.h"

/// The character speed and effective speed choices of the main window and what follows from
/// them. The window binds its two radio groups to these functions and shows the result; the
/// command line runs the same functions, so both end in the same state.
namespace SpeedSelection {

// The items of the two radio groups, as the stored settings know them.
inline constexpr int kCharacterSpeedCount = Setting::Speed.itemCount(); // 15 .. 80 wpm, steps of 5
inline constexpr int kEffectiveSpeedCount = Setting::Delay.itemCount();
/// Effective-speed factors in thousandths of the full character period, by item index.
inline constexpr std::array<int, kEffectiveSpeedCount> kFactors{1000, 875, 750, 625,
                                                                500,  375, 250, 125};

/// Words per minute of a character-speed item: index × 5 + 15.
constexpr int charSpeedForIndex(int index)
{
    return index * 5 + 15;
}

} // namespace SpeedSelection

/// The main window's speed values. CharSpeed and Spacing change only through the two click
/// functions below.
struct SpeedState
{
    /// RadioGroup1 selection, 0..13; -1 while nothing is selected (before the stored "Speed"
    /// has been loaded).
    int charSpeedIndex = -1;
    /// CodeSpeedRadioGroup selection, 0..7; -1 while nothing is selected (a stored "Delay"
    /// below 0).
    int effectiveIndex = 0;
    /// CharSpeed, words per minute.
    int charSpeed = 0;
    /// Spacing, the effective-speed factor in thousandths.
    int spacing = 1000;
    /// Whether SpeedStepCheckBox is enabled (speed dither is available).
    bool speedStepEnabled = false;
};

/// What a new character speed makes the window show.
struct CharacterSpeedChange
{
    SpeedState state;
    /// The eight relabelled effective-speed items, "%d" of the speed each gives.
    std::array<QString, SpeedSelection::kEffectiveSpeedCount> effectiveLabels;
    /// True when another effective item was selected, so that selecting item 0 ran
    /// changeEffectiveSpeed (its effects are already in state).
    bool effectiveClickRan = false;
    /// True when lessonChanged must run afterwards (through that click).
    bool runModeChange = false;
};

/// What a new effective speed makes the window show.
struct EffectiveSpeedChange
{
    SpeedState state;
    /// True when lessonChanged must run afterwards.
    bool runModeChange = false;
};

/// A character-speed item chosen (changeCharacterSpeed): sets CharSpeed, relabels the effective
/// items, returns the effective speed to full and says whether speed dither is offered.
/// windowShown: the main window has been shown at least once. Main thread only.
CharacterSpeedChange changeCharacterSpeed(const SpeedState &current, int newIndex,
                                          bool windowShown);

/// An effective-speed item chosen (changeEffectiveSpeed): sets Spacing and the
/// availability of speed dither. Main thread only.
EffectiveSpeedChange changeEffectiveSpeed(const SpeedState &current, int newIndex,
                                          bool windowShown);

/// The eight effective-speed item texts at a character speed in wpm: the speed each factor
/// gives, truncated ("20", "17", "15", "12", "10", "7", "5", "2" at 20 wpm).
std::array<QString, SpeedSelection::kEffectiveSpeedCount> effectiveSpeedLabels(int charSpeed);

/// In standard timing: the effective speed in words per minute that an effective-speed item
/// gives at a character speed: the character speed for item 0, otherwise the speed its factor
/// gives, truncated to whole words per minute and at least kSlowestStandardEffectiveWpm.
/// Any thread.
int standardEffectiveSpeed(int charSpeed, int effectiveIndex);
inline constexpr int kSlowestStandardEffectiveWpm = 2;

/// The eight effective-speed item texts for a timing: in Classic effectiveSpeedLabels, in
/// Standard "%d" of the speed each item really gives (standardEffectiveSpeed).
std::array<QString, SpeedSelection::kEffectiveSpeedCount> effectiveSpeedLabels(int charSpeed,
                                                                               Timing timing);
/// The effective speed an item stands for, in words per minute: its label's number (an index
/// outside the items counts as the nearest). Pure.
int effectiveWpm(int charSpeed, int effectiveIndex, Timing timing);

/// The state the main window reaches at creation from the stored "Speed" and "Delay" item
/// indices (clamped to the groups' items, as the controls do): the character speed loaded
/// from no selection, then the effective speed loaded, then the effective click once more.
/// For the command line and tests; the window gets there through its own handlers.
SpeedState loadSpeedState(int speedIndex, int delayIndex);
