#pragma once

#include <cmath>

/// The whole part of a scaled sin(x), bit for bit as std::sin gives it, mostly without calling
/// std::sin: a polynomial gives the sine to within 1e-15 (checked by the tests), and only where
/// the product lies so close to a whole number that the two could fall on different sides is
/// std::sin asked. For phases that never repeat (a chirp's, a buzz running on), which no table
/// can hold. Any thread.
namespace TruncatedSine {

/// sin(x) to within 1e-15 for 0 <= x <= 7.
inline double approximate(double x)
{
    constexpr double kTwoOverPi = 0.63661977236758134308;
    // π/2 in two parts, so that x - k·π/2 loses nothing for the few quarter turns x spans.
    constexpr double kHalfPiHigh = 1.5707963267948966;
    constexpr double kHalfPiLow = 6.123233995736766e-17;
    // Taylor terms after the first of sin r to r^15 and of cos r to r^16; for |r| <= π/4 the
    // rest is below 5e-17.
    constexpr double kSine[]
        = {-1.0 / 6,        1.0 / 120,          -1.0 / 5040,           1.0 / 362880,
           -1.0 / 39916800, 1.0 / 6227020800.0, -1.0 / 1307674368000.0};
    constexpr double kCosine[]
        = {-1.0 / 2,       1.0 / 24,        -1.0 / 720,           1.0 / 40320,
           -1.0 / 3628800, 1.0 / 479001600, -1.0 / 87178291200.0, 1.0 / 20922789888000.0};
    const int k = static_cast<int>(x * kTwoOverPi + 0.5);
    const double r = (x - k * kHalfPiHigh) - k * kHalfPiLow;
    const double r2 = r * r;
    // Both polynomials and a choice without a branch, so that a loop over many phases
    // vectorises.
    double c = kCosine[7];
    for (int i = 6; i >= 0; --i)
        c = c * r2 + kCosine[i];
    c = 1.0 + r2 * c;
    double p = kSine[6];
    for (int i = 5; i >= 0; --i)
        p = p * r2 + kSine[i];
    p = r + r * r2 * p;
    const double s = (k & 1) ? c : p;
    return (k & 2) ? -s : s;
}

/// approximate(x[i]) into out[i] for i < n.
inline void approximateAll(const double *x, double *out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = approximate(x[i]);
}

// Far wider than the difference the polynomial can make (32767 × 1e-15 and the rounding of
// the products): where the whole part is the same on both sides of this margin, it is the
// whole part of the exact product too.
inline constexpr double kMargin = 1e-6;
inline constexpr double kWidest = 7.0; // above 2π + the largest phase step

/// whole(scale * std::sin(x)) for any x and scale, given approximateSine = approximate(x),
/// where whole never falls as its argument grows (the truncation or rounding of a sample).
template <typename Whole> int wholeOf(double x, double approximateSine, double scale, Whole whole)
{
    if (x >= 0.0 && x <= kWidest && scale >= -32767.0 && scale <= 32767.0) {
        const double p = scale * approximateSine;
        const int low = whole(p - kMargin);
        if (low == whole(p + kMargin))
            return low;
    }
    return whole(scale * std::sin(x));
}

/// static_cast<int>(std::sin(x) * amplitude) for any x and amplitude, given approximate(x).
inline int truncated(double x, double approximateSine, int amplitude)
{
    return wholeOf(x, approximateSine, amplitude, [](double p) { return static_cast<int>(p); });
}

/// static_cast<int>(std::sin(x) * amplitude) for any x and amplitude.
inline int truncated(double x, int amplitude)
{
    return truncated(x, approximate(x), amplitude);
}

/// static_cast<int>(amplitude * (factor * std::sin(x))) for any x, |factor| <= 1 and any
/// amplitude.
inline int scaledTruncated(double x, double factor, int amplitude)
{
    if (x >= 0.0 && x <= kWidest && amplitude >= -32767 && amplitude <= 32767) {
        const double p = amplitude * (factor * approximate(x));
        const int low = static_cast<int>(p - kMargin);
        if (low == static_cast<int>(p + kMargin))
            return low;
    }
    return static_cast<int>(amplitude * (factor * std::sin(x)));
}

} // namespace TruncatedSine
