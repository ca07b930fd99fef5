#include "morse/LearningOrder.h"

namespace {

using OrderTable = std::array<MorseCharacter, LearningOrder::kBuiltInCount>;

// Function-local statics, so that the tables are ready for any caller, even during the
// static initialisation of another file. The word gap comes first in both orders; its code,
// a single space, sounds as silence.
const OrderTable &standardOrder()
{
    static const OrderTable order{{
        {" ", " "},     {"k", "-.-"},    {"m", "--"},     {"r", ".-."},    {"s", "..."},
        {"u", "..-"},   {"a", ".-"},     {"p", ".--."},   {"t", "-"},      {"l", ".-.."},
        {"o", "---"},   {"w", ".--"},    {"i", ".."},     {".", ".-.-.-"}, {"n", "-."},
        {"j", ".---"},  {"e", "."},      {"f", "..-."},   {"0", "-----"},  {"y", "-.--"},
        {"v", "...-"},  {",", "--..--"}, {"g", "--."},    {"5", "....."},  {"/", "-..-."},
        {"q", "--.-"},  {"9", "----."},  {"z", "--.."},   {"h", "...."},   {"3", "...--"},
        {"8", "---.."}, {"b", "-..."},   {"?", "..--.."}, {"4", "....-"},  {"2", "..---"},
        {"7", "--..."}, {"c", "-.-."},   {"1", ".----"},  {"d", "-.."},    {"6", "-...."},
        {"x", "-..-"},
    }};
    return order;
}

const OrderTable &alternativeOrder()
{
    static const OrderTable order{{
        {" ", " "},     {"w", ".--"},    {"b", "-..."},   {"m", "--"},     {"h", "...."},
        {"a", ".-"},    {"t", "-"},      {"j", ".---"},   {"s", "..."},    {"n", "-."},
        {"i", ".."},    {"o", "---"},    {"d", "-.."},    {"e", "."},      {"l", ".-.."},
        {"k", "-.-"},   {"z", "--.."},   {"g", "--."},    {"c", "-.-."},   {"u", "..-"},
        {"q", "--.-"},  {"r", ".-."},    {"v", "...-"},   {"f", "..-."},   {"p", ".--."},
        {"y", "-.--"},  {"x", "-..-"},   {"5", "....."},  {".", ".-.-.-"}, {"7", "--..."},
        {"/", "-..-."}, {"9", "----."},  {",", "--..--"}, {"1", ".----"},  {"6", "-...."},
        {"8", "---.."}, {"?", "..--.."}, {"2", "..---"},  {"0", "-----"},  {"4", "....-"},
        {"3", "...--"},
    }};
    return order;
}

using PositionMap = std::array<std::uint8_t, 128>;

// Every letter (either case), digit and the four marks go to their record in the map's own
// order; the space to the word gap; "^" (and "~" in the alternative order) to the
// run-together marker; everything else to none.
PositionMap makeMap(const OrderTable &order, bool tildeRunsTogether)
{
    PositionMap map;
    map.fill(LearningOrder::kNoPosition);
    map[' '] = 0;
    for (int position = 1; position < LearningOrder::kBuiltInCount; ++position) {
        const auto c = static_cast<unsigned char>(order[position].display.front());
        map[c] = static_cast<std::uint8_t>(position);
        if (c >= 'a' && c <= 'z') // ASCII only, whatever the user's locale
            map[c - 'a' + 'A'] = static_cast<std::uint8_t>(position);
    }
    map['^'] = LearningOrder::kRunTogether;
    if (tildeRunsTogether)
        map['~'] = LearningOrder::kRunTogether;
    return map;
}

const PositionMap &standardMap()
{
    static const PositionMap map = makeMap(standardOrder(), false);
    return map;
}

const PositionMap &alternativeMap()
{
    static const PositionMap map = makeMap(alternativeOrder(), true);
    return map;
}

} // namespace

namespace LearningOrder {

const std::array<MorseCharacter, kBuiltInCount> &table(bool useMfj)
{
    return useMfj ? alternativeOrder() : standardOrder();
}

const std::array<std::uint8_t, 128> &positionMap(bool useMfj)
{
    return useMfj ? alternativeMap() : standardMap();
}

} // namespace LearningOrder

std::uint8_t LookupTextCharacter(char c, bool useMfj)
{
    const auto code = static_cast<unsigned char>(c);
    if (code >= 128)
        return LearningOrder::kNoPosition;
    return LearningOrder::positionMap(useMfj)[code];
}
