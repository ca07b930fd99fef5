#pragma once

/// The speed and pitch dither of the character about to be built, held by the main window
/// between draws. The lesson selection draws them; the signal conditions apply them.
struct DitherValues
{
    /// Words per minute taken off the character speed, 0..10.
    int speedReduction = 0;
    /// 0..49; the pitch sent is the chosen pitch + 25 - this value, so 25 changes nothing.
    int pitchDraw = 25;
};
