#include "recording/Recorder.h"

#include "recording/FileWriting.h"
#include "recording/LameLibrary.h"
#include <QCoreApplication>
#include <QFileInfo>

namespace {

// The copy text saved over the audio would destroy the recording: a name such as
// "same.mp3.txt" keeps its extension for the audio and gives the text the same name. Names
// that differ only in case are one file on many disks.
bool textWouldReplaceAudio(const RecordingNames &names)
{
    if (names.textFile.compare(names.audioFile, Qt::CaseInsensitive) == 0)
        return true;
    const QFileInfo text(names.textFile);
    return text.exists()
        && text.canonicalFilePath() == QFileInfo(names.audioFile).canonicalFilePath();
}

} // namespace

Recorder::Recorder(const LameLibrary *lame, RecordingErrorHandler onError)
    : m_lame(lame)
    , m_onError(std::move(onError))
{ }

Recorder::~Recorder() = default;

bool Recorder::mp3Offered() const
{
    return m_lame && m_lame->available();
}

void Recorder::report(const QString &caption, const QString &text, bool critical)
{
    if (m_onError)
        m_onError(RecordingError{caption, text, critical});
}

RecordingNames Recorder::arm(const QString &chosenName, RecordingType type, int mp3BitRateIndex)
{
    const RecordingNames names = RecordingNaming::namesFor(chosenName, type);
    if (textWouldReplaceAudio(names)) {
        report(recordingErrorCaption(),
               QCoreApplication::translate("Recorder",
                                           "The copy text of \"%1\" would be saved over the audio "
                                           "file itself. Nothing is recorded; choose a name that "
                                           "does not end in \".txt\".")
                   .arg(names.audioFile));
        return {};
    }
    // Replacing a pending recording without closing it would leave its file unfinished.
    finish(nullptr);

    m_textFile = names.textFile;
    if (type == RecordingType::Wav) {
        auto wav = std::make_unique<WavFile>(names.audioFile);
        if (wav->failed())
            report(recordingErrorCaption(), wav->errorText());
        else
            m_wav = std::move(wav);
        return names;
    }
    if (!mp3Offered()) {
        report(Mp3Stream::openErrorCaption(), Mp3Stream::openErrorText(), true);
        return names;
    }
    RecordingError error;
    m_mp3 = Mp3Stream::open(*m_lame, names.audioFile, mp3BitRateIndex, &error);
    if (!m_mp3)
        report(error.caption, error.text, error.critical);
    return names;
}

void Recorder::write(const void *data, std::uint32_t byteCount)
{
    // The writer goes before the report: a handler that runs an event loop (a message box)
    // may hand the next buffer in before it returns, and that buffer must find no writer.
    if (m_wav) {
        if (!m_wav->Append(data, byteCount)) {
            const std::unique_ptr<WavFile> failed = std::move(m_wav);
            report(recordingErrorCaption(), failed->errorText());
        }
    } else if (m_mp3) {
        if (!m_mp3->encode(data, byteCount)) {
            const std::unique_ptr<Mp3Stream> failed = std::move(m_mp3);
            report(recordingErrorCaption(), failed->errorText());
        }
    }
}

bool Recorder::finish(QString *error)
{
    bool written = true;
    QString reason;
    if (m_wav) {
        if (!m_wav->close()) {
            written = false;
            reason = m_wav->errorText();
            report(recordingErrorCaption(), reason);
        }
        m_wav.reset();
    }
    if (m_mp3) {
        if (!m_mp3->finish()) {
            written = false;
            reason = m_mp3->errorText();
            report(recordingErrorCaption(), reason);
        }
        m_mp3.reset();
    }
    if (error && !written)
        *error = reason;
    return written;
}

void Recorder::finish(const QString &copyText)
{
    finish(nullptr);
    if (!m_textFile.isEmpty()) {
        writeText(copyText);
        m_textFile.clear();
    }
}

void Recorder::writeText(const QString &copyText)
{
    QString reason;
    if (!FileWriting::writeCopyText(m_textFile, copyText, &reason))
        report(recordingErrorCaption(),
               QCoreApplication::translate("Recorder", "Cannot save the copy text to \"%1\".\n%2")
                   .arg(m_textFile, reason));
}
