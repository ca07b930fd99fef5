#pragma once

#include "keying/Keyer.h"

class SettingsStore;

/// What the sending engine is set to. Main thread; handed to the sound thread whole.
struct SendingSettings
{
    KeyerSettings keyer; ///< its framesPerSecond is the engine's own and is not changed
    bool swapPaddles = false; ///< the dit contact makes dahs and the dah contact dits
    bool sidetone = true; ///< the tone sounds; off, the keyer still runs on the stream's clock
    int pitch = 750; ///< Hz
    int level = 16000; ///< the tone's peak, 0..32000

    bool operator==(const SendingSettings &) const = default;

    /// The keyer's mode, speed and weighting, the paddles' sides and the sidetone as stored
    /// (clamped into their ranges), with the tone at pitchHz, the main window's pitch. Main
    /// thread only.
    static SendingSettings fromStore(const SettingsStore &store, int pitchHz);
};
