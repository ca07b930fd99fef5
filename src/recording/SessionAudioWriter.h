#pragma once

#include <cstdint>

#include <QString>

/// Where a session's sound goes as it plays: the recording the window arms (Recorder) or
/// the mix a render writes (MixFileWriter). The session hands it every piece of 16-bit
/// stereo PCM in order and ends it once. Main thread only.
class SessionAudioWriter
{
public:
    virtual ~SessionAudioWriter() = default;

    /// Takes byteCount bytes of interleaved 16-bit stereo PCM (whole frames). A failed
    /// write is kept for finish() (or reported, as the writer does). Main thread only.
    virtual void write(const void *data, std::uint32_t byteCount) = 0;
    /// Writes what is left and the file's end (the WAV header, the last MP3 frames and the
    /// tag) and closes the file. False with the reason in *error (when not null) when it
    /// could not be written. Main thread only.
    virtual bool finish(QString *error) = 0;

    SessionAudioWriter(const SessionAudioWriter &) = delete;
    SessionAudioWriter &operator=(const SessionAudioWriter &) = delete;

protected:
    SessionAudioWriter() = default;
};
