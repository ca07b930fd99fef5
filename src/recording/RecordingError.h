#pragma once

#include <functional>

#include <QCoreApplication>
#include <QString>

/// A failure of the recording that the user should see: the window shows it in a message box
/// with this caption and text and goes on.
struct RecordingError
{
    QString caption;
    QString text;
    /// The recording cannot go on at all (the window shows an error, not a warning).
    bool critical = false;
};

/// Where the recording reports its failures; the main window binds it to a message box.
using RecordingErrorHandler = std::function<void(const RecordingError &error)>;

/// Caption of the messages about writing a recording's files, in the user's language. Main
/// thread only.
inline QString recordingErrorCaption()
{
    return QCoreApplication::translate("RecordingError", "Record Audio File");
}
