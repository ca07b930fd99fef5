#include "signal/ShapedMorseCode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "audio/PcmFormat.h"
#include "audio/WideVectors.h"
#include "signal/ReceiverNoise.h"
#include "signal/SineRuns.h"
#include "signal/StandardTiming.h"
#include "signal/TruncatedSine.h"
#include "util/RandomGenerator.h"

namespace {

constexpr double kPeak = 16000.0;
// Noise is made in runs of this many frames, so that its scratch space stays small.
constexpr int kNoiseRun = 1024;

inline std::int16_t clamped(std::int32_t v)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -Pcm::kClamp, Pcm::kClamp));
}

// Nearest whole number, halves away from zero; inline where std::lrint may be a library call.
inline std::int32_t rounded(double x)
{
    return static_cast<std::int32_t>(x + (x >= 0 ? 0.5 : -0.5));
}

// A chirp's values, rounded(scale × sine), block by block; widest where the processor can
// (flattened, so that the block loop is built for each width).
[[gnu::flatten]] PALD_WITH_WIDE_VECTORS void roundedChirp(const double *phases,
                                                          const double *approximate,
                                                          const double *scales, std::int32_t *whole,
                                                          int frames)
{
    TruncatedSine::wholeOfAll(phases, approximate, scales, whole, frames,
                              [](double p) { return rounded(p); });
}

// The values clamped, as both channels of frames frames.
PALD_WITH_WIDE_VECTORS
void bothChannelsClamped(const std::int32_t *whole, std::int16_t *stereo, int frames)
{
    for (int i = 0; i < frames; ++i)
        stereo[2 * i] = stereo[2 * i + 1] = clamped(whole[i]);
}

// kPeak under the rise of a mark whose edges last ramp frames (at most the edge's), at frame
// k < ramp of the rise, or of the fall counted back from its end.
double edgeScale(std::int32_t k, std::int32_t ramp, const KeyingEdge &edge)
{
    if (ramp == edge.frames())
        return kPeak * edge.rise()[static_cast<std::size_t>(k)];
    return kPeak * (0.5 - 0.5 * std::cos(std::numbers::pi * k / ramp));
}

// Whole values kept as both channels, so that a mark at full level without noise is a copy.
std::vector<std::int16_t> stereoOf(const std::int32_t *whole, std::int32_t frames)
{
    std::vector<std::int16_t> stereo(2 * static_cast<std::size_t>(frames));
    bothChannelsClamped(whole, stereo.data(), frames);
    return stereo;
}

// What a mark's values are made from: the shared sines of a steady tone, or the phases of a
// rising one (its sines through TruncatedSine).
struct Sines
{
    const double *sinesOrPhases = nullptr;
    bool rising = false;
    bool withinWidest = false; // every phase within TruncatedSine's whole-array range
};

// rounded(scales[i] × the sine of frame first + i) into whole[i] for i < count. Each value
// depends on its frame's phase and scale alone, whatever part of the run it is asked for.
void roundedProducts(const Sines &from, std::int32_t first, const double *scales,
                     std::int32_t *whole, std::int32_t count)
{
    const double *at = from.sinesOrPhases + first;
    if (!from.rising) {
        for (std::int32_t i = 0; i < count; ++i)
            whole[i] = rounded(scales[i] * at[i]);
        return;
    }
    std::vector<double> approximate(static_cast<std::size_t>(count));
    TruncatedSine::approximateAll(at, approximate.data(), count);
    if (from.withinWidest) {
        // A chirp's whole parts block by block, in a loop that vectorises.
        roundedChirp(at, approximate.data(), scales, whole, count);
    } else {
        for (std::int32_t i = 0; i < count; ++i)
            whole[i] = TruncatedSine::wholeOf(at[i], approximate[i], scales[i],
                                              [](double p) { return rounded(p); });
    }
}

// The run of a mark's key: from the shared sines, or, for a chirp's run, which is hardly
// shared (its step follows the mark's length), from its phases.
SineRuns::MakeFrom madeFrom(const SineRuns::MarkKey &key)
{
    return key.stepEvery > 0 ? SineRuns::MakeFrom::Phases : SineRuns::MakeFrom::Sines;
}

Sines sinesOf(const double *sinesOrPhases, const SineRuns::MarkKey &key, std::int32_t frames)
{
    return Sines{sinesOrPhases, key.stepEvery > 0,
                 SineRuns::phasesWithinWidest(frames, key.frequency, key.stepEvery)};
}

