#include "decoding/ToneDetector.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <deque>
#include <numbers>
#include <vector>

#include "decoding/LengthClusters.h"
#include "decoding/PitchSearch.h"

namespace {

// The envelope is read every millisecond over the last five at least (about 200 Hz wide,
// short enough for the dits of 80 wpm) and twenty at most (50 Hz, for 20 wpm and slower).
constexpr double kBlockSeconds = 0.001;
constexpr int kBlocksPerWindow = 5;
constexpr int kMostBlocksPerWindow = 20;
// A mark begins above 55 % of the way from the noise to the signal level and ends below
// 45 %: the two edges cross at the same point of a rise and a fall, so lengths stay true.
constexpr double kOnShare = 0.55;
constexpr double kOffShare = 0.45;
// A mark begins only this many times above the noise level, so that noise alone, in a long
// pause, does not key.
constexpr double kLeastSignalOverNoise = 4.0;
// Nor does the last bit of a 16-bit sample.
constexpr double kLeastSignal = 1e-4;
// Blocks looked ahead before one is decided, and at the start, before the levels are known.
constexpr std::size_t kLookAheadBlocks = 20;
constexpr std::size_t kStartBlocks = 500;
// How fast the levels follow, a share per block: the noise rising over a tenth of a second
// and falling over a hundredth, the signal rising over a few blocks and following over a
// few marks, and the signal's slow fall in a pause (halving in about a second and a half).
constexpr double kNoiseRise = 0.01;
constexpr double kNoiseFall = 0.1;
constexpr double kSignalFollow = 0.02;
constexpr double kSignalRise = 0.25;
constexpr double kSignalFall = 0.9995;
// Samples kept while no pitch has been found, at most: they are read once it is.
constexpr double kHeldSeconds = 8.0;
// A change must last a quarter of a dit (of the shortest marks lately) to count.
constexpr double kDebounceDits = 0.25;
constexpr int kLeastDebounceBlocks = 2;
constexpr std::size_t kMarkWindow = MarkLengths::kWindow;
constexpr double kDahOverDit = MarkLengths::kDahOverDit;

} // namespace

struct ToneDetector::State
{
    explicit State(const Options &o)
        : rate(std::max(o.sampleRate, 1000))
        , search(rate, o.lowestPitchHz, o.highestPitchHz)
        , blockSize(std::max(1, static_cast<int>(std::lround(rate * kBlockSeconds))))
    { }

    int rate;
    PitchSearch search;
    int blockSize;

    // Time: sample index of what is fed, and the caller's time of a known index.
    std::int64_t fedSamples = 0;
    std::int64_t baseIndex = 0;
    std::int64_t baseNs = 0;
    bool timed = false;

    // Samples waiting for a pitch, from held index heldIndex on.
    std::vector<float> held;
    std::int64_t heldIndex = 0;

    // The mixer at the pitch and the block being summed.
    std::int64_t nextIndex = 0; // index of the next sample the envelope reads
    std::int64_t firstIndex = 0; // the first it read
    bool decidedAny = false;
    std::complex<double> rotor{1.0, 0.0};
    std::complex<double> step{1.0, 0.0};
    std::complex<double> blockSum{0.0, 0.0};
    int inBlock = 0;
    std::deque<std::complex<double>> window;
    std::deque<std::pair<double, double>> ahead; // envelope and time of blocks not decided

    // Levels, the state and the edge waiting for its debounce.
    double signal = 0.0;
    double noise = 0.0;
    bool levelsStarted = false;
    double lastEnvelope = 0.0;
    double lastEnvelopeNs = 0.0;
    bool down = false;
    bool changing = false;
    double changeNs = 0.0;
    int changeBlocks = 0;
    double downNs = 0.0;
    double lastCommitNs = 0.0;
    std::deque<double> recentMarks;
    int debounceBlocks = kLeastDebounceBlocks;
    int blocksPerWindow = kBlocksPerWindow;

    KeyTimeline found;

    double timeOf(double index) const
    {
        return static_cast<double>(baseNs) + (index - static_cast<double>(baseIndex)) * 1e9 / rate;
    }
    void setPitch(double hz) { step = std::polar(1.0, -2.0 * std::numbers::pi * hz / rate); }
    void read(float sample);
    void endBlock();
    void decide(double envelope, double atNs);
    void startLevels();
    void commit(bool toDown, double atNs);
    void followDit();
};

