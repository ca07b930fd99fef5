#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include "audio/PcmFormat.h"

/// The steps of the synthesis and the mix that work on eight 16-bit values (or four 32-bit
/// ones) at a time, for processors with SSE2. Any thread; real-time safe.
namespace PcmVectors {

/// a then b, 32-bit values, as 16-bit values clamped to the synthesis range ±Pcm::kClamp: the
/// saturating pack to 16 bits, then that range, which nests in it, so the same as clamping
/// each value to the synthesis range alone.
inline __m128i packToSynthesisRange(__m128i a, __m128i b)
{
    const __m128i low = _mm_set1_epi16(static_cast<std::int16_t>(-Pcm::kClamp));
    const __m128i high = _mm_set1_epi16(Pcm::kClamp);
    return _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(a, b), low), high);
}

/// value × level / 100 truncated as the integer division does, four 32-bit values at a time,
/// for 16-bit values and 0 <= level <= 256. value × level (at most 2^23) is exact in a float
/// and the division by 100 is rounded correctly; a quotient that is not whole lies at least a
/// hundredth from a whole number, far more than that rounding (at most 2^-8 below 2^17), so it
/// truncates to the integer division's quotient. level is the level as a float in all lanes.
inline __m128i levelQuotients(__m128i values, __m128 level)
{
    const __m128 product = _mm_mul_ps(_mm_cvtepi32_ps(values), level);
    return _mm_cvttps_epi32(_mm_div_ps(product, _mm_set1_ps(100.0F)));
}

} // namespace PcmVectors
#endif
