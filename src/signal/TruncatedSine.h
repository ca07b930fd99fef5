#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

/// The whole part of a scaled sin(x), bit for bit as std::sin gives it, mostly without calling
/// std::sin: a polynomial gives the sine to within 2e-15 (checked by the tests), and only where
/// the product lies so close to a whole number that the two could fall on different sides is
/// std::sin asked. For phases that never repeat (a chirp's, a buzz running on), which no table
/// can hold. Any thread.
namespace TruncatedSine {

/// sin(x) to within 2e-15 for 0 <= x <= 7.
inline double approximate(double x)
{
    constexpr double kPi = std::numbers::pi;
    // Taylor terms after the first of sin y to y^21; for |y| <= π/2 the rest is below 2e-18.
    constexpr double kSine[] = {-1.0 / 6,
                                1.0 / 120,
                                -1.0 / 5040,
                                1.0 / 362880,
                                -1.0 / 39916800,
                                1.0 / 6227020800.0,
                                -1.0 / 1307674368000.0,
                                1.0 / 355687428096000.0,
                                -1.0 / 121645100408832000.0,
                                1.0 / 51090942171709440000.0};
    // sin x = -sin(x - π), and sin y = sign(y) · sin(π - |y|): y is brought within ±π/2
    // without a branch or a whole number, so that a loop over many phases vectorises.
    const double centred = x - kPi;
    const double away = std::fabs(centred);
    const double y = std::copysign(1.0, centred) * std::min(away, kPi - away);
    const double y2 = y * y;
    double p = kSine[9];
    for (int i = 8; i >= 0; --i)
        p = p * y2 + kSine[i];
    return -(y + y * y2 * p);
}

/// approximate(x[i]) into out[i] for i < n, four at a time where the processor can.
void approximateAll(const double *x, double *out, int n);

// Far wider than the difference the polynomial can make (32767 × 2e-15 and the rounding of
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

/// wholeOf(x[i], approximateSine[i], scale[i], whole) into out[i] for i < n, for x within
/// [0, kWidest] and scales within ±32767 (the caller makes sure; checking them here would keep
/// the loop from vectorising). Block by block: the products and both sides of the margin go
/// through a loop that vectorises, and only a block where a value is in doubt goes through
/// wholeOf().
template <typename Scale, typename Whole>
void wholeOfAll(const double *x, const double *approximateSine, const Scale *scale, int *out, int n,
                Whole whole)
{
    constexpr int kBlock = 64;
    for (int begin = 0; begin < n; begin += kBlock) {
        const int end = std::min(begin + kBlock, n);
        int doubt = 0;
        for (int i = begin; i < end; ++i) {
            const double p = scale[i] * approximateSine[i];
            const int low = whole(p - kMargin);
            out[i] = low;
            doubt |= low ^ whole(p + kMargin);
        }
        if (doubt != 0) {
            for (int i = begin; i < end; ++i)
                out[i] = wholeOf(x[i], approximateSine[i], scale[i], whole);
        }
    }
}

/// truncated(x[i], approximateSine[i], amplitude[i]) into out[i] for i < n, for x within
/// [0, kWidest] and amplitudes within ±32767, as wholeOfAll.
inline void truncatedAll(const double *x, const double *approximateSine, const int *amplitude,
                         int *out, int n)
{
    wholeOfAll(x, approximateSine, amplitude, out, n, [](double p) { return static_cast<int>(p); });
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
