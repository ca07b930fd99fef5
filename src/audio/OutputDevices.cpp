#include "audio/OutputDevices.h"

#include "audio/SoundDeviceList.h"

namespace OutputDevices {

QStringList names(QString *why)
{
    return SoundDeviceList::names(SoundDeviceList::Direction::Output, why);
}

int indexOf(const QString &name)
{
    return SoundDeviceList::indexOf(SoundDeviceList::Direction::Output, name);
}

} // namespace OutputDevices
