#include "signal/SineRuns.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <tuple>
#include <utility>

#include "audio/PcmFormat.h"
#include "audio/WideVectors.h"
#include "signal/TruncatedSine.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::int32_t kRoundFrames = 2048; // runs grow in steps, not one mark at a time
// A chirp's step follows the mark's length, so the marks of one rising run differ in length
// by a few frames only: its run grows in small steps.
constexpr std::int32_t kRisingRoundFrames = 64;
constexpr std::size_t kMostSines = std::size_t(1) << 20; // 8 MB of runs before starting over
constexpr std::size_t kMostMarkValues = std::size_t(1) << 22; // 8 MB of marks

using RunKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>;

// The table is shared by the whole program because the characters are built in several
// places (sessions, the sender, tests and tools) and the sines are a pure function of the
// key: an owner passed down would change nothing but the plumbing. It is guarded by a lock
// and holds runs and marks that never change once made.
struct Table
{
    std::mutex lock;
    std::map<RunKey, SineRuns::Run> runs;
    std::size_t sines = 0;
    std::map<SineRuns::MarkKey, SineRuns::Mark> marks;
    std::size_t markValues = 0;
};

Table &table()
{
    static Table t;
    return t;
}

// Keeps an entry of a table that starts over past its budget: pitch dither and a chirp with a
// straight key make many keys, and the table starts over rather than grow with the session
// (entries in use stay alive with their users).
template <typename Map>
typename Map::mapped_type keep(Map &map, std::size_t &held, std::size_t budget,
                               const typename Map::key_type &key, typename Map::mapped_type made)
{
    if (held + made->size() > budget) {
        map.clear();
        held = 0;
    }
    const auto [at, inserted] = map.emplace(key, made);
    if (inserted)
        held += made->size();
    return at->second;
}

// The entry of key if it holds at least size values, else none.
template <typename Map>
typename Map::mapped_type longEnough(const Map &map, const typename Map::key_type &key,
                                     std::size_t size)
{
    const auto found = map.find(key);
    if (found != map.end() && found->second->size() >= size)
        return found->second;
    return nullptr;
}

// Keeps made in place of a shorter entry of key; a longer one already there (made by another
// thread meanwhile) is kept instead. Holders of the shorter one keep theirs.
template <typename Map>
typename Map::mapped_type keepLonger(Map &map, std::size_t &held, std::size_t budget,
                                     const typename Map::key_type &key,
                                     typename Map::mapped_type made)
{
    const auto found = map.find(key);
    if (found != map.end()) {
        if (found->second->size() >= made->size())
            return found->second;
        held -= found->second->size();
        map.erase(found);
    }
    return keep(map, held, budget, key, std::move(made));
}

} // namespace

namespace {

// Calls at(i, phase) for every frame i of a run, with the phase the frame has: from 0, one
// hertz more every stepEvery frames, first after frame firstRise, kept within one turn.
template <typename At>
void forEachPhase(std::int32_t frames, std::int32_t frequency, std::int32_t stepEvery,
                  std::int32_t firstRise, At &&at)
{
    double phase = 0.0;
    double increment = frequency * kTwoPi / 44100;
    std::int32_t frequencyNow = frequency;
    std::int32_t stepCountdown = firstRise;
    for (std::int32_t i = 0; i < frames; ++i) {
        at(i, phase);
        // Frequency of step i: frequency + (i + stepEvery - firstRise) / stepEvery, one hertz
        // more every stepEvery frames (a countdown instead of the division). Without chirp
        // stepEvery is 0.
        if (stepEvery > 0) {
            if (stepCountdown == 0) {
                stepCountdown = stepEvery;
                ++frequencyNow;
                increment = frequencyNow * kTwoPi / 44100;
            }
            --stepCountdown;
        }
        phase = phase + increment;
        if (phase > kTwoPi)
            phase = phase - kTwoPi;
    }
}

// The mark of key from the table, or made by makeValues() and kept.
template <typename Make> SineRuns::Mark markOf(const SineRuns::MarkKey &key, Make &&makeValues)
{
    Table &t = table();
    {
        const std::lock_guard<std::mutex> guard(t.lock);
        const auto found = t.marks.find(key);
        if (found != t.marks.end())
            return found->second;
    }
    auto made = std::make_shared<const std::vector<std::int16_t>>(makeValues());
    const std::lock_guard<std::mutex> guard(t.lock);
    return keep(t.marks, t.markValues, kMostMarkValues, key, std::move(made));
}

} // namespace

