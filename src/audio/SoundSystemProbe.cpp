#include "audio/SoundSystemProbe.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <QObject>

#include <alsa/asoundlib.h>

namespace {
constexpr int kAttempts = 3;
constexpr auto kRetryDelay = std::chrono::milliseconds(100);
} // namespace

namespace SoundSystemProbe {

bool defaultOutputUsable(QString *why)
{
    int error = snd_config_update();
    if (error < 0) {
        *why = QObject::tr("The sound configuration cannot be read (%1).")
                   .arg(QString::fromLocal8Bit(snd_strerror(error)));
        return false;
    }
    snd_pcm_t *pcm = nullptr;
    // A sound server that is busy (a desktop starting up, a loaded machine) may turn a
    // connection away for a moment; a device that is really missing fails every time.
    for (int attempt = 0;; ++attempt) {
        error = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        const bool passing = error == -ECONNREFUSED || error == -EAGAIN || error == -EBUSY;
        if (error >= 0 || !passing || attempt == kAttempts - 1)
            break;
        std::this_thread::sleep_for(kRetryDelay);
    }
    if (error < 0) {
        *why = QObject::tr("Device unavailable (%1).")
                   .arg(QString::fromLocal8Bit(snd_strerror(error)));
        return false;
    }
    snd_pcm_close(pcm);
    return true;
}

} // namespace SoundSystemProbe
