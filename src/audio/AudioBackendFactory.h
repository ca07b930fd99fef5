#pragma once

#include <memory>

#include <QString>

#include "audio/AudioBackend.h"

/// What openAudioBackend() made.
struct OpenedAudioBackend
{
    std::unique_ptr<AudioBackend> backend; ///< never null
    QString errorText; ///< empty when the sound device opened; else the text for the user
};

/// Opens the sound device (PortAudio). When there is no default output device or its stream
/// fails, prints one line on standard error and returns the silent back end and the reason,
/// with a word on what still works, which the window shows once in the "waveOutOpen"
/// message box. Main thread only.
OpenedAudioBackend openAudioBackend();
