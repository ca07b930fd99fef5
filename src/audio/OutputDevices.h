#pragma once

#include <QString>
#include <QStringList>

/// The sound output devices the machine offers, by the names PortAudio gives them.
namespace OutputDevices {

/// The names of every device that can play, in PortAudio's order; empty with the reason in
/// why when the sound system cannot be started. Safe while a PortAudioBackend is open (the
/// list is then the one it was opened with). Main thread only.
QStringList names(QString *why = nullptr);

/// The device that plays for name: the one of that name where it is there, else the system's
/// default output, and *missing set when a name was given that is not there; -1 when there is
/// no output at all. PortAudio must be initialised. On the thread that started it.
int playingDevice(const QString &name, bool *missing);

} // namespace OutputDevices
