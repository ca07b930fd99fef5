#include "audio/SoundSystemProbe.h"

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <thread>

#include <dlfcn.h>

#include <QObject>

#include <alsa/asoundlib.h>

namespace {
constexpr int kAttempts = 3;
constexpr auto kRetryDelay = std::chrono::milliseconds(100);

void dropAlsaMessage(const char *, int, const char *, int, const char *, ...) { }

void dropJackMessage(const char *) { }

// PortAudio brings the JACK client library in where it was built with it; its messages go
// through these two hooks. Looked up at run time, so nothing depends on JACK being there.
void quietJack()
{
    using MessageHook = void (*)(void (*)(const char *));
    for (const char *name : {"jack_set_error_function", "jack_set_info_function"}) {
        if (void *symbol = dlsym(RTLD_DEFAULT, name))
            reinterpret_cast<MessageHook>(symbol)(&dropJackMessage);
    }
}
} // namespace

namespace SoundSystemProbe {

void quietLibraries()
{
    snd_lib_error_set_handler(&dropAlsaMessage);
    quietJack();
    // The trainer uses a JACK server only when one runs already.
    setenv("JACK_NO_START_SERVER", "1", 0);
}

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
