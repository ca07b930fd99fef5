#pragma once

#include <QString>
#include <QStringList>

/// The sound input devices the machine offers (line and microphone inputs), by the names
/// PortAudio gives them.
namespace InputDevices {

/// The names of every device that can record, in PortAudio's order; empty with the reason
/// in why when the sound system cannot be started. Main thread only.
QStringList names(QString *why = nullptr);

/// The index PortAudio gives the input device of that name, or -1 when there is none.
/// PortAudio must be initialised. Main thread only.
int indexOf(const QString &name);

} // namespace InputDevices
