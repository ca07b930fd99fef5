#pragma once

#include <memory>

#include <QString>
#include <QThread>

#include "audio/PortAudioBackend.h"

/// A PortAudio back end on the default device of the sound server the environment names. A
/// server turns a client away now and then while many tests connect at once, so it is
/// tried three times; a device that is really missing fails every time. Main thread only.
inline std::unique_ptr<PortAudioBackend> createTestBackend(QString *error)
{
    std::unique_ptr<PortAudioBackend> backend;
    for (int attempt = 0; attempt < 3 && !backend; ++attempt) {
        if (attempt > 0)
            QThread::msleep(500);
        backend = PortAudioBackend::create(error);
    }
    return backend;
}
