/*
 * Measures how fast Morse audio is synthesised by rendering an hour of random groups in each
 * benchmark iteration, through MorseCode in one driver and ShapedMorseCode in the other. Both
 * drivers take their characters from randomGroups(), render them one after another into the start
 * of a reused buffer, and stop once the played bytes reach the hour. Fixed seeds keep the work
 * repeatable, so the benchmarks of one driver differ only in their effects.
 */
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "audio/PcmFormat.h"
#include "morse/LearningOrder.h"
#include "signal/MorseCode.h"
#include "signal/ReceiverNoise.h"
#include "signal/ShapedMorseCode.h"
#include "signal/StandardTiming.h"
#include "signal/SynthesisSwitches.h"
#include "util/RandomGenerator.h"

namespace {

constexpr int kMinutes = 60;
constexpr int kWpm = 25;
constexpr int kPitch = 700;
constexpr int kSpacing = 1000;
// The drivers halve this to get 16-bit values: 2205000 bytes make 1102500. Each character is
// rendered at the front of the buffer, so a single character has to fit, not the stream.
constexpr int kRingBufferBytes = 2205000; // one playback buffer of the ring
// The cast comes first so that the whole product is computed in 64 bits.
constexpr std::int64_t kStreamBytes
    = static_cast<std::int64_t>(kMinutes) * 60 * Pcm::kBytesPerSecond;

// The benchmarks fill this by position, so reordering or inserting fields changes what {false,
// false, false, 12800, 75} means: no switches, noise amplitude 12800, level 75.
struct Effects
{
    bool straightKey = false;
    bool variableWeight = false;
    bool chirp = false;
    int noiseAmplitude = 0;
    int level = 100;
};

// Random groups of 1..8 characters of the whole built-in set, each followed by the word gap,
// enough for a whole stream of kMinutes at kWpm (the effects change lengths by a few percent,
// so the list is made generously long and the stream stops at the byte count).
std::vector<const MorseCharacter *> randomGroups()
{
    const auto &table = LearningOrder::table(false);
    RandomGenerator random;
    random.seed(12345);
    std::vector<const MorseCharacter *> sequence;
    // Both divisions truncate: 1200 / 25 is 48, 48 * 44100 / 1000 is 2116, and doubled that is
    // 4232. A character is then counted as 12 units, 50784 values, whatever its real length.
    const std::int64_t unit = ((1200 / kWpm) * 44100 / 1000) * 2;
    std::int64_t values = 0;
    while (values < kStreamBytes) { // values, not bytes: twice the stream, a safe margin
        const int size = 1 + random.below(8);
        for (int i = 0; i < size; ++i) {
            // Entry 0 is kept out of the draw because it serves as the word gap below. The list
            // holds pointers into the table, so the table has to outlive it.
            const MorseCharacter &c = table[1 + random.below(LearningOrder::kBuiltInCount - 1)];
            sequence.push_back(&c);
            values += unit * 12;
        }
        sequence.push_back(&table[0]);
        values += unit * 7;
    }
    return sequence;
}

void renderStream(benchmark::State &state, const Effects &effects)
{
    const auto sequence = randomGroups();
    SynthesisSwitches switches;
    switches.straightKey = effects.straightKey;
    switches.variableWeight = effects.variableWeight;
    switches.chirp = effects.chirp;
    RandomGenerator random;
    std::vector<std::int16_t> ring(kRingBufferBytes / 2);

    double audioSeconds = 0;
    std::int64_t characters = 0;
    for (auto _ : state) {
        // Reseeding gives each iteration the same random numbers, so the iterations are
        // comparable.
        random.seed(777);
        std::int64_t bytes = 0;
        // The byte count is tested before a character is rendered, so the last one may run past
        // the hour; audioSeconds therefore uses the bytes played, not a flat 3600.
        for (std::size_t i = 0; i < sequence.size() && bytes < kStreamBytes; ++i) {
            const MorseCode code(*sequence[i], kWpm, kPitch, kSpacing, switches, random);
            code.Render(ring.data(), effects.noiseAmplitude, false, effects.level);
            bytes += code.playedBytes(false);
            ++characters;
            // Nothing reads the samples, so without these two calls the compiler could drop the
            // writes to the buffer.
            benchmark::DoNotOptimize(ring.data());
            benchmark::ClobberMemory();
        }
        audioSeconds += static_cast<double>(bytes) / Pcm::kBytesPerSecond;
    }
    // Seconds of audio per second of CPU time.
    state.counters["realtime_x"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
    // Divided by the iterations, this is the number of characters in one hour, word gaps included.
    state.counters["characters"]
        = benchmark::Counter(static_cast<double>(characters), benchmark::Counter::kAvgIterations);
}

// The same hour in standard timing: exact units carried from character to character,
// raised-cosine edges of 5 ms and, with noise, the band-limited receiver noise.
void renderStandardStream(benchmark::State &state, const Effects &effects)
{
    const auto sequence = randomGroups();
    std::vector<std::int16_t> ring(kRingBufferBytes / 2);
    const KeyingEdge edge(5);
    ShapedCharacter settings;
    settings.wpm = kWpm;
    settings.effectiveWpm = kWpm;
    settings.pitch = kPitch;
    settings.straightKey = effects.straightKey;
    settings.variableWeight = effects.variableWeight;
    settings.chirp = effects.chirp;
    RandomGenerator random;

    double audioSeconds = 0;
    std::int64_t characters = 0;
    for (auto _ : state) {
        random.seed(777);
        // Noise and timeline start afresh in each iteration, so nothing carries over from the
        // previous hour.
        ReceiverNoise noise(777);
        KeyingTimeline timeline;
        std::int64_t bytes = 0;
        for (std::size_t i = 0; i < sequence.size() && bytes < kStreamBytes; ++i) {
            // The order matters: the fraction left by the earlier characters is read before this
            // one is built, and advance() then adds its exact length for the next.
            settings.startFraction = timeline.fraction();
            const ShapedMorseCode code(*sequence[i], settings, edge, random);
            code.Render(ring.data(), &noise, effects.noiseAmplitude, false, effects.level);
            timeline.advance(code.exactFrames(false));
            bytes += code.playedBytes(false);
            ++characters;
            benchmark::DoNotOptimize(ring.data());
            benchmark::ClobberMemory();
        }
        audioSeconds += static_cast<double>(bytes) / Pcm::kBytesPerSecond;
    }
    state.counters["realtime_x"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
    state.counters["characters"]
        = benchmark::Counter(static_cast<double>(characters), benchmark::Counter::kAvgIterations);
}

void BM_HourOfGroupsStandardPlain(benchmark::State &state)
{
    renderStandardStream(state, Effects{});
}

void BM_HourOfGroupsStandardNoise(benchmark::State &state)
{
    renderStandardStream(state, Effects{false, false, false, 12800, 75});
}

void BM_HourOfGroupsStandardAllEffects(benchmark::State &state)
{
    renderStandardStream(state, Effects{true, true, true, 12800, 75});
}

void BM_HourOfGroupsPlain(benchmark::State &state)
{
    renderStream(state, Effects{});
}

void BM_HourOfGroupsNoise(benchmark::State &state)
{
    renderStream(state, Effects{false, false, false, 12800, 75});
}

void BM_HourOfGroupsAllEffects(benchmark::State &state)
{
    renderStream(state, Effects{true, true, true, 12800, 75});
}

} // namespace

BENCHMARK(BM_HourOfGroupsPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourOfGroupsNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourOfGroupsAllEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourOfGroupsStandardPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourOfGroupsStandardNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourOfGroupsStandardAllEffects)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
