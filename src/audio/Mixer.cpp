#include "audio/Mixer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "audio/PcmFormat.h"
#include "audio/PcmVectors.h"
#include "audio/WideVectors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
std::uint32_t framesOf(const WaveHeader *header)
{
    return header->bufferLength / Pcm::kBytesPerFrame;
}

constexpr std::int16_t kSynthesisLow = -Pcm::kClamp;
constexpr std::int16_t kSynthesisHigh = Pcm::kClamp;

// values sums clamped to 16 bits and, with synthesisRange, further to the synthesis range: the
// same as clamping each sum to the one range, as the two ranges nest. The 16-bit clamp is the
// processor's saturating pack where it has one, eight values at a time.
void clampSums(const std::int32_t *sum, std::int16_t *out, int values, bool synthesisRange)
{
    int i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= values; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(sum + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(sum + i + 4));
        const __m128i packed
            = synthesisRange ? PcmVectors::packToSynthesisRange(a, b) : _mm_packs_epi32(a, b);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), packed);
    }
#endif
    const std::int32_t lo
        = synthesisRange ? kSynthesisLow : std::numeric_limits<std::int16_t>::min();
    const std::int32_t hi
        = synthesisRange ? kSynthesisHigh : std::numeric_limits<std::int16_t>::max();
    for (; i < values; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(sum[i], lo, hi));
}

// values 16-bit values added to the sums, or with start put there: the voices' part of a mix,
// widest where the processor can.
PALD_WITH_WIDE_VECTORS
void addToSums(const std::int16_t *src, std::int32_t *sum, int values, bool start)
{
    if (start) {
        for (int i = 0; i < values; ++i)
            sum[i] = src[i];
    } else {
        for (int i = 0; i < values; ++i)
            sum[i] += src[i];
    }
}

// values 16-bit values copied, clamped to the synthesis range. In 16 bits, so that the clamp
// vectorises.
void copyClamped(const std::int16_t *src, std::int16_t *dst, int values)
{
    for (int i = 0; i < values; ++i)
        dst[i] = std::clamp(src[i], kSynthesisLow, kSynthesisHigh);
}
} // namespace

// The sum buffer is sized once for the largest chunk, so render() need not allocate it.
Mixer::Mixer()
    : m_sum(static_cast<std::size_t>(kChunkFrames) * Pcm::kChannels)
{ }

int Mixer::claimVoice()
{
    for (int i = 0; i < kMaxVoices; ++i) {
        if (!m_claimed[i]) {
            m_claimed[i] = true;
            m_inFlight[i] = 0;
            return i;
        }
    }
    return -1;
}

// Frees the slot only. claimVoice() restarts the in-flight count at 0 without touching the queues,
// so both must be empty by now.
void Mixer::releaseVoice(int voice)
{
    m_claimed[voice] = false;
}

bool Mixer::write(int voice, WaveHeader *header)
{
    // The count falls only in takeFinished(), so a caller that leaves finished headers uncollected
    // is refused here even while the written queue has room.
    if (m_inFlight[voice] >= kQueueCapacity || !m_voices[voice].written.push(header))
        return false;
    ++m_inFlight[voice];
    return true;
}

WaveHeader *Mixer::takeFinished(int voice)
{
    WaveHeader *header = nullptr;
    if (!m_voices[voice].finished.pop(header))
        return nullptr;
    --m_inFlight[voice];
    return header;
}

void Mixer::requestReset(int voice)
{
    Voice &v = m_voices[voice];
    v.resetRequested.store(v.resetRequested.load(std::memory_order_relaxed) + 1,
                           std::memory_order_release);
}

void Mixer::setFinishedHook(FinishedHook hook, void *context)
{
    m_hook = hook;
    m_hookContext = context;
}

void Mixer::serviceRequests()
{
    for (Voice &v : m_voices) {
        const std::uint32_t requested = v.resetRequested.load(std::memory_order_acquire);
        if (requested == v.resetDone.load(std::memory_order_relaxed))
            continue;
        // The finished queue always has room: the main side keeps at most kQueueCapacity
        // headers in flight over both queues together.
        WaveHeader *header = nullptr;
        while (v.written.pop(header))
            v.finished.push(header);
        v.playedFrames = 0;
        // Stored last with release, so whoever sees the ticket served also finds the voice's
        // headers in the finished queue.
        v.resetDone.store(requested, std::memory_order_release);
    }
}

bool Mixer::finishExhausted(Voice &voice)
{
    bool finished = false;
    WaveHeader *header = nullptr;
    // A loop, because headers without frames may follow one another; each passes at once, as 0 >=
    // 0 holds.
    while (voice.written.front(header) && voice.playedFrames >= framesOf(header)) {
        voice.written.pop(header);
        voice.finished.push(header);
        voice.playedFrames = 0;
        finished = true;
    }
    return finished;
}

