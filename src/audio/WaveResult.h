#pragma once

/// Outcome of a WaveOut operation.
enum class WaveResult
{
    Ok,
    NotOpen, ///< the WaveOut is not open
    AlreadyOpen, ///< open was called on an open WaveOut
    BadFormat, ///< the format is not the program's PCM format
    InvalidHeader, ///< no header, or a length without data
    Unprepared, ///< write of a header that is not prepared
    StillPlaying, ///< the header is queued and cannot be changed now
    QueueFull, ///< too many headers in flight on this voice
    DeviceError, ///< the back end failed; WaveOut::errorText gives its text
};
