#include "signal/MorseCode.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "audio/PcmFormat.h"
#include "audio/PcmVectors.h"
#include "signal/SineRuns.h"
#include "util/RandomGenerator.h"

namespace {

constexpr std::int32_t kPeriodCap = 19000; // longest unit period: 9500 frames, about 215 ms
constexpr std::int32_t kFallFrames = 80;
constexpr std::int32_t kNoiseHold = 16; // values, so 8 frames

inline std::int32_t clampValue(std::int32_t v)
{
    return std::clamp<std::int32_t>(v, -Pcm::kClamp, Pcm::kClamp);
}

// Units of time each code character takes, its share of the tone and the silence after it.
std::int64_t unitCount(std::string_view code)
{
    std::int64_t n = 2;
    for (const char c : code) {
        if (c == '.')
            n += 2;
        else if (c == '-')
            n += 4;
        else if (c == ' ')
            n += 5;
    }
    return n;
}

} // namespace

MorseCode::MorseCode(const MorseCharacter &character, int wpm, int pitch, int spacing,
                     const KeyingEffects &effects, RandomGenerator &random)
    : MorseCode(&character, character.code, wpm, pitch, spacing, std::nullopt, effects, random)
{ }

MorseCode::MorseCode(const MorseCharacter &character, int wpm, int pitch, int spacing,
                     FixedWeight weight, const KeyingEffects &effects, RandomGenerator &random)
    : MorseCode(&character, character.code, wpm, pitch, spacing, std::clamp(weight.percent, 0, 100),
                effects, random)
{ }

MorseCode::MorseCode(std::string_view code, int wpm, int pitch, int spacing,
                     const KeyingEffects &effects, RandomGenerator &random)
    : MorseCode(nullptr, code, wpm, pitch, spacing, std::nullopt, effects, random)
{ }

MorseCode::MorseCode(const MorseCharacter *character, std::string_view code, int wpm, int pitch,
                     int spacing, std::optional<int> fixedWeight, const KeyingEffects &effects,
                     RandomGenerator &random)
    : m_character(character)
    , m_code(code)
    , m_random(&random)
    , m_pitch(pitch)
{
    if (wpm <= 0)
        return;

    // A spacing of 0 (and, as plain bad input, a negative one) plays as 100.
    const std::int32_t effectiveSpacing = spacing <= 0 ? 100 : spacing;
    const std::int32_t unit = ((1200 / wpm) * 44100 / 1000) * 2;
    std::int32_t period = unit * 1000 / effectiveSpacing;
    if (period > kPeriodCap)
        period = kPeriodCap;

    const std::int64_t n = unitCount(code);
    const std::int64_t played = n * period;
    const std::int64_t joined = n * unit - 2 * unit;
    // A straight-key fist lengthens an element by at most 30 percent, so the builder never
    // writes past 13/10 of the unvaried content. Very slow speeds (a unit above the period
    // cap) or a spacing above 1000 make that content longer than the usual 4 x L, so the
    // reservation also covers it: no builder write can leave the buffer.
    const std::int64_t written = (13 * n * unit + 9) / 10;
    const std::int64_t capacity = std::max({8 * played, joined, written});
    if (capacity > std::numeric_limits<std::int32_t>::max())
        return; // a code far longer than any record holds: nothing to play

    m_unit = unit;
    m_dashLength = 3 * unit;
    m_length = static_cast<std::int32_t>(played);
    m_joinedLength = static_cast<std::int32_t>(joined);

    m_capacity = capacity;

    m_effects = effects;
    // The capacity above allows for a fist of at most 30 percent.
    m_effects.fistPercent = std::clamp(effects.fistPercent, 0, 30);
    m_weightShare = fixedWeight ? fixedWeight : effects.drawWeight(random);

    build();
}

MorseCode::~MorseCode() = default;

void MorseCode::build()
{
    const std::int32_t played = m_length;
    m_length = 0;
    for (const char c : m_code) {
        if (c == '-' || c == '.') {
            addElement(c == '-');
        } else if (c == ' ') {
            for (int i = 0; i < 5; ++i)
                addGap();
        }
    }
    addGap();
    addGap();
    m_length = played;
}

void MorseCode::addElement(bool dash)
{
    const auto [m, s] = m_effects.element(dash, m_unit, m_weightShare, *m_random);
    writeTone(m_length, m, m_pitch);
    m_length += m + s;
}

void MorseCode::addGap()
{
    m_length += m_effects.gap(m_unit, *m_random);
}

void MorseCode::writeTone(int position, int q, int frequency)
{
    const std::int32_t frames = q / 2;
    if (frames <= 0)
        return;
    assert(position >= 0 && position + 2 * std::int64_t{frames} <= m_capacity);
    if (frames <= kFallFrames)
        return; // the envelope never rises: the whole mark is silent, as the gaps are

    // Every element starts where the previous one's mark and space end, and a space is never
    // negative, so marks never overlap; a later mark would win where one did.
    if (!m_pieces.empty()) {
        Piece &last = m_pieces.back();
        assert(last.begin + last.length <= position);
        last.length = std::min(last.length, position - last.begin);
    }
    SineRuns::Mark mark = SineRuns::mark(frames, frequency, m_effects.chirpStep(frames));
    const auto length = static_cast<std::int32_t>(mark->size());
    m_pieces.push_back(Piece{position, length, std::move(mark)});
}

