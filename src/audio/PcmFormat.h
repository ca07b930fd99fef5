#pragma once

#include <cstdint>

/// The one PCM format of the whole program: signed 16-bit little-endian, two interleaved
/// channels (left, right), 44100 frames per second.
namespace Pcm {
inline constexpr int kFramesPerSecond = 44100;
inline constexpr int kChannels = 2;
inline constexpr int kBitsPerSample = 16;
inline constexpr int kBytesPerFrame = 4;
inline constexpr int kBytesPerSecond = kFramesPerSecond * kBytesPerFrame; // 176400
inline constexpr std::int16_t kClamp = 32000; // every synthesised value stays within +-32000
} // namespace Pcm