void ToneDetector::State::read(float sample)
{
    // Written out: std::complex's product guards against infinities at a cost per sample.
    const double x = sample;
    blockSum += std::complex<double>(x * rotor.real(), x * rotor.imag());
    rotor = std::complex<double>(rotor.real() * step.real() - rotor.imag() * step.imag(),
                                 rotor.real() * step.imag() + rotor.imag() * step.real());
    ++nextIndex;
    if (++inBlock == blockSize)
        endBlock();
}

void ToneDetector::State::endBlock()
{
    inBlock = 0;
    rotor /= std::abs(rotor); // keep the mixer's magnitude at 1
    window.push_back(blockSum);
    blockSum = {0.0, 0.0};
    while (window.size() > static_cast<std::size_t>(blocksPerWindow))
        window.pop_front();
    std::complex<double> sum{0.0, 0.0};
    for (const auto &b : window)
        sum += b;
    const double samples = static_cast<double>(window.size()) * blockSize;
    // The amplitude of the tone over the window, placed at the window's middle.
    const double envelope = 2.0 * std::abs(sum) / samples;
    const double atNs = timeOf(static_cast<double>(nextIndex) - samples / 2.0);
    // A rise is taken quickly into the signal level, but decided on a few blocks later: the
    // first mark is then measured against its own full level, not against the start of its
    // rise. Quickly, not at once: a burst of noise of a block or two must not raise it.
    if (envelope > signal)
        signal += kSignalRise * (envelope - signal);
    ahead.emplace_back(envelope, atNs);
    if (!levelsStarted) {
        if (ahead.size() < kStartBlocks)
            return;
        startLevels();
    }
    while (ahead.size() > kLookAheadBlocks) {
        decide(ahead.front().first, ahead.front().second);
        ahead.pop_front();
    }
}

// The first half second sets the noise level: the envelope that a tenth of its blocks stay
// below, which in keyed Morse lies in the gaps.
void ToneDetector::State::startLevels()
{
    levelsStarted = true;
    std::vector<double> levels;
    levels.reserve(ahead.size());
    for (const auto &a : ahead)
        levels.push_back(a.first);
    if (levels.empty())
        return;
    const auto tenth = levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 10);
    std::nth_element(levels.begin(), tenth, levels.end());
    noise = *tenth;
}

void ToneDetector::State::decide(double envelope, double atNs)
{
    const double onThreshold
        = std::max(noise + kOnShare * (signal - noise), kLeastSignalOverNoise * noise);
    // Within a mark the signal level follows the mark's own level (a fading signal); in a
    // pause it falls slowly and the noise level follows the noise, down at once (so a tone
    // at the start cannot be taken for the noise) and up slowly, and only from what lies
    // below the threshold: a tone not yet taken for a mark is no noise.
    if (down) {
        signal += kSignalFollow * (envelope - signal);
    } else {
        signal = std::max(signal * kSignalFall, kLeastSignal);
        if (envelope < noise)
            noise += kNoiseFall * (envelope - noise);
        else if (envelope < onThreshold)
            noise += kNoiseRise * (envelope - noise);
    }

    const double threshold = down
        ? noise + kOffShare * (signal - noise)
        : std::max(noise + kOnShare * (signal - noise), kLeastSignalOverNoise * noise);
    const bool raw = down ? envelope >= threshold : envelope > threshold;
    if (raw != down) {
        if (!changing) {
            changing = true;
            changeBlocks = 0;
            // Where the envelope crossed the threshold, between the last block and this one.
            const double span = envelope - lastEnvelope;
            const double part = std::abs(span) > 0.0 ? (threshold - lastEnvelope) / span : 1.0;
            changeNs = lastEnvelopeNs + std::clamp(part, 0.0, 1.0) * (atNs - lastEnvelopeNs);
        }
        if (++changeBlocks >= debounceBlocks) {
            changing = false;
            commit(!down, changeNs);
        }
    } else if (changing && --changeBlocks <= 0) {
        // A change must outlast what speaks against it: noise that dips into a mark for a
        // block does not start the count again, a glitch that does not last is forgotten.
        changing = false;
    }
    lastEnvelope = envelope;
    lastEnvelopeNs = atNs;
    decidedAny = true;
}