SineRuns::MarkKey keyOf(std::int32_t kind, std::int32_t frames, std::int32_t pitch,
                        std::int32_t stepEvery, const KeyingEdge &edge)
{
    // The chirp rises one frame before the classic sound's rise.
    return SineRuns::MarkKey{
        kind, frames, pitch, stepEvery, stepEvery > 0 ? stepEvery - 1 : 0, edge.frames()};
}

// One mark of key.frames frames (3 or more) under edge as whole values: the sines of the
// pitch, rising one hertz every stepEvery frames from the frame before the classic sound's
// rise, times kPeak and rounded, under the raised-cosine rise and fall.
std::vector<std::int32_t> wholeMark(const SineRuns::MarkKey &key, const KeyingEdge &edge,
                                    const double *sinesOrPhases)
{
    const std::int32_t frames = key.frames;
    // Rise and fall meet in the middle of a mark too short for two whole edges; they never
    // overlap.
    const std::int32_t ramp = std::min(edge.frames(), (frames - 1) / 2);
    // The scale of every frame: the peak between the rise and the fall.
    std::vector<double> scales(static_cast<std::size_t>(frames), kPeak);
    for (std::int32_t k = 0; k < ramp; ++k) {
        const double scale = edgeScale(k, ramp, edge);
        scales[static_cast<std::size_t>(k)] = scale;
        scales[static_cast<std::size_t>(frames - 1 - k)] = scale;
    }
    std::vector<std::int32_t> whole(static_cast<std::size_t>(frames));
    roundedProducts(sinesOf(sinesOrPhases, key, frames), 0, scales.data(), whole.data(), frames);
    return whole;
}

// The mark of frames frames, pitch, chirp step and edge as wholeMark makes it. It depends on
// nothing else, so each is made once from the shared sines. A mark long enough for both
// whole edges is rather played as shapedBody and shapedFall.
SineRuns::Mark shapedMark(std::int32_t frames, std::int32_t pitch, std::int32_t stepEvery,
                          const KeyingEdge &edge)
{
    const SineRuns::MarkKey key = keyOf(SineRuns::kShapedMark, frames, pitch, stepEvery, edge);
    // The maker holds no more than fits in the function's own space, so that a mark found
    // in the table costs no allocation.
    const auto make = [&key, &edge](const double *sinesOrPhases) {
        const std::vector<std::int32_t> whole = wholeMark(key, edge, sinesOrPhases);
        return stereoOf(whole.data(), key.frames);
    };
    return SineRuns::made(key, make, madeFrom(key));
}

// Marks grow their shared start in steps of this many frames; a chirp's in small ones, since
// only the lengths of one step (25 in a row) share it.
constexpr std::int32_t kBodyRound = 2048;
constexpr std::int32_t kRisingBodyRound = 64;

// The key of a start of frames frames (the table keeps one whatever its length).
SineRuns::MarkKey bodyKey(std::int32_t frames, std::int32_t pitch, std::int32_t stepEvery,
                          const KeyingEdge &edge)
{
    return keyOf(SineRuns::kShapedBody, frames, pitch, stepEvery, edge);
}

// The start of every mark of the pitch and chirp step with two whole edges, at least frames
// frames: the rise, then the peak. A mark of n frames is the first n - edge.frames() of these
// and its own fall, so that all its lengths read the same values and the cache holds them
// once; a chirp's step is the same for 25 lengths in a row.
SineRuns::Mark shapedBody(std::int32_t frames, std::int32_t pitch, std::int32_t stepEvery,
                          const KeyingEdge &edge)
{
    const std::int32_t round = stepEvery > 0 ? kRisingBodyRound : kBodyRound;
    const SineRuns::MarkKey key
        = bodyKey((frames + round - 1) / round * round, pitch, stepEvery, edge);
    const auto make = [&key, &edge](const double *sinesOrPhases) {
        const std::int32_t rise = std::min(edge.frames(), key.frames);
        std::vector<double> scales(static_cast<std::size_t>(key.frames), kPeak);
        for (std::int32_t k = 0; k < rise; ++k)
            scales[static_cast<std::size_t>(k)] = edgeScale(k, edge.frames(), edge);
        std::vector<std::int32_t> whole(static_cast<std::size_t>(key.frames));
        roundedProducts(sinesOf(sinesOrPhases, key, key.frames), 0, scales.data(), whole.data(),
                        key.frames);
        return stereoOf(whole.data(), key.frames);
    };
    return SineRuns::grown(key, frames, make, madeFrom(key));
}

