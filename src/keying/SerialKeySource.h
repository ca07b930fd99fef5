#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include <QString>

#include "keying/KeySource.h"
#include "keying/ModemLines.h"

/// A key on the modem lines of a serial port: paddles with the dit contact on CTS and the dah
/// contact on DSR, or a straight key on either. One thread waits for the lines to change and
/// timestamps each change on the monotonic clock as soon as it wakes.
class SerialKeySource final : public KeySource
{
public:
    enum class Wiring
    {
        /// CTS is the dit contact, DSR the dah contact.
        Paddles,
        /// Either line is the straight key: closed while either is.
        StraightKey
    };

    /// Reads device's lines through the tty.
    SerialKeySource(const QString &device, Wiring wiring);
    /// Reads the lines through lines (which open() opens with device).
    SerialKeySource(std::unique_ptr<ModemLines> lines, const QString &device, Wiring wiring);
    ~SerialKeySource() override;
    SerialKeySource(const SerialKeySource &) = delete;
    SerialKeySource &operator=(const SerialKeySource &) = delete;

    /// Opens the port and starts the thread; the contacts already closed are handed on at
    /// once. Main thread only.
    QString open(KeyContactSink &sink) override;
    /// Wakes and ends the thread; contacts still closed are handed on as opened first, so
    /// nothing keyed stays down. Main thread only.
    void close() override;

    /// True while the thread reads the lines; false once the port failed (unplugged, say) or
    /// before open. Any thread.
    bool isRunning() const { return m_running.load(); }

private:
    void watch();
    void handOn(const ModemLineState &lines, std::int64_t atNs);
    ModemLineState contactsOf(const ModemLineState &lines) const;

    std::unique_ptr<ModemLines> m_lines;
    QString m_device;
    Wiring m_wiring;
    KeyContactSink *m_sink = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    // What the sink was last told, as (dit or straight, dah); the watching thread's own.
    ModemLineState m_told;
};
