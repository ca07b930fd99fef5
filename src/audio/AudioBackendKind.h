#pragma once

/// Which kind of back end plays the voices.
enum class AudioBackendKind
{
    PortAudio, ///< a real sound device
    Silent, ///< no device: buffers come back at real-time pace
    Virtual, ///< virtual time, for tests and rendering to a file
};
