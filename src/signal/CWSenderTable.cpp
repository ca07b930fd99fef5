/*
 * Looks up code records by computing an index into one constant array, so nothing is searched or
 * allocated. Every lookup hands out a reference or span into that array, which lives as long as
 * the program and is never written. The index constants below tie the lookups to the order of the
 * records.
 */
#include "signal/CWSenderTable.h"

#include <array>

namespace {

constexpr std::array<CWSenderCharacter, 40> kCharacters{{
    {"a", ".-"},    {"b", "-..."},   {"c", "-.-."},  {"d", "-.."},   {"e", "."},     {"f", "..-."},
    {"g", "--."},   {"h", "...."},   {"i", ".."},    {"j", ".---"},  {"k", "-.-"},   {"l", ".-.."},
    {"m", "--"},    {"n", "-."},     {"o", "---"},   {"p", ".--."},  {"q", "--.-"},  {"r", ".-."},
    {"s", "..."},   {"t", "-"},      {"u", "..-"},   {"v", "...-"},  {"w", ".--"},   {"x", "-..-"},
    {"y", "-.--"},  {"z", "--.."},   {"0", "-----"}, {"1", ".----"}, {"2", "..---"}, {"3", "...--"},
    {"4", "....-"}, {"5", "....."},  {"6", "-...."}, {"7", "--..."}, {"8", "---.."}, {"9", "----."},
    {"/", "-..-."}, {"?", "..--.."}, {" ", " "},     {"@", "@"},
}};

// Start of the digits, right after the 26 letters: '7' gives 26 + 7 = 33, the record "--...".
// Inserting a record earlier in the array shifts this and the constants below.
constexpr int kDigits = 26;
constexpr int kSlash = 36;
constexpr int kQuestion = 37;
constexpr int kWordSpace = 38;
constexpr int kFiller = 39;

} // namespace

namespace CWSenderTable {

std::span<const CWSenderCharacter> characters()
{
    return kCharacters;
}

const CWSenderCharacter &forCharacter(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        c = static_cast<char16_t>(c - u'A' + u'a');
    if (c >= u'a' && c <= u'z')
        return kCharacters[c - u'a'];
    if (c >= u'0' && c <= u'9')
        return kCharacters[kDigits + (c - u'0')];
    if (c == u'/')
        return kCharacters[kSlash];
    if (c == u'?')
        return kCharacters[kQuestion];
    // A typed '@' also ends here, so forCharacter never returns the filler.
    return kCharacters[kWordSpace];
}

const CWSenderCharacter &wordSpace()
{
    return kCharacters[kWordSpace];
}

const CWSenderCharacter &filler()
{
    return kCharacters[kFiller];
}

} // namespace CWSenderTable
