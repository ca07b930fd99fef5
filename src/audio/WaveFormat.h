#pragma once

#include <cstdint>

#include "audio/PcmFormat.h"

/// The description of a PCM stream handed to WaveOut::open. A default-made WaveFormat is the
/// program's one format (linear PCM, 2 channels, 44100 frames/s, 16 bits); the back ends play
/// nothing else.
struct WaveFormat
{
    std::uint16_t formatTag = 1; ///< 1: linear PCM
    std::uint16_t channels = Pcm::kChannels;
    std::uint32_t samplesPerSecond = Pcm::kFramesPerSecond;
    std::uint32_t avgBytesPerSecond = Pcm::kBytesPerSecond;
    std::uint16_t blockAlign = Pcm::kBytesPerFrame;
    std::uint16_t bitsPerSample = Pcm::kBitsPerSample;

    /// The program's PCM format.
    static constexpr WaveFormat pcm() { return {}; }

    friend bool operator==(const WaveFormat &, const WaveFormat &) = default;
};