std::vector<double> SineRuns::compute(std::int32_t frames, std::int32_t frequency,
                                      std::int32_t stepEvery, std::int32_t firstRise)
{
    std::vector<double> sines(static_cast<std::size_t>(std::max(frames, 0)));
    forEachPhase(frames, frequency, stepEvery, firstRise, [&](std::int32_t i, double phase) {
        sines[static_cast<std::size_t>(i)] = std::sin(phase);
    });
    return sines;
}

SineRuns::Run SineRuns::get(std::int32_t frames, std::int32_t frequency, std::int32_t stepEvery,
                            std::int32_t firstRise)
{
    Table &t = table();
    // A steady tone never rises: every firstRise gives the same run.
    const RunKey key{frequency, stepEvery, stepEvery > 0 ? firstRise : 0};
    {
        const std::lock_guard<std::mutex> guard(t.lock);
        if (Run found = longEnough(t.runs, key, static_cast<std::size_t>(std::max(frames, 0))))
            return found;
    }
    // Computed outside the lock; two threads making the same run make equal ones.
    const std::int32_t round = stepEvery > 0 ? kRisingRoundFrames : kRoundFrames;
    const std::int32_t length = (frames + round - 1) / round * round;
    auto run = std::make_shared<const std::vector<double>>(
        compute(length, frequency, stepEvery, std::get<2>(key)));
    const std::lock_guard<std::mutex> guard(t.lock);
    // The longer run replaces the shorter one.
    return keepLonger(t.runs, t.sines, kMostSines, key, std::move(run));
}

namespace {

// The values make builds for key from the run's sines or from its phases.
std::vector<std::int16_t> madeOf(const SineRuns::MarkKey &key, const SineRuns::MarkMaker &make,
                                 SineRuns::MakeFrom from)
{
    if (from == SineRuns::MakeFrom::Phases) {
        // Every phase is written before it is read: no need to clear them first.
        const auto phases = std::make_unique_for_overwrite<double[]>(
            static_cast<std::size_t>(std::max(key.frames, 0)));
        forEachPhase(key.frames, key.frequency, key.stepEvery, key.firstRise,
                     [&](std::int32_t i, double phase) { phases[i] = phase; });
        return make(phases.get());
    }
    const SineRuns::Run run
        = SineRuns::get(key.frames, key.frequency, key.stepEvery, key.firstRise);
    return make(run->data());
}

} // namespace

SineRuns::Mark SineRuns::made(const MarkKey &key, const MarkMaker &make, MakeFrom from)
{
    return markOf(key, [&] { return madeOf(key, make, from); });
}

SineRuns::Mark SineRuns::grown(const MarkKey &key, std::int32_t least, const MarkMaker &make,
                               MakeFrom from)
{
    Table &t = table();
    // One entry for the kind whatever its length.
    MarkKey kept = key;
    kept.frames = 0;
    {
        const std::lock_guard<std::mutex> guard(t.lock);
        if (Mark found
            = longEnough(t.marks, kept, 2 * static_cast<std::size_t>(std::max(least, 0))))
            return found;
    }
    // Made outside the lock, as runs are; two threads making it make equal values.
    return keptLonger(key, madeOf(key, make, from));
}

SineRuns::Mark SineRuns::keptLonger(const MarkKey &key, std::vector<std::int16_t> values)
{
    Table &t = table();
    MarkKey kept = key;
    kept.frames = 0;
    auto made = std::make_shared<const std::vector<std::int16_t>>(std::move(values));
    const std::lock_guard<std::mutex> guard(t.lock);
    return keepLonger(t.marks, t.markValues, kMostMarkValues, kept, std::move(made));
}

