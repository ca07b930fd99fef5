#pragma once

#include <cstdint>
#include <memory>

#include <QString>

#include "recording/Mp3Stream.h"
#include "recording/RecordingError.h"
#include "recording/RecordingNames.h"
#include "recording/SessionAudioWriter.h"
#include "recording/WavFile.h"

class LameLibrary;

/// The recording state of the main window: the pending WAV writer, the pending MP3 stream and
/// the name of the companion text file. The "Record Audio File" command arms it, every
/// character buffer the session queues is handed to it, and the session's end finishes it.
/// One recording covers at most one session, from arming to that session's end.
///
/// Failures go to the error handler (a message box in the window) and never stop the session.
/// Main thread only.
class Recorder final : public SessionAudioWriter
{
public:
    /// lame may be null or unavailable: MP3 is then not offered. It must outlive the Recorder.
    explicit Recorder(const LameLibrary *lame = nullptr, RecordingErrorHandler onError = {});
    /// Leaves an armed recording as last written (no final frames, tag or text file).
    ~Recorder() override;

    /// Where failures are reported. Main thread only.
    void setErrorHandler(RecordingErrorHandler onError) { m_onError = std::move(onError); }
    /// True when the encoder library loaded with every entry point.
    bool mp3Offered() const;

    /// Arms a recording for the name chosen in the save dialog, in the chosen type, with the
    /// stored "MP3 Bit Rate" index for MP3. An earlier recording still armed is finished
    /// first (its audio file closed; its text file is not written). When the audio file
    /// cannot be made the failure is reported and only the text file stays armed. A name
    /// whose copy text would be saved over its audio (such as "a.mp3.txt") is refused with a
    /// report, leaving everything as it was, and gives empty names. Returns the names it used.
    /// Main thread only.
    RecordingNames arm(const QString &chosenName, RecordingType type, int mp3BitRateIndex);

    /// Records one character buffer of 16-bit stereo PCM, exactly as queued on the device:
    /// to the WAV writer if one is pending, otherwise to the MP3 stream. A write failure is
    /// reported once and ends that recording. Main thread only.
    void write(const void *data, std::uint32_t byteCount) override;

    /// Ends the audio file alone: closes the WAV writer or finishes the MP3 stream (final
    /// frames, tag). A failure is reported as always and also given in *error. Main thread
    /// only.
    bool finish(QString *error) override;

    /// The session's end: closes the WAV writer, finishes the MP3 stream (final frames, tag),
    /// then saves copyText (the copy display's whole text, as plain text) to the companion
    /// file, in that order. Every step runs even when an earlier one failed. Returns to idle.
    /// Main thread only.
    void finish(const QString &copyText);

    /// True while a writer, a stream or a companion text name is pending.
    bool isArmed() const { return m_wav || m_mp3 || !m_textFile.isEmpty(); }
    const WavFile *wav() const { return m_wav.get(); }
    const Mp3Stream *mp3() const { return m_mp3.get(); }
    /// The companion text file name; empty when none is armed.
    QString companionTextFile() const { return m_textFile; }

private:
    void writeText(const QString &copyText);
    void report(const QString &caption, const QString &text, bool critical = false);

    const LameLibrary *m_lame;
    RecordingErrorHandler m_onError;
    std::unique_ptr<WavFile> m_wav;
    std::unique_ptr<Mp3Stream> m_mp3;
    QString m_textFile;
};
