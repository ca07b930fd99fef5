#pragma once

#include <cstdint>

/// How the keyer turns contacts into elements; stored as its number ("Keyer Mode").
enum class KeyerMode : std::uint8_t
{
    /// The output follows the contact as it is: every contact is a straight key.
    Straight = 0,
    /// The dit paddle makes dits of their own while held; the dah paddle keys by hand.
    Bug = 1,
    /// Alternates while both paddles are held; letting go ends with the element playing.
    IambicA = 2,
    /// As iambic A, but a squeeze released during an element adds the opposite element.
    IambicB = 3,
    /// Both paddles held: the one closed last wins, repeating while held.
    Ultimatic = 4
};

/// Where the learner's key is read; stored as its number ("Key Source").
enum class KeySourceKind : std::uint8_t
{
    Keyboard = 0,
    Mouse = 1,
    Serial = 2,
    Midi = 3,
    SoundInput = 4
};