namespace {

// The classic envelope's amplitude at each frame of a mark (more than kFallFrames frames):
// rising by kEnvelopeStep a frame up to kPeak (a multiple of the step), then, after frame
// frames - kFallFrames, falling by the step a frame down to 0. Worked out for each frame on its
// own, so that both loops vectorise.
std::vector<std::int32_t> classicAmplitudes(std::int32_t frames)
{
    std::vector<std::int32_t> amplitudes(static_cast<std::size_t>(frames));
    const std::int32_t fallStart = frames - SineRuns::kFallFrames;
    const std::int32_t top = std::min(SineRuns::kEnvelopeStep * fallStart, SineRuns::kPeak);
    for (std::int32_t i = 0; i < fallStart; ++i)
        amplitudes[static_cast<std::size_t>(i)]
            = std::min(SineRuns::kEnvelopeStep * i, SineRuns::kPeak);
    for (std::int32_t i = fallStart; i < frames; ++i)
        amplitudes[static_cast<std::size_t>(i)]
            = std::max(top - SineRuns::kEnvelopeStep * (i - fallStart), 0);
    return amplitudes;
}

// A chirp's products, truncated(phase, sine, amplitude), block by block; widest where the
// processor can (flattened, so that the block loop is built for each width).
[[gnu::flatten]] PALD_WITH_WIDE_VECTORS void truncatedChirp(const double *phases,
                                                            const double *sines,
                                                            const std::int32_t *amplitudes,
                                                            std::int32_t *products, int frames)
{
    TruncatedSine::truncatedAll(phases, sines, amplitudes, products, frames);
}

// The products as interleaved stereo values, clamped to the synthesis range.
std::vector<std::int16_t> stereoClamped(const std::vector<std::int32_t> &products)
{
    std::vector<std::int16_t> values(2 * products.size());
    for (std::size_t i = 0; i < products.size(); ++i) {
        const auto value = static_cast<std::int16_t>(
            std::clamp<std::int32_t>(products[i], -Pcm::kClamp, Pcm::kClamp));
        values[2 * i] = value;
        values[2 * i + 1] = value;
    }
    return values;
}

} // namespace

bool SineRuns::phasesWithinWidest(std::int32_t frames, std::int32_t frequency,
                                  std::int32_t stepEvery)
{
    // forEachPhase keeps a phase at most one turn plus the largest step, and the step only
    // grows, one hertz every stepEvery frames (a little headroom covers the rounding of the
    // sums).
    const std::int64_t highest
        = std::int64_t{frequency} + (stepEvery > 0 ? frames / stepEvery + 1 : 0);
    return frequency >= 0 && kTwoPi + highest * kTwoPi / 44100 < TruncatedSine::kWidest - 0.01;
}

SineRuns::Mark SineRuns::mark(std::int32_t frames, std::int32_t frequency, std::int32_t stepEvery)
{
    const MarkKey key{kClassicMark, frames, frequency, stepEvery, stepEvery};
    if (stepEvery == 0) {
        return made(key, [&](const double *sines) {
            std::vector<std::int32_t> products = classicAmplitudes(frames);
            for (std::size_t i = 0; i < products.size(); ++i)
                products[i] = static_cast<std::int32_t>(sines[i] * products[i]);
            return stereoClamped(products);
        });
    }
    // A chirp's step follows its mark's length, and with a straight key, weighting or pitch
    // dither hardly two marks share a run.
    return made(
        key,
        [&](const double *phases) {
            std::vector<double> sines(static_cast<std::size_t>(frames));
            TruncatedSine::approximateAll(phases, sines.data(), frames);
            const std::vector<std::int32_t> amplitudes = classicAmplitudes(frames);
            std::vector<std::int32_t> products(static_cast<std::size_t>(frames));
            if (phasesWithinWidest(frames, frequency, stepEvery)) {
                truncatedChirp(phases, sines.data(), amplitudes.data(), products.data(), frames);
            } else {
                for (std::size_t i = 0; i < products.size(); ++i)
                    products[i] = TruncatedSine::truncated(phases[i], sines[i], amplitudes[i]);
            }
            return stereoClamped(products);
        },
        MakeFrom::Phases);
}
