#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/Mixer.h"
#include "audio/PcmFormat.h"

namespace {

// The stream callback's work for 10 ms of audio (441 frames) with three voices playing:
// the practice signal and both interfering stations, each with two buffers queued.
void BM_MixThreeVoicesPer10ms(benchmark::State &state)
{
    constexpr int kFrames = 441;
    constexpr int kBufferFrames = 8820;
    Mixer mixer;
    std::vector<std::vector<std::int16_t>> blocks;
    std::vector<WaveHeader> headers(6);
    int voices[3];
    for (int v = 0; v < 3; ++v) {
        voices[v] = mixer.claimVoice();
        for (int k = 0; k < 2; ++k) {
            std::vector<std::int16_t> block(kBufferFrames * Pcm::kChannels);
            for (int i = 0; i < kBufferFrames; ++i)
                block[2 * i] = block[2 * i + 1]
                    = static_cast<std::int16_t>(12000 * std::sin(0.07 * (v + 1) * i));
            blocks.push_back(std::move(block));
            WaveHeader &h = headers[2 * v + k];
            h.data = reinterpret_cast<char *>(blocks.back().data());
            h.bufferLength = kBufferFrames * Pcm::kBytesPerFrame;
            mixer.write(voices[v], &h);
        }
    }
    std::vector<std::int16_t> out(kFrames * Pcm::kChannels);
    for (auto _ : state) {
        mixer.render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        // Requeue what finished, as the main thread would.
        for (int v : voices)
            while (WaveHeader *h = mixer.takeFinished(v))
                mixer.write(v, h);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MixThreeVoicesPer10ms);

} // namespace

BENCHMARK_MAIN();
