#include "SoundSystemProbe.h"

#include <cstdarg>
#include <cstdlib>

#include <dlfcn.h>

#include <QObject>

#include <alsa/asoundlib.h>

namespace {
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
    error = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (error < 0) {
        *why = QObject::tr("Device unavailable (%1).")
                   .arg(QString::fromLocal8Bit(snd_strerror(error)));
        return false;
    }
    snd_pcm_close(pcm);
    return true;
}

} // namespace SoundSystemProbe
