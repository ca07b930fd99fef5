#pragma once

#include <cmath>
#include <cstdint>

/// The arithmetic of standard Morse timing, in frames of 44100 per second, as fractions: the
/// unit is exactly 1200/wpm ms, a character gap three units and a word gap seven, and a slower
/// effective speed stretches only the gaps (Farnsworth spacing): the characters keep their
/// speed c, and the time a PARIS word needs beyond its 31 units of characters at c,
/// ta = (60·c - 37.2·s) / (s·c) seconds at effective speed s, is spread over its 19 units of
/// spacing: each character gap lasts 3·ta/19 and each word gap 7·ta/19. Any thread.
namespace StandardTiming {

inline constexpr double kFramesPerSecond = 44100.0;

/// Frames of one unit at wpm words per minute: 1.2 s / wpm.
constexpr double unitFrames(double wpm)
{
    return 1.2 * kFramesPerSecond / wpm;
}

/// The silences between characters and between words, from the end of the last mark to the
/// start of the next one, in frames.
struct Gaps
{
    double character = 0.0;
    double word = 0.0;
};

/// The gaps at character speed c and effective speed s (words per minute, both above 0); an
/// effective speed at or above c gives the plain three and seven units.
inline Gaps gaps(double c, double s)
{
    if (s >= c)
        return {3 * unitFrames(c), 7 * unitFrames(c)};
    const double ta = (60.0 * c - 37.2 * s) / (s * c);
    return {3 * ta / 19 * kFramesPerSecond, 7 * ta / 19 * kFramesPerSecond};
}

/// The largest whole number at most x (|x| below 2^63), as std::floor gives it: worked out
/// inline where std::floor is a library call, since every boundary of a character asks it.
inline std::int64_t wholeBelow(double x)
{
    auto whole = static_cast<std::int64_t>(x); // towards zero
    if (static_cast<double>(whole) > x)
        --whole;
    return whole;
}

/// The frame of an exact position: the nearest one (halves round up).
inline std::int64_t frameAt(double position)
{
    return wholeBelow(position + 0.5);
}

} // namespace StandardTiming

/// A running exact position in frames, kept as whole frames and a fraction so that its
/// precision does not fade over a long session: characters are placed at their exact start
/// and only their boundaries are rounded, so element boundaries never drift. One per
/// stream (the practice signal, each interfering station). Any thread, one owner.
class KeyingTimeline
{
public:
    /// The fraction of a frame, 0 <= f < 1, at which the next character starts.
    double fraction() const { return m_fraction; }
    /// Whole frames passed.
    std::int64_t wholeFrames() const { return m_whole; }
    /// Moves on by an exact length in frames (0 or more).
    void advance(double frames)
    {
        const double sum = m_fraction + frames;
        const std::int64_t whole = StandardTiming::wholeBelow(sum);
        m_whole += whole;
        m_fraction = sum - static_cast<double>(whole);
    }
    /// Back to frame 0, as at the start of a session.
    void reset()
    {
        m_whole = 0;
        m_fraction = 0.0;
    }

private:
    std::int64_t m_whole = 0;
    double m_fraction = 0.0;
};
