#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

/// The random numbers of a session: one generator, seeded from the millisecond tick count or
/// from a given seed so that a session can be repeated exactly. The session engine owns one
/// and lends it to whatever draws. One owner; not shared between threads.
///
/// The draws are those of the 32-bit Mersenne Twister (std::mt19937) number for number; the
/// state is renewed in loops that vectorise, as the noise of a long session draws millions.
class RandomGenerator
{
public:
    RandomGenerator() { seedState(kDefaultSeed); }

    /// Seeds the generator: from seed, or from the millisecond tick count when none is given.
    /// Owner's thread only.
    void seed(std::optional<std::uint32_t> seed = std::nullopt);
    /// Uniform integer 0..n-1 from a 31-bit draw; 0 (and no draw) when n <= 0.
    /// Owner's thread only.
    std::int32_t below(std::int32_t n)
    {
        if (n <= 0)
            return 0;
        const auto draw = static_cast<std::int32_t>(next() >> 1); // 31 bits
        return draw % n;
    }
    /// The next 32-bit draw, as std::mt19937 gives it. Owner's thread only.
    std::uint32_t next()
    {
        if (m_next >= kStateSize)
            renew();
        std::uint32_t y = m_state[static_cast<std::size_t>(m_next++)];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        return y;
    }

private:
    static constexpr int kStateSize = 624;
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    void seedState(std::uint32_t seed);
    void renew();

    std::array<std::uint32_t, kStateSize> m_state{};
    int m_next = kStateSize;
};

/// Where a few uniform draws 0..n-1 come from for code that draws for the generator's owner:
/// the generator itself, or a command of its owner's (the word list's cut draws from the
/// session's generator through the session engine). Owner's thread only.
class RandomDraws
{
public:
    /// Draws from random, which must outlive this object.
    RandomDraws(RandomGenerator &random) // implicit: a generator is lent as it is
        : m_below([&random](std::int32_t n) { return random.below(n); })
    { }
    /// Draws through below, which is given n and returns a number in 0..n-1.
    explicit RandomDraws(std::function<std::int32_t(std::int32_t)> below)
        : m_below(std::move(below))
    { }

    /// Uniform integer 0..n-1, as RandomGenerator::below. Owner's thread only.
    std::int32_t below(std::int32_t n) const { return m_below(n); }

private:
    std::function<std::int32_t(std::int32_t)> m_below;
};
