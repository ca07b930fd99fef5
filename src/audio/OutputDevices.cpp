/*
 * Lists outputs through SoundDeviceList and resolves a name to a device index, with the system
 * default as fallback.
 */
#include "audio/OutputDevices.h"

#include <portaudio.h>

#include "audio/SoundDeviceList.h"

namespace OutputDevices {

QStringList names(QString *why)
{
    return SoundDeviceList::names(SoundDeviceList::Direction::Output, why);
}

int playingDevice(const QString &name, bool *missing)
{
    *missing = false;
    int device = -1;
    if (!name.isEmpty()) {
        device = SoundDeviceList::indexOf(SoundDeviceList::Direction::Output, name);
        *missing = device < 0;
    }
    // An empty name and an unknown one both arrive as -1; only the unknown one set *missing.
    if (device < 0)
        device = Pa_GetDefaultOutputDevice();
    return device < 0 ? -1 : device;
}

} // namespace OutputDevices