// The last edge.frames() frames of a mark of frames frames (more than twice the edge's): its
// fall over the sines of its place. A chirp's fall needs the phases of the whole mark, so the
// whole mark is made with it, and its start handed to start to be kept as the shared one.
SineRuns::Mark shapedFall(std::int32_t frames, std::int32_t pitch, std::int32_t stepEvery,
                          const KeyingEdge &edge, std::vector<std::int16_t> &start)
{
    struct Making
    {
        SineRuns::MarkKey key;
        const KeyingEdge &edge;
        std::vector<std::int16_t> &start;
    } making{keyOf(SineRuns::kShapedFall, frames, pitch, stepEvery, edge), edge, start};
    const auto make = [&making](const double *sinesOrPhases) {
        const SineRuns::MarkKey &key = making.key;
        const std::int32_t fall = making.edge.frames();
        const std::int32_t first = key.frames - fall;
        if (key.stepEvery > 0) {
            const std::vector<std::int32_t> whole = wholeMark(key, making.edge, sinesOrPhases);
            making.start = stereoOf(whole.data(), first);
            return stereoOf(whole.data() + first, fall);
        }
        std::vector<double> scales(static_cast<std::size_t>(fall));
        for (std::int32_t j = 0; j < fall; ++j)
            scales[static_cast<std::size_t>(j)] = edgeScale(fall - 1 - j, fall, making.edge);
        std::vector<std::int32_t> whole(static_cast<std::size_t>(fall));
        roundedProducts(sinesOf(sinesOrPhases, key, key.frames), first, scales.data(), whole.data(),
                        fall);
        return stereoOf(whole.data(), fall);
    };
    return SineRuns::made(making.key, make, madeFrom(making.key));
}

struct Element
{
    double start; // exact offset of the mark from the character's start, frames
    double end;
};

// Marks of a character's code planned without an allocation.
constexpr std::size_t kUsualMarks = 16;

} // namespace

KeyingEdge::KeyingEdge(int edgeMs)
    : m_ms(edgeMs)
{
    const int frames = std::max(1, static_cast<int>(std::lround(edgeMs * 44.1)));
    m_rise.resize(static_cast<std::size_t>(frames) + 1);
    for (int k = 0; k <= frames; ++k)
        m_rise[static_cast<std::size_t>(k)]
            = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * k / frames));
    m_rise.front() = 0.0f;
    m_rise.back() = 1.0f;
}

ShapedMorseCode::ShapedMorseCode(const MorseCharacter &character, const ShapedCharacter &settings,
                                 const KeyingEdge &edge, RandomGenerator &random)
    : ShapedMorseCode(&character, character.code, settings, edge, random)
{ }

ShapedMorseCode::ShapedMorseCode(std::string_view code, const ShapedCharacter &settings,
                                 const KeyingEdge &edge, RandomGenerator &random)
    : ShapedMorseCode(nullptr, code, settings, edge, random)
{ }

