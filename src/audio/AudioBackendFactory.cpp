/*
 * Tries PortAudio first and falls back to the silent back end, so the caller gets a back end
 * either way and tells the two cases apart by errorText.
 */
#include "audio/AudioBackendFactory.h"

#include "audio/PortAudioBackend.h"
#include "audio/SilentBackend.h"
#include <cstdio>

OpenedAudioBackend openAudioBackend(const QString &deviceName)
{
    OpenedAudioBackend opened;
    opened.backend = PortAudioBackend::create(&opened.errorText, deviceName, &opened.notice);
    if (!opened.backend) {
        // The terminal line and the user's text both quote the reason, so an empty one is filled
        // in first.
        if (opened.errorText.isEmpty())
            opened.errorText = QObject::tr("No sound device could be opened.");
        // The one line on the terminal; the sound libraries' own are kept off it.
        std::fprintf(stderr, "pald-trainer: no sound device, running without sound: %s\n",
                     qPrintable(opened.errorText));
        opened.errorText += QLatin1Char('\n')
            + QObject::tr("Sessions go on without sound; recording to a file and "
                          "\"pald-trainer render\" still work.");
        opened.backend = std::make_unique<SilentBackend>();
    }
    return opened;
}
