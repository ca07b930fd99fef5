#pragma once

#include <QString>

#include "audio/PlaybackRing.h"

/// A problem the engine reports while it goes on: what kind it is and its detail. The window
/// (or the render command) makes its message of it with problemMessage.
struct EngineProblem
{
    enum class Kind
    {
        /// The playback voice cannot be opened; detail: the device's text.
        NoSoundDevice,
        /// A playback buffer could not be prepared for the device; no detail.
        BufferNotPrepared,
        /// A played buffer could not be released by the device; no detail.
        BufferNotReleased,
        /// A buffer could not be written to the device; detail: the device's text.
        BufferNotWritten,
        /// A file of the recording could not be written; detail: which and why.
        RecordingFile,
        /// The MP3 recording cannot go on at all; detail: why.
        RecordingStopped,
        /// One of the interfering stations' sound failed; title and detail as it reported
        /// them, critical when it cannot go on.
        InterferingStation,
    };
    Kind kind = Kind::NoSoundDevice;
    QString detail;
    /// InterferingStation only.
    QString title;
    bool critical = false;
};

/// What a message box about a problem says: title and text in the user's language, and
/// whether it is an error rather than a warning.
struct ProblemMessage
{
    QString title;
    QString text;
    bool critical = false;
};

/// The message of a problem. Main thread only (reads the installed translations).
ProblemMessage problemMessage(const EngineProblem &problem);

/// The problem of the playback ring's report. Pure; any thread.
EngineProblem ringProblem(PlaybackRing::Problem problem, const QString &deviceText);
