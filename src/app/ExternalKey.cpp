/*
 * Builds the key source that the settings name and passes opening, closing and reading on to it.
 * At most one of m_contacts and m_tone is set: contacts go to the sink given to open(), while tone
 * transitions wait for takeTone(). With neither set and no problem noted, open() reports success.
 */
#include "app/ExternalKey.h"

#include <QCoreApplication>

#include "keying/KeyerMode.h"
#include "keying/MidiKeySource.h"
#include "keying/SerialKeySource.h"
#include "keying/SoundCardKeyTimeline.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

ExternalKey::ExternalKey(const SettingsStore &store)
{
    switch (static_cast<KeySourceKind>(store.read(Setting::KeySource))) {
    case KeySourceKind::Keyboard:
    case KeySourceKind::Mouse:
        break;
    case KeySourceKind::Serial: {
        const QString device = store.read(Setting::KeySerialDevice);
        // The constructor has no result to return, so the sentence is kept and open() returns it
        // on each call.
        if (device.isEmpty()) {
            m_problem = QCoreApplication::translate(
                "ExternalKey", "No serial port is chosen for the key; choose one in Setup.");
            break;
        }
        // Every keyer mode other than Straight has the port's lines read as paddles.
        const bool straight
            = static_cast<KeyerMode>(store.read(Setting::KeyerMode)) == KeyerMode::Straight;
        m_contacts = std::make_unique<SerialKeySource>(
            device,
            straight ? SerialKeySource::Wiring::StraightKey : SerialKeySource::Wiring::Paddles);
        break;
    }
    case KeySourceKind::Midi:
        m_contacts = std::make_unique<MidiKeySource>(
            store.read(Setting::KeyMidiPort),
            MidiKeyNotes{store.read(Setting::KeyMidiDitNote), store.read(Setting::KeyMidiDahNote),
                         store.read(Setting::KeyMidiStraightNote)});
        break;
    case KeySourceKind::SoundInput:
        m_tone = std::make_unique<SoundCardKeyTimeline>(store.read(Setting::KeySoundInputDevice));
        break;
    }
}

ExternalKey::~ExternalKey()
{
    close();
}

QString ExternalKey::open(KeyContactSink &sink)
{
    if (!m_problem.isEmpty())
        return m_problem;
    QString problem;
    if (m_contacts)
        problem = m_contacts->open(sink);
    else if (m_tone)
        problem = m_tone->open();
    // After a failed open this stays false, so close() passes nothing on and takeTone() gives an
    // empty timeline.
    m_open = problem.isEmpty();
    return problem;
}

void ExternalKey::close()
{
    // The destructor closes too, so a call after an explicit close() must do nothing.
    if (!m_open)
        return;
    m_open = false;
    if (m_contacts)
        m_contacts->close();
    if (m_tone)
        m_tone->close();
}

KeyTimeline ExternalKey::takeTone()
{
    return m_tone && m_open ? m_tone->take() : KeyTimeline{};
}
