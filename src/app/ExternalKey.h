#pragma once

#include <memory>

#include <QString>

#include "decoding/KeyTransition.h"
#include "keying/KeySource.h"

class SettingsStore;
class SoundCardKeyTimeline;

/// The learner's key when the setup dialog names one beyond the keyboard and the mouse: the
/// serial port's modem lines or a MIDI adapter (contacts, through the keyer), or a keyed tone
/// on the sound-card input (already keyed: transitions). Main thread only.
class ExternalKey
{
public:
    /// The key the stored "Key Source" names; none for the keyboard and the mouse. Main
    /// thread only.
    explicit ExternalKey(const SettingsStore &store);
    ~ExternalKey();
    ExternalKey(const ExternalKey &) = delete;
    ExternalKey &operator=(const ExternalKey &) = delete;

    /// Opens it, handing contacts to sink; empty when it runs (or there is none), otherwise
    /// one translated sentence saying why not. Main thread only.
    QString open(KeyContactSink &sink);
    void close();
    /// The sound-card key's transitions since the last call (empty for every other key).
    /// Main thread only.
    KeyTimeline takeTone();
    /// Whether the key gives transitions of its own instead of contacts.
    bool keysTone() const { return m_tone != nullptr; }

private:
    std::unique_ptr<KeySource> m_contacts;
    std::unique_ptr<SoundCardKeyTimeline> m_tone;
    QString m_problem;
    bool m_open = false;
};
