#pragma once

#include <functional>

#include <QString>

#include "signal/TCWSender.h"

/// How the main window uses its two interfering stations: what it places on them, and the
/// pitch, speed and texts it gives them when a session with QRM begins.
namespace QrmRules {

/// The strength the window gives both stations.
inline constexpr TCWSender::SigStrength kStrength = TCWSender::SigStrength::S6;
/// The steady-tone pitch in Hz the window places on both stations.
inline constexpr int kQrmTonePitch = 575;

/// Pitches in Hz of the two stations around the practice pitch p: p + 150 and p + 100 below
/// 700 Hz, p - 150 and p - 100 from 700 Hz on. Any thread.
struct Pitches
{
    int first = 0;
    int second = 0;
    friend bool operator==(const Pitches &, const Pitches &) = default;
};
Pitches pitchesFor(int practicePitch);

/// Words per minute of both stations for the character speed: below 20 ten faster, from 20
/// to 30 five slower, above 30 at 30. Any thread.
int speedFor(int charSpeed);

/// What the window places on a station when it creates it: 44100 frames per second, S6,
/// the steady-tone pitch 575 Hz, and the completion route of the setting "Callback".
/// Main thread only.
void placeSender(TCWSender &sender, bool useCallbacks);

/// The set-up at a session begin with QRM (or when QRM is ticked during a session): the
/// pitches, then the speed of both, then sender1 and sender2 start with a new text each,
/// drawn from randomText just before it is given (sender1 first). Main thread only.
void setUp(TCWSender &sender1, TCWSender &sender2, int practicePitch, int charSpeed,
           const std::function<QString()> &randomText);

/// As above with both texts drawn already. Main thread only.
void setUp(TCWSender &sender1, TCWSender &sender2, int practicePitch, int charSpeed,
           const QString &randomText1, const QString &randomText2);

} // namespace QrmRules
