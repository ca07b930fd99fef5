#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "keying/KeyContact.h"

/// The note numbers a MIDI key adapter sends for each contact (0..127; -1 for none).
struct MidiKeyNotes
{
    int dit = 1;
    int dah = 2;
    int straight = 0;
};

/// Reads a key adapter's MIDI messages as contact changes: note on closes a contact, note
/// off (or note on with velocity 0) opens it, on any channel; a note that repeats the state
/// the contact is in changes nothing. One thread at a time.
class MidiNoteContacts
{
public:
    explicit MidiNoteContacts(const MidiKeyNotes &notes)
        : m_notes(notes)
    { }

    /// The change one message (status byte first) received at atNs makes, if any.
    /// Real-time safe.
    std::optional<KeyContactEvent> take(const std::vector<unsigned char> &message,
                                        std::int64_t atNs);
    /// Opens every closed contact at atNs: the changes, in contact order.
    std::vector<KeyContactEvent> releaseAll(std::int64_t atNs);

private:
    MidiKeyNotes m_notes;
    std::array<bool, 3> m_closed{};
};
