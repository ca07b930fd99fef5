#pragma once

#include <cstdint>
#include <optional>
#include <random>

/// The random numbers of a session: one generator, seeded from the millisecond tick count or
/// from a given seed so that a session can be repeated exactly. The session engine owns one
/// and lends it to whatever draws. One owner; not shared between threads.
class RandomGenerator
{
public:
    /// Seeds the generator: from seed, or from the millisecond tick count when none is given.
    /// Owner's thread only.
    void seed(std::optional<std::uint32_t> seed = std::nullopt);
    /// Uniform integer 0..n-1 from a 31-bit draw; 0 (and no draw) when n <= 0.
    /// Owner's thread only.
    std::int32_t below(std::int32_t n);

private:
    std::mt19937 m_generator{5489u};
};