int MorseCode::playedBytes(bool joined) const
{
    return 2 * (joined ? m_joinedLength : m_length);
}

namespace {

// n / 100, as the integer division gives it: 0.01 as a double lies a little above a
// hundredth, so a multiple of 100 never falls below its quotient, and any other n lies at
// least a hundredth away from a whole number, far more than the product can be off. Unlike
// the division, it vectorises.
inline std::int32_t percentOf(std::int32_t n)
{
    return static_cast<std::int32_t>(n * 0.01);
}

// The largest level whose quotients levelBlock gives to the bit.
constexpr std::int32_t kMostBlockLevel = 256;

// Level 100 leaves every value as it is (v * 100 / 100 == v), so the division is skipped.
// In place: the waveform is already in values.
template <bool kFullLevel>
void renderValues(std::int16_t *values, std::int32_t begin, std::int32_t end, std::int32_t level,
                  std::int32_t added)
{
#if defined(__SSE2__)
    if constexpr (!kFullLevel) {
        if (level >= 0 && level <= kMostBlockLevel) {
            // Eight values at a time in single precision, exact to the integer division
            // (PcmVectors::levelQuotients); the sum with the noise clamped as clampValue does.
            const __m128 scale = _mm_set1_ps(static_cast<float>(level));
            const __m128i noise = _mm_set1_epi32(added);
            const auto quotient = [&](__m128i wide) {
                return _mm_add_epi32(PcmVectors::levelQuotients(wide, scale), noise);
            };
            for (; begin + 8 <= end; begin += 8) {
                auto *at = reinterpret_cast<__m128i *>(values + begin);
                const __m128i v = _mm_loadu_si128(at);
                // Sign-extended to 32 bits: each value into the high half, shifted down.
                const __m128i lower = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
                const __m128i upper = _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
                _mm_storeu_si128(
                    at, PcmVectors::packToSynthesisRange(quotient(lower), quotient(upper)));
            }
        }
    }
#endif
    for (std::int32_t k = begin; k < end; ++k) {
        const std::int32_t scaled = kFullLevel ? values[k] : percentOf(values[k] * level);
        values[k] = static_cast<std::int16_t>(clampValue(scaled + added));
    }
}

template <bool kFullLevel>
void renderPass(std::int16_t *values, std::int32_t count, std::int32_t a, std::int32_t level,
                RandomGenerator &random)
{
    if (a == 0) {
        renderValues<kFullLevel>(values, 0, count, level, 0);
        return;
    }
    // A new noise value is drawn where the countdown count - 1 - k is a multiple of 16, that
    // is at k = first, first + 16, ..., count - 1. Before the first draw the held value is
    // a / 2, which adds nothing.
    const std::int32_t half = a / 2;
    const std::int32_t first = (count - 1) % kNoiseHold;
    renderValues<kFullLevel>(values, 0, first, level, 0);
    std::int32_t start = first;
    if constexpr (!kFullLevel) {
        // Whole blocks of a fixed length: the level's arithmetic vectorises without a
        // remainder. (At full level the plain loop below is quicker.)
        for (; start + kNoiseHold <= count; start += kNoiseHold) {
            const std::int32_t added = half - random.below(a);
            renderValues<kFullLevel>(values + start, 0, kNoiseHold, level, added);
        }
    }
    for (; start < count; start += kNoiseHold) {
        const std::int32_t added = half - random.below(a);
        renderValues<kFullLevel>(values, start, std::min(start + kNoiseHold, count), level, added);
    }
}

} // namespace

void MorseCode::Render(std::int16_t *destination, int noiseAmplitude, bool joined, int level) const
{
    const std::int32_t count = joined ? m_joinedLength : m_length;
    if (count <= 0 || m_capacity <= 0)
        return;
    // The waveform goes straight into the destination, silence and marks, and the level and
    // noise are then applied there while it is still in the cache.
    std::int32_t at = 0;
    for (const Piece &piece : m_pieces) {
        if (piece.begin >= count)
            break;
        std::fill(destination + at, destination + piece.begin, std::int16_t{0});
        const std::int32_t length = std::min(piece.length, count - piece.begin);
        std::copy_n(piece.mark->data(), length, destination + piece.begin);
        at = piece.begin + length;
    }
    std::fill(destination + at, destination + count, std::int16_t{0});
    if (level == 100 && noiseAmplitude == 0)
        return; // full level without noise leaves every value as it is
    if (level == 100)
        renderPass<true>(destination, count, noiseAmplitude, level, *m_random);
    else
        renderPass<false>(destination, count, noiseAmplitude, level, *m_random);
}