bool Mixer::playVoice(Voice &voice, std::int32_t *sum, std::int16_t *direct, bool clampDirect,
                      int frames, int *filledFrames, bool startsSum)
{
    bool finished = finishExhausted(voice);
    int filled = 0;
    WaveHeader *header = nullptr;
    while (filled < frames && voice.written.front(header)) {
        const std::uint32_t left = framesOf(header) - voice.playedFrames;
        const int take = static_cast<int>(std::min<std::uint32_t>(left, frames - filled));
        const auto *src = reinterpret_cast<const std::int16_t *>(header->data)
            + static_cast<std::size_t>(voice.playedFrames) * Pcm::kChannels;
        const int values = take * Pcm::kChannels;
        if (direct && clampDirect) {
            copyClamped(src, direct + static_cast<std::size_t>(filled) * Pcm::kChannels, values);
        } else if (direct) {
            std::memcpy(direct + static_cast<std::size_t>(filled) * Pcm::kChannels, src,
                        static_cast<std::size_t>(values) * sizeof(std::int16_t));
        } else if (sum) {
            addToSums(src, sum + static_cast<std::size_t>(filled) * Pcm::kChannels, values,
                      startsSum);
        }
        voice.playedFrames += static_cast<std::uint32_t>(take);
        filled += take;
        finished = finishExhausted(voice) || finished;
    }
    if (filledFrames)
        *filledFrames = filled;
    return finished;
}

void Mixer::render(std::int16_t *out, int frames)
{
    serviceRequests();
    // The classic sound is mixed to the whole 16-bit range, as it always was; the standard
    // sound's receiver noise has peaks that, on a strong signal with the interfering
    // stations, would reach past the synthesis range.
    const bool synthesisRange = m_synthesisRange.load(std::memory_order_relaxed);
    bool finished = false;
    // Zero frames still hands out headers without frames that have reached the front.
    if (frames <= 0) {
        for (Voice &v : m_voices)
            finished = finishExhausted(v) || finished;
    }
    while (frames > 0) {
        const int n = std::min(frames, kChunkFrames);
        Voice *playing = nullptr;
        int voicesPlaying = 0;
        for (Voice &v : m_voices) {
            WaveHeader *header = nullptr;
            if (v.written.front(header)) {
                playing = &v;
                ++voicesPlaying;
            }
        }
        if (out && voicesPlaying <= 1) {
            // One voice alone is its own mix: a single 16-bit value needs no clamping to 16
            // bits, so its samples go straight out (clamped on the way in the synthesis range)
            // and only the frames after its queue ran dry are cleared.
            int filled = 0;
            if (playing)
                finished
                    = playVoice(*playing, nullptr, out, synthesisRange, n, &filled) || finished;
            std::fill(out + static_cast<std::size_t>(filled) * Pcm::kChannels,
                      out + static_cast<std::size_t>(n) * Pcm::kChannels, std::int16_t{0});
            out += n * Pcm::kChannels;
            frames -= n;
            continue;
        }
        // The first voice puts its frames into the sums, and zeros follow where its queue ran
        // dry; the others add theirs.
        std::int32_t *sum = out ? m_sum.data() : nullptr;
        bool first = true;
        for (Voice &v : m_voices) {
            int filled = 0;
            finished = playVoice(v, sum, nullptr, false, n, &filled, first) || finished;
            if (sum && first)
                std::fill(sum + static_cast<std::size_t>(filled) * Pcm::kChannels,
                          sum + static_cast<std::size_t>(n) * Pcm::kChannels, 0);
            first = false;
        }
        if (out) {
            clampSums(sum, out, n * Pcm::kChannels, synthesisRange);
            out += n * Pcm::kChannels;
        }
        frames -= n;
    }
    if (finished && m_hook)
        m_hook(m_hookContext);
}

bool Mixer::hasQueued() const
{
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [](const Voice &v) { return !v.written.empty(); });
}

// Frames until the earliest front header ends, or -1 when nothing is queued: voices with 300 and
// 120 frames left give 120.
std::int64_t Mixer::framesToNextEnd() const
{
    std::int64_t best = -1;
    for (const Voice &v : m_voices) {
        WaveHeader *header = nullptr;
        if (!v.written.front(header))
            continue;
        const std::int64_t left = static_cast<std::int64_t>(framesOf(header))
            - static_cast<std::int64_t>(v.playedFrames);
        if (best < 0 || left < best)
            best = std::max<std::int64_t>(left, 0);
    }
    return best;
}
