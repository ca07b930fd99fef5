#pragma once

#include <functional>

#include <QString>

/// A failure of the recording that the user should see: the window shows it in a message box
/// with this caption and text and goes on.
struct RecordingError
{
    QString caption;
    QString text;
};

/// Where the recording reports its failures; the main window binds it to a message box.
using RecordingErrorHandler = std::function<void(const RecordingError &error)>;

/// Caption of the messages about writing a recording's files.
inline const QString kRecordingErrorCaption = QStringLiteral("Record Audio File");
