/*
 * Seeds a Mersenne Twister and reduces its output to a range; equal seeds repeat the draws.
 */
#include "util/RandomGenerator.h"

#include <chrono>

void RandomGenerator::seed(std::optional<std::uint32_t> seed)
{
    if (seed) {
        m_generator.seed(*seed);
        return;
    }
    const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    m_generator.seed(static_cast<std::uint32_t>(ticks));
}

std::int32_t RandomGenerator::below(std::int32_t n)
{
    if (n <= 0)
        return 0;
    // Dropping one bit keeps the signed value, and so the remainder, from going negative.
    const auto draw = static_cast<std::int32_t>(m_generator() >> 1); // 31 bits
    return draw % n;
}
