#pragma once

#include <cstdint>

#include <QFile>
#include <QString>

/// Reads the audio of a RIFF/WAVE file: linear PCM of 8 or 16 bits, mono or stereo, at any
/// rate, as the trainer's recordings and other programs write them. The format is checked
/// when it opens; the audio is then read a piece at a time, so a long recording is never held
/// whole. A data chunk whose size runs past the end of the file (a recording still being
/// written, or one cut short) is read as far as it goes. Main thread only (blocking reads).
class WavReader
{
public:
    /// Opens fileName and reads its format. Only a regular file is opened (a device or a
    /// FIFO is refused, never waited for); on failure errorText() names the file and says
    /// why.
    explicit WavReader(const QString &fileName);

    /// True when the file opened and holds audio of a format that can be read.
    bool isOpen() const { return m_errorText.isEmpty(); }
    /// What went wrong, for the user; empty while nothing did.
    QString errorText() const { return m_errorText; }

    /// Frames per second, channels and bits per sample.
    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    int bitsPerSample() const { return m_bits; }
    /// Frames of audio in the file.
    std::int64_t frames() const { return m_frames; }

    /// Reads up to maxFrames frames into out as mono samples in -1..1 (the channels
    /// averaged); returns the frames read, 0 at the end. A read that fails sets
    /// errorText() and returns 0.
    std::int64_t readMono(float *out, std::int64_t maxFrames);

private:
    void fail(const QString &reason);
    void readFormat();

    QString m_fileName;
    QFile m_file;
    QString m_errorText;
    int m_rate = 0;
    int m_channels = 0;
    int m_bits = 0;
    std::int64_t m_frames = 0;
    std::int64_t m_framesRead = 0;
};