ShapedMorseCode::ShapedMorseCode(const MorseCharacter *character, std::string_view code,
                                 const ShapedCharacter &settings, const KeyingEdge &edge,
                                 RandomGenerator &random)
    : m_character(character)
    , m_pitch(settings.pitch)
{
    if (!(settings.wpm > 0.0) || !(settings.effectiveWpm > 0.0))
        return;
    const double u = StandardTiming::unitFrames(settings.wpm);
    const StandardTiming::Gaps gaps = StandardTiming::gaps(settings.wpm, settings.effectiveWpm);
    const std::optional<int> weight = settings.drawWeight(random);

    // First the plan: where every mark starts and ends, exactly (on the stack for the code
    // of a character).
    std::array<Element, kUsualMarks> usual;
    std::vector<Element> longer;
    Element *plan = usual.data();
    if (code.size() > usual.size()) {
        longer.resize(code.size());
        plan = longer.data();
    }
    std::size_t marks = 0;
    double t = 0.0;
    bool anyElement = false;
    for (const char c : code) {
        if (c != '.' && c != '-') {
            // A word gap completes the gap already left after the last character.
            if (c == ' ')
                t += settings.gap(gaps.word - gaps.character, random);
            continue;
        }
        anyElement = true;
        const auto [m, s] = settings.element(c == '-', u, weight, random);
        plan[marks++] = Element{t, t + m};
        t += m + s;
    }
    m_exactJoined = t;
    if (anyElement) {
        // The element space after the last mark grows into the character gap.
        t += settings.gap(gaps.character - u, random);
    }
    m_exact = t;

    // Then the frames: every boundary is rounded from the exact position in the stream.
    const double f0 = settings.startFraction;
    const std::int64_t origin = StandardTiming::frameAt(f0);
    const auto frameOf = [&](double offset) {
        return static_cast<std::int32_t>(StandardTiming::frameAt(f0 + offset) - origin);
    };
    m_frames = frameOf(m_exact);
    m_joinedFrames = frameOf(m_exactJoined);
    const std::int32_t reserved = std::max(m_frames, m_joinedFrames);
    if (reserved <= 0)
        return;
    m_pieces.reserve(marks);
    const std::int32_t edgeFrames = edge.frames();
    std::int32_t longestSteady = 0;
    for (std::size_t i = 0; i < marks; ++i) {
        const std::int32_t from = frameOf(plan[i].start);
        const std::int32_t frames = std::min(frameOf(plan[i].end), reserved) - from;
        if (frames < 3)
            continue;
        // A mark depends only on its length, pitch, chirp step and edge: each is made once
        // from the sines the classic sound shares.
        const std::int32_t stepEvery = settings.chirpStep(frames);
        // Marks never overlap (every space is longer than nothing, and rounding keeps the
        // order); a later mark would win where one did.
        if (!m_pieces.empty()) {
            Piece &last = m_pieces.back();
            last.frames = std::max(0, std::min(last.frames, from - last.begin));
        }
        if ((frames - 1) / 2 < edgeFrames) {
            m_pieces.push_back(
                Piece{from, frames, 0, shapedMark(frames, m_pitch, stepEvery, edge), {}});
            continue;
        }
        // The shared start and the mark's own fall; a steady tone's start is the same for
        // every mark of the character.
        const std::int32_t fromBody = frames - edgeFrames;
        std::vector<std::int16_t> start;
        SineRuns::Mark fall = shapedFall(frames, m_pitch, stepEvery, edge, start);
        if (stepEvery == 0) {
            longestSteady = std::max(longestSteady, fromBody);
            m_pieces.push_back(Piece{from, frames, fromBody, std::move(fall), {}});
            continue;
        }
        // A chirp's start made with its fall is offered as the shared one.
        SineRuns::Mark body = start.empty()
            ? shapedBody(fromBody, m_pitch, stepEvery, edge)
            : SineRuns::keptLonger(bodyKey(fromBody, m_pitch, stepEvery, edge), std::move(start));
        m_pieces.push_back(Piece{from, frames, fromBody, std::move(fall), std::move(body)});
    }
    if (longestSteady > 0)
        m_steadyBody = shapedBody(longestSteady, m_pitch, 0, edge);
}

