#pragma once

#include <QString>
#include <QStringList>

/// The sound devices PortAudio offers in one direction, by name: what OutputDevices lists, and
/// the inputs the sound-card key may listen on.
namespace SoundDeviceList {

enum class Direction
{
    Output,
    Input
};

/// The names of every device that plays (or records), in PortAudio's order; empty with the
/// reason in why when the sound system cannot be started. Safe while a stream is open.
/// Main thread only.
QStringList names(Direction direction, QString *why);

/// The index PortAudio gives the device of that name and direction, or -1 when there is none.
/// PortAudio must be initialised. Main thread only.
int indexOf(Direction direction, const QString &name);

} // namespace SoundDeviceList
