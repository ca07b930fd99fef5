#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "keying/KeySource.h"
#include "keying/MidiNoteContacts.h"

class RtMidiIn;

/// A key adapter that speaks MIDI (its notes read as MidiNoteContacts does), through the ALSA
/// sequencer or JACK, whichever offers the chosen port. Changes are timestamped on the monotonic
/// clock in the MIDI library's callback and handed on from its thread.
class MidiKeySource final : public KeySource
{
    Q_DECLARE_TR_FUNCTIONS(MidiKeySource)

public:
    /// port is one of inputPorts(); empty for the first one offered when the key opens.
    MidiKeySource(const QString &port, const MidiKeyNotes &notes);
    ~MidiKeySource() override;
    MidiKeySource(const MidiKeySource &) = delete;
    MidiKeySource &operator=(const MidiKeySource &) = delete;

    /// Connects to the port. Main thread only.
    QString open(KeyContactSink &sink) override;
    /// Disconnects; contacts still closed are handed on as opened. Main thread only.
    void close() override;

    /// Every MIDI input port of every MIDI system running now, as "System: port", ALSA's
    /// first; empty when none. Quiet when a system is missing. Main thread only.
    static QStringList inputPorts();
    /// The index in ports of the one that port names: the same text, or failing that the
    /// same name once ALSA's client and port numbers ("20:0"), which can change when a
    /// device is plugged in again, are left out. -1 for none. Any thread.
    static int matchPort(const QStringList &ports, const QString &port);

    /// Hands on the change one MIDI message received at atNs makes. The MIDI library's
    /// thread only; public for its callback.
    void take(const std::vector<unsigned char> &message, std::int64_t atNs);

private:
    QString m_port;
    MidiKeyNotes m_notes;
    // Set once the contacts are ready: the callback may run on a thread the MIDI library
    // started before, so it takes both through this.
    std::atomic<KeyContactSink *> m_sink{nullptr};
    std::unique_ptr<RtMidiIn> m_input;
    // The callback thread's own while open.
    MidiNoteContacts m_contacts{m_notes};
};
