#pragma once

#include <cstdint>
#include <vector>

#include <QString>

/// One mark of a decoded character, as keyed.
struct DecodedMark
{
    std::int64_t startNs = 0;
    std::int64_t endNs = 0;
    bool dah = false;
};

/// A character as the decoder read it: its marks, the code they make, the text (empty when
/// the code is no known character) and the decoder's dit length while it was sent.
struct DecodedCharacter
{
    std::vector<DecodedMark> marks;
    /// The code as dots and dashes, ".-".
    QString code;
    /// The character, or empty for a code that is none.
    QString text;
    /// A word gap came before this character.
    bool wordGapBefore = false;
    /// The gap before the first mark, ns (0 for the first character).
    std::int64_t gapBeforeNs = 0;
    /// The decoder's dit when the character ended (half of a dit and the gap after it), ns.
    double ditNs = 0.0;
};
