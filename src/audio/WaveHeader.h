#pragma once

#include <cstdint>

/// One playback buffer as the owner hands it to a WaveOut. The owner keeps the header and
/// its bytes alive, and leaves data and bufferLength alone, while inQueue is set.
struct WaveHeader
{
    char *data = nullptr; ///< PCM bytes of the program's format, 2-byte aligned
    std::uint32_t bufferLength = 0; ///< bytes to play; only whole 4-byte frames are played
    std::uintptr_t user = 0; ///< free for the owner: an index, or a pointer cast to an integer
    bool done = false; ///< set when the header has come back, cleared by write
    bool prepared = false; ///< set by prepare, cleared by unprepare
    bool inQueue = false; ///< written and not yet back
};