void ToneDetector::State::commit(bool toDown, double atNs)
{
    atNs = std::max(atNs, lastCommitNs);
    lastCommitNs = atNs;
    down = toDown;
    if (toDown) {
        downNs = atNs;
    } else {
        recentMarks.push_back(atNs - downNs);
        MarkLengths::keepLast(recentMarks, kMarkWindow);
        followDit();
    }
    found.push_back(KeyTransition{static_cast<std::int64_t>(std::llround(atNs)), toDown});
}

// A third of a dit, at least five blocks and at most twenty: the slower the Morse, the
// narrower the band around the tone, and the less noise and other signals come in with it.
// The dit of the recent marks sets the width of the envelope's window (a third of a dit) and
// the debounce (a quarter); worked out once a mark, not once a block.
void ToneDetector::State::followDit()
{
    const LengthClusters c
        = LengthClusters::of({recentMarks.begin(), recentMarks.end()}, kDahOverDit);
    // One group alone may be dahs: take a third of it, so no element gap is lost.
    const double ditNs = c.two ? c.shortMean : c.shortMean / 3.0;
    const double blockNs = 1e9 * blockSize / rate;
    debounceBlocks
        = std::max(kLeastDebounceBlocks, static_cast<int>(kDebounceDits * ditNs / blockNs));
    if (recentMarks.size() >= kMarkWindow / 2)
        blocksPerWindow = std::clamp(static_cast<int>(ditNs / 3.0 / blockNs), kBlocksPerWindow,
                                     kMostBlocksPerWindow);
}

ToneDetector::ToneDetector(const Options &options)
    : m_state(std::make_unique<State>(options))
{ }

ToneDetector::~ToneDetector() = default;

void ToneDetector::feed(const float *samples, std::size_t count, std::int64_t firstSampleNs)
{
    State &s = *m_state;
    if (count == 0)
        return;
    s.baseIndex = s.fedSamples;
    s.baseNs = firstSampleNs;
    s.timed = true;
    const bool wasFound = s.search.pitchHz() > 0.0;
    s.search.feed(samples, count);
    s.fedSamples += static_cast<std::int64_t>(count);
    const double pitch = s.search.pitchHz();
    if (pitch <= 0.0) {
        // Nothing to follow yet: keep the samples to read once the pitch is known, the
        // last few seconds of them.
        s.held.insert(s.held.end(), samples, samples + count);
        const auto most = static_cast<std::size_t>(kHeldSeconds * s.rate);
        if (s.held.size() > most) {
            const std::size_t drop = s.held.size() - most;
            s.held.erase(s.held.begin(), s.held.begin() + static_cast<std::ptrdiff_t>(drop));
            s.heldIndex += static_cast<std::int64_t>(drop);
        }
        return;
    }
    s.setPitch(pitch);
    if (!wasFound) {
        s.nextIndex = s.heldIndex;
        s.firstIndex = s.heldIndex;
        for (const float v : s.held)
            s.read(v);
        s.held.clear();
        s.held.shrink_to_fit();
    }
    for (std::size_t i = 0; i < count; ++i)
        s.read(samples[i]);
}

void ToneDetector::finish()
{
    State &s = *m_state;
    if (!s.levelsStarted)
        s.startLevels();
    while (!s.ahead.empty()) {
        s.decide(s.ahead.front().first, s.ahead.front().second);
        s.ahead.pop_front();
    }
    if (s.down && s.timed)
        s.commit(false, s.timeOf(static_cast<double>(s.fedSamples)));
}

KeyTimeline ToneDetector::take()
{
    KeyTimeline taken;
    std::swap(taken, m_state->found);
    return taken;
}

std::int64_t ToneDetector::settledUntilNs() const
{
    const State &s = *m_state;
    if (!s.timed)
        return 0;
    double settled = 0.0;
    if (s.search.pitchHz() <= 0.0)
        settled = s.timeOf(static_cast<double>(s.heldIndex));
    else if (!s.decidedAny)
        settled = s.timeOf(static_cast<double>(s.firstIndex));
    else
        settled = s.changing ? std::min(s.changeNs, s.lastEnvelopeNs) : s.lastEnvelopeNs;
    return static_cast<std::int64_t>(std::floor(std::max(settled, s.lastCommitNs)));
}

double ToneDetector::pitchHz() const
{
    return m_state->search.pitchHz();
}
