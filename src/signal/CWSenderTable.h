#pragma once

#include <span>
#include <string_view>

/// One character of an interfering station: its display text and its code in "." and "-"
/// notation; one space is the word space, "@" a filler of silence.
struct CWSenderCharacter
{
    std::string_view display;
    std::string_view code;
};

/// The characters an interfering station sends: a..z and 0..9 with their international codes,
/// "/", "?", the word space and the filler "@" (four units of silence).
namespace CWSenderTable {

/// Every record, letters first, then digits, "/", "?", the word space and the filler.
std::span<const CWSenderCharacter> characters();

/// The record that plays text character c: letters of either case, digits, "/" and "?" their
/// own; anything else the word space. Any thread.
const CWSenderCharacter &forCharacter(char16_t c);

/// The word space: seven units of silence. Any thread.
const CWSenderCharacter &wordSpace();

/// The filler "@": four units of silence, sent between texts. Any thread.
const CWSenderCharacter &filler();

} // namespace CWSenderTable
