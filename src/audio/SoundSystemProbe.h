#pragma once

#include <QString>

/// What the machine's sound system looks like before PortAudio is started.
namespace SoundSystemProbe {

/// Keeps the sound libraries' own diagnostics off the terminal: ALSA's error lines go
/// nowhere, and JACK is not asked to start a server of its own. Call before anything opens
/// a sound device. Main thread only.
void quietLibraries();

/// True when ALSA loads its configuration and its default output opens; otherwise false
/// with ALSA's reason in why. PortAudio's device scan stops the program on a configuration
/// that does not load, so it must not start then. Main thread only.
bool defaultOutputUsable(QString *why);

} // namespace SoundSystemProbe
