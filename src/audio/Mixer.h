#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/SpscQueue.h"
#include "audio/WaveHeader.h"

/// Plays up to kMaxVoices queues of headers together: render() sums what the voices play
/// at each frame and clamps the sum to 16 bits, or to the synthesis range when asked. The main
/// thread writes headers and takes finished ones back; the audio thread only renders. The two sides
/// meet in lock-free queues, so render() never locks, allocates or waits.
class Mixer
{
public:
    static constexpr int kMaxVoices = 8;
    static constexpr int kQueueCapacity = 32; ///< headers in flight per voice
    static constexpr int kChunkFrames = 1024; ///< frames summed in one pass

    /// Called from render() when at least one header finished; must be real-time safe.
    using FinishedHook = void (*)(void *context);

    Mixer();

    /// Claims a free voice slot; -1 when all are taken. Main thread only.
    int claimVoice();
    /// Gives a slot back; its queues must be empty (after a served reset and takeFinished
    /// until nullptr). Main thread only.
    void releaseVoice(int voice);
    /// Queues header on voice; false when kQueueCapacity headers are in flight. Main thread
    /// only.
    bool write(int voice, WaveHeader *header);
    /// The oldest finished header of voice, or nullptr. Main thread only.
    WaveHeader *takeFinished(int voice);
    /// Headers written to voice and not yet taken back. Main thread only.
    int inFlight(int voice) const { return m_inFlight[voice]; }
    /// Asks the audio side to move every queued header of voice to its finished queue at
    /// its next render. Main thread only.
    void requestReset(int voice);

    /// Clamps the mix to the synthesis range, ±Pcm::kClamp (true), instead of the 16-bit
    /// range (false, the default, and what the classic sound has always been mixed to).
    /// Main thread; the audio side follows from its next render.
    void setSynthesisRange(bool on) { m_synthesisRange.store(on, std::memory_order_relaxed); }

    /// Sets the hook render() calls when headers finished. Before rendering starts only.
    void setFinishedHook(FinishedHook hook, void *context);

    /// Serves pending resets, then plays frames frames into out (interleaved stereo, 2 ×
    /// frames values) or, with out nullptr, only moves the voices on. A header is finished
    /// when its last frame has been handed out. Audio side; real-time safe.
    void render(std::int16_t *out, int frames);
    /// Serves pending resets. Audio side (or any thread while no render runs); real-time safe.
    void serviceRequests();
    /// True when a voice has a header queued or playing. Audio side; real-time safe.
    bool hasQueued() const;
    /// Frames until the first of the playing headers ends, or -1 when no voice has one.
    /// Only while no other thread renders (the virtual back end).
    std::int64_t framesToNextEnd() const;

private:
    struct Voice
    {
        SpscQueue<WaveHeader *, kQueueCapacity> written; // main -> audio
        SpscQueue<WaveHeader *, kQueueCapacity> finished; // audio -> main
        std::atomic<std::uint32_t> resetRequested{0};
        std::atomic<std::uint32_t> resetDone{0};
        std::uint32_t playedFrames = 0; // audio side: frames of the front header played
    };

    bool finishExhausted(Voice &voice);
    // Adds the voice's next frames to sum (or, with startsSum, puts them there, for the first
    // voice of a pass), or copies them to direct (clamped to the synthesis range with
    // clampDirect).
    bool playVoice(Voice &voice, std::int32_t *sum, std::int16_t *direct, bool clampDirect,
                   int frames, int *filledFrames, bool startsSum = false);

    std::array<Voice, kMaxVoices> m_voices;
    std::array<bool, kMaxVoices> m_claimed{}; // main side
    std::array<int, kMaxVoices> m_inFlight{}; // main side
    std::vector<std::int32_t> m_sum; // audio side, made once here
    std::atomic<bool> m_synthesisRange{false};
    FinishedHook m_hook = nullptr;
    void *m_hookContext = nullptr;
};
