#pragma once

#include <array>
#include <cstdint>

#include "morse/MorseCharacter.h"

/// The two built-in learning orders and their character-to-position maps.
namespace LearningOrder {

inline constexpr int kBuiltInCount = 41; // word gap at 0, then 40 characters
inline constexpr std::uint8_t kRunTogether = 254;
inline constexpr std::uint8_t kNoPosition = 255;

/// The 41 records of the standard order (useMfj false) or the alternative order (true).
/// Constants; safe from any thread.
const std::array<MorseCharacter, kBuiltInCount> &table(bool useMfj);

} // namespace LearningOrder

/// Position 0..40 of the byte c in the chosen order, LearningOrder::kRunTogether for the
/// run-together marker, or LearningOrder::kNoPosition. Bytes of 128 and above give kNoPosition.
std::uint8_t LookupTextCharacter(char c, bool useMfj);

namespace LearningOrder {

/// The 128-entry character-to-position map of the chosen order (positions 0..40,
/// kRunTogether or kNoPosition). Constants; safe from any thread.
const std::array<std::uint8_t, 128> &positionMap(bool useMfj);

} // namespace LearningOrder
