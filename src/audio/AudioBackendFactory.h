#pragma once

#include <memory>

#include <QString>

#include "audio/AudioBackend.h"

/// What openAudioBackend() made.
struct OpenedAudioBackend
{
    std::unique_ptr<AudioBackend> backend; ///< never null
    QString errorText; ///< empty when the sound device opened; else the text for the user
    /// Empty, or the text for the user that the chosen device was not there and the default
    /// device plays instead.
    QString notice;
};

/// Opens the sound device of that name (PortAudio; empty: the default device). When there is no
/// default output device or its stream fails, prints one line on standard error and returns the
/// silent back end and the reason, with a word on what still works, which the window shows once in
/// the "No Sound" message box. Main thread only.
OpenedAudioBackend openAudioBackend(const QString &deviceName = QString());
