#include "util/RandomGenerator.h"

#include <chrono>

namespace {

constexpr int kShift = 397; // the twister's middle word
constexpr std::uint32_t kUpperBit = 0x80000000u;
constexpr std::uint32_t kLowerBits = 0x7fffffffu;
constexpr std::uint32_t kMatrix = 0x9908b0dfu;

// The renewed word from the word itself, the one after it and the one kShift on, without a
// branch on the low bit.
inline std::uint32_t twisted(std::uint32_t word, std::uint32_t after, std::uint32_t shifted)
{
    const std::uint32_t y = (word & kUpperBit) | (after & kLowerBits);
    return shifted ^ (y >> 1) ^ ((0u - (y & 1u)) & kMatrix);
}

} // namespace

void RandomGenerator::seed(std::optional<std::uint32_t> seed)
{
    if (seed) {
        seedState(*seed);
        return;
    }
    const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    seedState(static_cast<std::uint32_t>(ticks));
}

void RandomGenerator::seedState(std::uint32_t seed)
{
    m_state[0] = seed;
    for (std::uint32_t i = 1; i < kStateSize; ++i) {
        const std::uint32_t previous = m_state[i - 1];
        m_state[i] = 1812433253u * (previous ^ (previous >> 30)) + i;
    }
    m_next = kStateSize;
}

void RandomGenerator::renew()
{
    std::uint32_t *s = m_state.data();
    // Each loop reads only words it has not renewed yet or renewed far enough back, so each
    // vectorises.
    int i = 0;
    for (; i < kStateSize - kShift; ++i)
        s[i] = twisted(s[i], s[i + 1], s[i + kShift]);
    for (; i < kStateSize - 1; ++i)
        s[i] = twisted(s[i], s[i + 1], s[i + kShift - kStateSize]);
    s[kStateSize - 1] = twisted(s[kStateSize - 1], s[0], s[kShift - 1]);
    m_next = 0;
}
