#pragma once

#include <cstdint>
#include <optional>

/// The process-wide random generator. Creating a RandomNumber seeds it: from the millisecond
/// tick count, or from a given seed so that a session can be repeated exactly.
/// Main thread only.
class RandomNumber
{
public:
    explicit RandomNumber(std::optional<std::uint32_t> seed = std::nullopt);
};

/// Uniform integer 0..n-1 from a 31-bit draw of the process-wide generator; 0 when n <= 0.
/// Main thread only.
std::int32_t RandomBelow(std::int32_t n);