namespace {

// Apply the level (and, with noise, the next noise) in place to count frames of both
// channels alike. Level 100 leaves the tone as it is, so the division is skipped.
void applyLevel(std::int16_t *destination, std::int32_t count, std::int32_t level)
{
    for (std::int32_t k = 0; k < count; ++k) {
        const std::int16_t v = clamped(destination[2 * k] * level / 100);
        destination[2 * k] = v;
        destination[2 * k + 1] = v;
    }
}

// The compiler's vectors, with the left channel in the low half of a frame's 32 bits.
#if defined(__GNUC__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define PALD_NOISE_BY_EIGHTS 1
#endif

#if defined(PALD_NOISE_BY_EIGHTS)
// The largest level whose quotients addNoiseByEights gives to the bit.
constexpr std::int32_t kMostFloatLevel = 256;

// Eight lanes of the compiler's vectors: as many SSE2 registers as they take, or AVX2 ones
// where the processor has them (PALD_WITH_WIDE_VECTORS); every lane rounds alike, so the
// values are the same either way.
using Int32x8 = std::int32_t __attribute__((vector_size(32)));
using Int64x8 = std::int64_t __attribute__((vector_size(64)));
using Floatx8 = float __attribute__((vector_size(32)));
using Doublex8 = double __attribute__((vector_size(64)));

// The loop of addNoise eight frames at a time, for 0 <= level <= kMostFloatLevel; returns the
// frames done. The tone's level is exact to the integer division (as
// PcmVectors::levelQuotients explains), the noise is rounded as rounded() does, in double
// precision, and the sum is clamped to the synthesis range.
PALD_WITH_WIDE_VECTORS
std::int32_t addNoiseByEights(std::int16_t *at, const float *run, std::int32_t n,
                              std::int32_t level)
{
    const Int64x8 sign = Int64x8{} + std::numeric_limits<std::int64_t>::min();
    const Int64x8 half = (Int64x8)(Doublex8{} + 0.5);
    const Int32x8 low = Int32x8{} - Pcm::kClamp;
    const Int32x8 high = Int32x8{} + Pcm::kClamp;
    std::int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        Int32x8 stereo;
        std::memcpy(&stereo, at + 2 * i, sizeof stereo);
        // The left values, sign-extended to 32 bits.
        const Int32x8 sample = (stereo << 16) >> 16;
        Int32x8 tone = sample;
        if (level != 100)
            tone = __builtin_convertvector(__builtin_convertvector(sample, Floatx8)
                                               * static_cast<float>(level) / 100.0F,
                                           Int32x8);
        Floatx8 noiseRun;
        std::memcpy(&noiseRun, run + i, sizeof noiseRun);
        // Half away from zero: a half of the noise's sign (-0 rounds to 0 either way).
        const Doublex8 noise = __builtin_convertvector(noiseRun, Doublex8);
        const Doublex8 away = (Doublex8)(half | ((Int64x8)noise & sign));
        Int32x8 sum = tone + __builtin_convertvector(noise + away, Int32x8);
        const Int32x8 below = sum < low;
        sum = (below & low) | (~below & sum);
        const Int32x8 above = sum > high;
        sum = (above & high) | (~above & sum);
        // The value in both channels.
        const Int32x8 both = (sum & 0xffff) | (sum << 16);
        std::memcpy(at + 2 * i, &both, sizeof both);
    }
    return i;
}
#endif

template <bool kFullLevel>
void addNoise(std::int16_t *destination, std::int32_t count, std::int32_t level,
              ReceiverNoise &noise, int amplitude)
{
    float run[kNoiseRun];
    for (std::int32_t start = 0; start < count; start += kNoiseRun) {
        const std::int32_t n = std::min(kNoiseRun, count - start);
        noise.generate(run, n, amplitude);
        std::int16_t *at = destination + 2 * start;
        std::int32_t i = 0;
#if defined(PALD_NOISE_BY_EIGHTS)
        if (kFullLevel || (level >= 0 && level <= kMostFloatLevel))
            i = addNoiseByEights(at, run, n, kFullLevel ? 100 : level);
#endif
        for (; i < n; ++i) {
            const std::int32_t sample = at[2 * i];
            const std::int32_t tone = kFullLevel ? sample : sample * level / 100;
            const std::int16_t v = clamped(tone + rounded(run[i]));
            at[2 * i] = v;
            at[2 * i + 1] = v;
        }
    }
}

} // namespace

void ShapedMorseCode::Render(std::int16_t *destination, ReceiverNoise *noise, int noiseAmplitude,
                             bool joined, int level) const
{
    const std::int32_t count = joined ? m_joinedFrames : m_frames;
    if (count <= 0)
        return;
    // The marks go straight into the destination with the silence between them, and the
    // level and noise are then applied there while it is still in the cache.
    std::int32_t at = 0;
    for (const Piece &piece : m_pieces) {
        if (piece.begin >= count)
            break;
        std::fill(destination + 2 * at, destination + 2 * piece.begin, std::int16_t{0});
        const std::int32_t frames = std::min(piece.frames, count - piece.begin);
        const std::int32_t fromBody = std::min(frames, piece.fromBody);
        if (fromBody > 0) {
            const SineRuns::Mark &body = piece.body ? piece.body : m_steadyBody;
            std::copy_n(body->data(), 2 * fromBody, destination + 2 * piece.begin);
        }
        std::copy_n(piece.mark->data(), 2 * (frames - fromBody),
                    destination + 2 * (piece.begin + fromBody));
        at = piece.begin + frames;
    }
    std::fill(destination + 2 * at, destination + 2 * count, std::int16_t{0});
    if (noise == nullptr || noiseAmplitude == 0) {
        if (level != 100)
            applyLevel(destination, count, level);
    } else if (level == 100) {
        addNoise<true>(destination, count, level, *noise, noiseAmplitude);
    } else {
        addNoise<false>(destination, count, level, *noise, noiseAmplitude);
    }
}
