#include "signal/SineRuns.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <tuple>
#include <utility>

#include "audio/PcmFormat.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::int32_t kRoundFrames = 2048; // runs grow in steps, not one mark at a time
constexpr std::size_t kMostSines = std::size_t(1) << 20; // 8 MB of runs before starting over
constexpr std::size_t kMostMarkValues = std::size_t(1) << 22; // 8 MB of marks

// The table is shared by the whole program because the characters are built in several
// places (sessions, the sender, tests and tools) and the sines are a pure function of the
// key: an owner passed down would change nothing but the plumbing. It is guarded by a lock
// and holds runs that never change once made.
struct Table
{
    std::mutex lock;
    std::map<std::pair<std::int32_t, std::int32_t>, SineRuns::Run> runs;
    std::size_t sines = 0;
    std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, SineRuns::Mark> marks;
    std::size_t markValues = 0;
};

Table &table()
{
    static Table t;
    return t;
}

} // namespace

std::vector<double> SineRuns::compute(std::int32_t frames, std::int32_t frequency,
                                      std::int32_t stepEvery)
{
    std::vector<double> sines(static_cast<std::size_t>(std::max(frames, 0)));
    double phase = 0.0;
    double increment = frequency * kTwoPi / 44100;
    std::int32_t frequencyNow = frequency;
    std::int32_t stepCountdown = stepEvery;
    for (std::int32_t i = 0; i < frames; ++i) {
        sines[static_cast<std::size_t>(i)] = std::sin(phase);
        // Frequency of step i: frequency + i / stepEvery, one hertz more every stepEvery
        // frames (a countdown instead of the division). Without chirp stepEvery is 0.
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
    return sines;
}

SineRuns::Run SineRuns::get(std::int32_t frames, std::int32_t frequency, std::int32_t stepEvery)
{
    Table &t = table();
    const auto key = std::make_pair(frequency, stepEvery);
    {
        const std::lock_guard<std::mutex> guard(t.lock);
        const auto found = t.runs.find(key);
        if (found != t.runs.end() && found->second->size() >= static_cast<std::size_t>(frames))
            return found->second;
    }
    // Computed outside the lock; two threads making the same run make equal ones.
    const std::int32_t length = (frames + kRoundFrames - 1) / kRoundFrames * kRoundFrames;
    auto run = std::make_shared<const std::vector<double>>(compute(length, frequency, stepEvery));
    const std::lock_guard<std::mutex> guard(t.lock);
    auto &slot = t.runs[key];
    if (slot && slot->size() >= run->size())
        return slot;
    // Pitch dither and a chirp with a straight key make many keys; the table starts over
    // rather than grow with the session (runs in use stay alive with their users).
    if (t.sines + run->size() > kMostSines) {
        t.runs.clear();
        t.sines = 0;
    }
    auto &fresh = t.runs[key];
    t.sines += run->size() - (fresh ? fresh->size() : 0);
    fresh = run;
    return run;
}

SineRuns::Mark SineRuns::mark(std::int32_t frames, std::int32_t frequency, std::int32_t stepEvery)
{
    Table &t = table();
    const auto key = std::make_tuple(frames, frequency, stepEvery);
    {
        const std::lock_guard<std::mutex> guard(t.lock);
        const auto found = t.marks.find(key);
        if (found != t.marks.end())
            return found->second;
    }
    const Run run = get(frames, frequency, stepEvery);
    const double *sines = run->data();
    std::vector<std::int16_t> values(2 * static_cast<std::size_t>(frames));
    std::int32_t amplitude = 0;
    const std::int32_t fallStart = frames - kFallFrames;
    for (std::int32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int32_t>(sines[i] * amplitude);
        if (i < fallStart) {
            if (amplitude < kPeak)
                amplitude += kEnvelopeStep;
        } else if (amplitude > 0) {
            amplitude -= kEnvelopeStep;
        }
        const auto value
            = static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -Pcm::kClamp, Pcm::kClamp));
        values[2 * static_cast<std::size_t>(i)] = value;
        values[2 * static_cast<std::size_t>(i) + 1] = value;
    }
    auto made = std::make_shared<const std::vector<std::int16_t>>(std::move(values));
    const std::lock_guard<std::mutex> guard(t.lock);
    if (t.markValues + made->size() > kMostMarkValues) {
        t.marks.clear();
        t.markValues = 0;
    }
    const auto [at, inserted] = t.marks.emplace(key, made);
    if (inserted)
        t.markValues += made->size();
    return at->second;
}
