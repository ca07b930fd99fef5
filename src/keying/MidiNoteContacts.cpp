/*
 * Turns raw MIDI bytes into contact changes by tracking which contacts are closed. Both methods
 * update that state, so closings and openings of a contact alternate.
 */
#include "keying/MidiNoteContacts.h"

std::optional<KeyContactEvent> MidiNoteContacts::take(const std::vector<unsigned char> &message,
                                                      std::int64_t atNs)
{
    if (message.size() < 3)
        return std::nullopt;
    // The low four bits carry the channel: 0x93 is read as 0x90.
    const unsigned kind = message[0] & 0xF0u;
    if (kind != 0x90u && kind != 0x80u)
        return std::nullopt;
    const int note = message[1];
    const bool closed = kind == 0x90u && message[2] > 0;
    KeyContact contact = KeyContact::Straight;
    // A note number shared by several contacts goes to dit first, then dah. A setting of -1
    // matches no byte.
    if (note == m_notes.dit)
        contact = KeyContact::Dit;
    else if (note == m_notes.dah)
        contact = KeyContact::Dah;
    else if (note != m_notes.straight)
        return std::nullopt;
    bool &state = m_closed[std::size_t(contact)];
    if (state == closed)
        return std::nullopt;
    state = closed;
    return KeyContactEvent{atNs, contact, closed};
}

std::vector<KeyContactEvent> MidiNoteContacts::releaseAll(std::int64_t atNs)
{
    std::vector<KeyContactEvent> changes;
    for (const KeyContact contact : {KeyContact::Straight, KeyContact::Dit, KeyContact::Dah}) {
        if (m_closed[std::size_t(contact)]) {
            // Cleared here, so a second call returns nothing.
            m_closed[std::size_t(contact)] = false;
            changes.push_back({atNs, contact, false});
        }
    }
    return changes;
}
