// This file defines the C library's vfprintf for the program, so the C library's inline
// checked version of it must not be declared here.
#undef _FORTIFY_SOURCE

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>

#include <alsa/asoundlib.h>

#include "audio/SoundSystemProbe.h"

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

// PortAudio's ALSA code prints a line for every ALSA call that fails ("Expression '…' failed
// in 'src/hostapi/alsa/…'"), a burst of them when the sound server goes away mid-stream, and
// this build of it offers no way to turn them off. Its one printer writes them with
// vfprintf, and the program's own definition comes first in the lookup of that name.
bool isPortAudioExpressionLine(FILE *stream, const char *format)
{
    return stream == stderr && format && std::strncmp(format, "Expression '", 12) == 0
        && std::strstr(format, "' failed in 'src/hostapi/");
}
} // namespace

/// The C library's vfprintf, without PortAudio's lines on failed ALSA calls. Any thread.
extern "C" int vfprintf(FILE *stream, const char *format, va_list args)
{
    using Printer = int (*)(FILE *, const char *, va_list);
    static const auto next = reinterpret_cast<Printer>(dlsym(RTLD_NEXT, "vfprintf"));
    if (isPortAudioExpressionLine(stream, format))
        return 0;
    return next(stream, format, args);
}

namespace SoundSystemProbe {

void quietLibraries()
{
    snd_lib_error_set_handler(&dropAlsaMessage);
    quietJack();
    // The trainer uses a JACK server only when one runs already.
    setenv("JACK_NO_START_SERVER", "1", 0);
}

} // namespace SoundSystemProbe
