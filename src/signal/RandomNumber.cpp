/*
 * Keeps one Mersenne Twister for the whole process; constructing a RandomNumber only reseeds it,
 * so a second one restarts the sequence for every caller.
 */
#include "signal/RandomNumber.h"

#include <chrono>
#include <random>

namespace {

std::mt19937 &generator()
{
    static std::mt19937 g(5489u);
    return g;
}

} // namespace

RandomNumber::RandomNumber(std::optional<std::uint32_t> seed)
{
    if (seed) {
        generator().seed(*seed);
        return;
    }
    const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    generator().seed(static_cast<std::uint32_t>(ticks));
}

std::int32_t RandomBelow(std::int32_t n)
{
    if (n <= 0)
        return 0;
    // Dropping the lowest bit keeps the draw non-negative, so the remainder cannot be negative.
    const auto draw = static_cast<std::int32_t>(generator()() >> 1); // 31 bits
    return draw % n;
}
