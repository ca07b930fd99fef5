#pragma once

/// The two fading angles in radians. The session timer advances them; they start at 0 when
/// the program starts and are never reset, so a session continues where the last one left.
struct FadingPhases
{
    static constexpr double kTwoPi = 6.283185307179586;
    static constexpr double kFastStep = 0.05;
    static constexpr double kSlowStep = 0.008;

    double fast = 0.0;
    double slow = 0.0;

    /// One 50 ms timer tick: each phase moves on by its step and wraps once it exceeds 2 pi.
    /// Main thread only.
    void advanceOneTick()
    {
        fast += kFastStep;
        if (fast > kTwoPi)
            fast -= kTwoPi;
        slow += kSlowStep;
        if (slow > kTwoPi)
            slow -= kTwoPi;
    }
};
