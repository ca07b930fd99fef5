/*
 * Forwards both lookups to SoundDeviceList with the direction fixed to input, keeping no state of
 * its own.
 */
#include "audio/InputDevices.h"

#include "audio/SoundDeviceList.h"

namespace InputDevices {

QStringList names(QString *why)
{
    return SoundDeviceList::names(SoundDeviceList::Direction::Input, why);
}

int indexOf(const QString &name)
{
    return SoundDeviceList::indexOf(SoundDeviceList::Direction::Input, name);
}

} // namespace InputDevices
