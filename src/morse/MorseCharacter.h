#pragma once

#include <string>

/// One character of the trainer: what the copy shows, and its code in sending order
/// ("." dit, "-" dah, " " word gap; any other character takes no time). Built-in records hold
/// one lower-case letter, digit or mark; user-defined ones any short text (at most 10 bytes).
struct MorseCharacter
{
    std::string display;
    std::string code;
};
