#include "keying/SerialKeySource.h"

#include "keying/MonotonicTime.h"
#include "keying/TtyModemLines.h"

SerialKeySource::SerialKeySource(const QString &device, Wiring wiring)
    : SerialKeySource(std::make_unique<TtyModemLines>(), device, wiring)
{ }

SerialKeySource::SerialKeySource(std::unique_ptr<ModemLines> lines, const QString &device,
                                 Wiring wiring)
    : m_lines(std::move(lines))
    , m_device(device)
    , m_wiring(wiring)
{ }

SerialKeySource::~SerialKeySource()
{
    close();
}

QString SerialKeySource::open(KeyContactSink &sink)
{
    close();
    if (const QString problem = m_lines->open(m_device); !problem.isEmpty())
        return problem;
    m_sink = &sink;
    m_told = {};
    m_running.store(true);
    m_thread = std::thread([this] { watch(); });
    return {};
}

void SerialKeySource::close()
{
    if (!m_thread.joinable())
        return;
    m_lines->wake();
    m_thread.join();
    m_sink = nullptr;
}

ModemLineState SerialKeySource::contactsOf(const ModemLineState &lines) const
{
    if (m_wiring == Wiring::StraightKey)
        return {lines.cts || lines.dsr, false};
    return lines;
}

void SerialKeySource::handOn(const ModemLineState &lines, std::int64_t at)
{
    const ModemLineState contacts = contactsOf(lines);
    const KeyContact first
        = m_wiring == Wiring::StraightKey ? KeyContact::Straight : KeyContact::Dit;
    if (contacts.cts != m_told.cts)
        m_sink->contactChanged({at, first, contacts.cts});
    if (contacts.dsr != m_told.dsr)
        m_sink->contactChanged({at, KeyContact::Dah, contacts.dsr});
    m_told = contacts;
}

void SerialKeySource::watch()
{
    // The state at the start counts as a change: a paddle held while the port opens keys.
    if (const auto lines = m_lines->read())
        handOn(*lines, monotonicNowNs());
    for (;;) {
        const ModemLines::Wait wait = m_lines->waitForChange();
        // The change happened just before the wake; reading the lines takes longer.
        const std::int64_t at = monotonicNowNs();
        if (wait != ModemLines::Wait::Changed)
            break;
        const auto lines = m_lines->read();
        if (!lines)
            break;
        handOn(*lines, at);
    }
    // Woken to close, or the port has gone: whatever is still closed opens now.
    handOn({}, monotonicNowNs());
    m_running.store(false);
}
