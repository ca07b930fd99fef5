#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "audio/PcmFormat.h"
#include "audio/WaveHeader.h"
#include "morse/LearningOrder.h"
#include "signal/CWMorseCode.h"
#include "signal/CWSenderTable.h"
#include "signal/MorseCode.h"
#include "signal/QrmRules.h"
#include "signal/ReceiverNoise.h"
#include "signal/ShapedMorseCode.h"
#include "signal/StandardTiming.h"
#include "signal/StationPhases.h"
#include "signal/TCWSender.h"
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
    KeyingEffects keying;
    keying.straightKey = effects.straightKey;
    keying.variableWeight = effects.variableWeight;
    keying.chirp = effects.chirp;
    RandomGenerator random;
    std::vector<std::int16_t> ring(kRingBufferBytes / 2);

    double audioSeconds = 0;
    std::int64_t characters = 0;
    for (auto _ : state) {
        random.seed(777);
        std::int64_t bytes = 0;
        for (std::size_t i = 0; i < sequence.size() && bytes < kStreamBytes; ++i) {
            const MorseCode code(*sequence[i], kWpm, kPitch, kSpacing, keying, random);
            code.Render(ring.data(), effects.noiseAmplitude, false, effects.level);
            bytes += code.playedBytes(false);
            ++characters;
            benchmark::DoNotOptimize(ring.data());
            benchmark::ClobberMemory();
        }
        audioSeconds += static_cast<double>(bytes) / Pcm::kBytesPerSecond;
    }
    // Seconds of audio per second of CPU time.
    state.counters["realtime_x"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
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

// Noise at full level (S9 signal): the level's division is skipped.
void BM_HourOfGroupsNoiseFullLevel(benchmark::State &state)
{
    renderStream(state, Effects{false, false, false, 12800, 100});
}

void BM_HourOfGroupsAllEffects(benchmark::State &state)
{
    renderStream(state, Effects{true, true, true, 12800, 75});
}

// --- Comparisons within one run --------------------------------------------------------
//
// Each of these times two kinds of hour alternately in every iteration, on the thread's own
// CPU clock, and reports how many times longer the one takes than the other
// (`ratio_to_plain`, `ratio_to_classic`): a busy machine slows both alike.

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// An hour of one sound: the practice signal in either timing, with or without the two
// interfering stations as a QRM session places them (S6, their pitches and speed from the
// practice pitch and speed), and with pitch dither as the session draws it.
struct Hour
{
    Effects effects;
    bool standard = false;
    bool qrm = false;
    bool pitchDither = false;
};

class HourRenderer
{
public:
    HourRenderer()
        : m_sequence(randomGroups())
        , m_ring(kRingBufferBytes / 2)
        , m_block(TCWSender::kBlockBytes / 2)
    { }

    // Synthesises the hour; returns the seconds of audio made.
    double render(const Hour &hour)
    {
        m_random.seed(777);
        const std::int64_t bytes = hour.standard ? practiceStandard(hour) : practiceClassic(hour);
        if (hour.qrm)
            stations(hour.standard);
        return static_cast<double>(bytes) / Pcm::kBytesPerSecond;
    }

private:
    int pitchFor(const Hour &hour)
    {
        return hour.pitchDither ? kPitch + 25 - m_random.below(50) : kPitch;
    }

    std::int64_t practiceClassic(const Hour &hour)
    {
        KeyingEffects keying;
        keying.straightKey = hour.effects.straightKey;
        keying.variableWeight = hour.effects.variableWeight;
        keying.chirp = hour.effects.chirp;
        std::int64_t bytes = 0;
        for (std::size_t i = 0; i < m_sequence.size() && bytes < kStreamBytes; ++i) {
            const MorseCode code(*m_sequence[i], kWpm, pitchFor(hour), kSpacing, keying, m_random);
            code.Render(m_ring.data(), hour.effects.noiseAmplitude, false, hour.effects.level);
            bytes += code.playedBytes(false);
            benchmark::DoNotOptimize(m_ring.data());
            benchmark::ClobberMemory();
        }
        return bytes;
    }

    std::int64_t practiceStandard(const Hour &hour)
    {
        ShapedCharacter settings;
        settings.wpm = kWpm;
        settings.effectiveWpm = kWpm;
        settings.straightKey = hour.effects.straightKey;
        settings.variableWeight = hour.effects.variableWeight;
        settings.chirp = hour.effects.chirp;
        ReceiverNoise noise(777);
        KeyingTimeline timeline;
        std::int64_t bytes = 0;
        for (std::size_t i = 0; i < m_sequence.size() && bytes < kStreamBytes; ++i) {
            settings.pitch = pitchFor(hour);
            settings.startFraction = timeline.fraction();
            const ShapedMorseCode code(*m_sequence[i], settings, m_edge, m_random);
            code.Render(m_ring.data(), &noise, hour.effects.noiseAmplitude, false,
                        hour.effects.level);
            timeline.advance(code.exactFrames(false));
            bytes += code.playedBytes(false);
            benchmark::DoNotOptimize(m_ring.data());
            benchmark::ClobberMemory();
        }
        return bytes;
    }

    // Both stations' characters for the hour, one after the other as their buffers come
    // back, on one pair of phases.
    void stations(bool standard)
    {
        const QrmRules::Pitches pitches = QrmRules::pitchesFor(kPitch);
        const int pitch[2] = {pitches.first, pitches.second};
        const auto table = CWSenderTable::characters();
        StationPhases phases;
        KeyingTimeline timeline[2];
        std::int64_t bytes[2] = {0, 0};
        WaveHeader header;
        header.data = reinterpret_cast<char *>(m_block.data());
        while (bytes[0] < kStreamBytes || bytes[1] < kStreamBytes) {
            for (int s = 0; s < 2; ++s) {
                if (bytes[s] >= kStreamBytes)
                    continue;
                CWBuildSettings settings;
                settings.speed = QrmRules::speedFor(kWpm);
                settings.pitch = pitch[s];
                settings.peak = TCWSender::peakFor(QrmRules::kStrength);
                settings.standardTiming = standard;
                settings.startFraction = timeline[s].fraction();
                // Letters and digits, now and then a word space.
                const auto &c = table[static_cast<std::size_t>(m_random.below(39))];
                CWMorseCode code(c.code, settings);
                code.Build(header, TCWSender::kBlockBytes, m_random, phases);
                timeline[s].advance(code.ExactFrames());
                bytes[s] += header.bufferLength;
                benchmark::DoNotOptimize(m_block.data());
                benchmark::ClobberMemory();
            }
        }
    }

    const std::vector<const MorseCharacter *> m_sequence;
    std::vector<std::int16_t> m_ring;
    std::vector<std::int16_t> m_block;
    RandomGenerator m_random;
    const KeyingEdge m_edge{5};
};

void compareHours(benchmark::State &state, const Hour &measured, const Hour &against,
                  const char *ratioName)
{
    HourRenderer renderer;
    double measuredSeconds = 0;
    double againstSeconds = 0;
    double audioSeconds = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        audioSeconds += renderer.render(measured);
        const double t1 = threadSeconds();
        renderer.render(against);
        const double t2 = threadSeconds();
        measuredSeconds += t1 - t0;
        againstSeconds += t2 - t1;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["measured_ms"] = 1000 * measuredSeconds / iterations;
    state.counters["against_ms"] = 1000 * againstSeconds / iterations;
    state.counters[ratioName] = measuredSeconds / againstSeconds;
    state.counters["realtime_x"] = audioSeconds / measuredSeconds;
}

// Every effect of a render: straight key (bad fist), weighting, chirp, pitch dither, noise
// and a level below full, and the two stations.
Hour everyEffect(bool standard)
{
    return Hour{Effects{true, true, true, 12800, 75}, standard, true, true};
}

void BM_QrmAgainstPlain(benchmark::State &state)
{
    compareHours(state, Hour{Effects{}, false, true}, Hour{}, "ratio_to_plain");
}

void BM_EveryEffectAgainstPlain(benchmark::State &state)
{
    compareHours(state, everyEffect(false), Hour{}, "ratio_to_plain");
}

void BM_StandardAgainstClassicPlain(benchmark::State &state)
{
    compareHours(state, Hour{Effects{}, true}, Hour{}, "ratio_to_classic");
}

void BM_StandardAgainstClassicNoise(benchmark::State &state)
{
    const Effects noise{false, false, false, 12800, 75};
    compareHours(state, Hour{noise, true}, Hour{noise, false}, "ratio_to_classic");
}

void BM_StandardAgainstClassicEveryEffect(benchmark::State &state)
{
    compareHours(state, everyEffect(true), everyEffect(false), "ratio_to_classic");
}

} // namespace

BENCHMARK(BM_HourOfGroupsPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourOfGroupsNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourOfGroupsNoiseFullLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourOfGroupsAllEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourOfGroupsStandardPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourOfGroupsStandardNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HourOfGroupsStandardAllEffects)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_QrmAgainstPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryEffectAgainstPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardAgainstClassicPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardAgainstClassicNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandardAgainstClassicEveryEffect)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
