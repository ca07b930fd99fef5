/*
 * Lists and finds PortAudio devices by name, counting only those with channels in the wanted
 * direction. names() checks ALSA first and brackets its scan with Pa_Initialize() and
 * Pa_Terminate(), while indexOf() works on the device table the caller already has. Both decode
 * names alike, so a listed name can be matched again.
 */
#include "audio/SoundDeviceList.h"

#include <portaudio.h>

#include "audio/SoundSystemProbe.h"

namespace SoundDeviceList {

namespace {
bool offers(const PaDeviceInfo *info, Direction direction)
{
    if (!info)
        return false;
    return direction == Direction::Output ? info->maxOutputChannels > 0
                                          : info->maxInputChannels > 0;
}
} // namespace

QStringList names(Direction direction, QString *why)
{
    QStringList list;
    QString reason;
    SoundSystemProbe::quietLibraries();
    // PortAudio's scan stops the program on an ALSA configuration that does not load.
    if (!SoundSystemProbe::defaultOutputUsable(&reason)) {
        if (why)
            *why = reason;
        return list;
    }
    // Initialisation is counted, so an open stream keeps its own.
    const PaError error = Pa_Initialize();
    if (error != paNoError) {
        if (why)
            *why = QString::fromLocal8Bit(Pa_GetErrorText(error));
        return list;
    }
    // A negative count is an error code: the loop then makes no pass and the list stays empty,
    // with why untouched.
    const PaDeviceIndex count = Pa_GetDeviceCount();
    for (PaDeviceIndex i = 0; i < count; ++i) {
        const PaDeviceInfo *info = Pa_GetDeviceInfo(i);
        if (offers(info, direction))
            list << QString::fromLocal8Bit(info->name);
    }
    Pa_Terminate();
    return list;
}

int indexOf(Direction direction, const QString &name)
{
    const PaDeviceIndex count = Pa_GetDeviceCount();
    for (PaDeviceIndex i = 0; i < count; ++i) {
        const PaDeviceInfo *info = Pa_GetDeviceInfo(i);
        // Among devices sharing a name and direction, the lowest index wins.
        if (offers(info, direction) && QString::fromLocal8Bit(info->name) == name)
            return i;
    }
    return -1;
}

} // namespace SoundDeviceList
