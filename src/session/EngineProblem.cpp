/*
 * Translates engine problems in two steps: ringProblem() turns a playback ring report into an
 * EngineProblem, and problemMessage() turns any EngineProblem into the title, text and severity of
 * a message box. A failed write with the device text "busy", for example, becomes BufferNotWritten
 * and then a warning titled "waveOutWrite" that says "busy".
 */
#include "session/EngineProblem.h"

#include <QCoreApplication>

#include "audio/WaveOut.h"
#include "recording/Mp3Stream.h"
#include "recording/RecordingError.h"

ProblemMessage problemMessage(const EngineProblem &problem)
{
    using Kind = EngineProblem::Kind;
    // Each kind returns from its own case and there is no default, so a compiler can warn when a
    // new kind is left out; the empty message at the end serves only a value outside the
    // enumeration.
    switch (problem.kind) {
    case Kind::NoSoundDevice:
        return {WaveOut::openFailureTitle(), problem.detail, false};
    case Kind::BufferNotPrepared:
        return {QCoreApplication::translate("PlaybackRing", "Information"),
                QCoreApplication::translate("PlaybackRing", "waveOutPrepareHeader Failed"), false};
    case Kind::BufferNotReleased:
        return {QCoreApplication::translate("PlaybackRing", "Information"),
                QCoreApplication::translate("PlaybackRing", "waveOutUnprepareHeader Failed"),
                false};
    case Kind::BufferNotWritten:
        // The name of the device call the message has always carried; not translated.
        return {QStringLiteral("waveOutWrite"), problem.detail, false};
    case Kind::RecordingFile:
        return {recordingErrorCaption(), problem.detail, false};
    case Kind::RecordingStopped:
        return {Mp3Stream::openErrorCaption(), problem.detail, true};
    case Kind::InterferingStation:
        // The station supplies its own title and severity; the other kinds have theirs fixed here.
        return {problem.title, problem.detail, problem.critical};
    }
    return {};
}

EngineProblem ringProblem(PlaybackRing::Problem problem, const QString &deviceText)
{
    using Kind = EngineProblem::Kind;
    // Already the answer for OpenFailed, whose case therefore only breaks.
    Kind kind = Kind::NoSoundDevice;
    switch (problem) {
    case PlaybackRing::Problem::OpenFailed:
        break;
    case PlaybackRing::Problem::PrepareFailed:
        kind = Kind::BufferNotPrepared;
        break;
    case PlaybackRing::Problem::UnprepareFailed:
        kind = Kind::BufferNotReleased;
        break;
    case PlaybackRing::Problem::WriteFailed:
        kind = Kind::BufferNotWritten;
        break;
    }
    EngineProblem reported;
    reported.kind = kind;
    // Passed on for each kind, though the messages for a failed prepare or release use fixed text
    // instead.
    reported.detail = deviceText;
    return reported;
}
