#pragma once

#include <optional>

#include <QString>

/// The input lines of a serial port that a key's contacts close: CTS and DSR.
struct ModemLineState
{
    bool cts = false;
    bool dsr = false;

    bool operator==(const ModemLineState &) const = default;
};

/// A serial port's modem lines as the serial key reads them: opened once, then one thread
/// waits for changes and reads the lines while any thread may wake it. The tty is the real
/// one; tests put their own lines behind the same calls.
class ModemLines
{
public:
    enum class Wait
    {
        /// CTS or DSR changed (or may have): read them.
        Changed,
        /// wake() was called.
        Woken,
        /// The port failed (unplugged, say); no further wait will succeed.
        Failed
    };

    virtual ~ModemLines() = default;
    /// Opens device (closing what was open before); empty when open, otherwise one translated
    /// sentence for the learner. A wake before it no longer holds. Main thread, while no
    /// thread waits.
    virtual QString open(const QString &device) = 0;
    /// Blocks until CTS or DSR change or wake() is called. Once woken, every later call
    /// returns Woken at once. The waiting thread only.
    virtual Wait waitForChange() = 0;
    /// The lines now; nullopt when the port failed. The waiting thread (or before it starts).
    virtual std::optional<ModemLineState> read() = 0;
    /// Makes the wait in progress, or the next one, return Woken. Any thread.
    virtual void wake() = 0;
};
