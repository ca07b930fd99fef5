#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "util/RandomGenerator.h"

// Every seeded session is repeated to the bit, so the generator must give the draws of the
// standard Mersenne Twister number for number, over several renewals of its state and after a
// seed given again midway.
TEST(RandomGenerator, DrawsAreThoseOfTheStandardTwister)
{
    RandomGenerator unseeded;
    std::mt19937 unseededReference;
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(unseeded.next(), unseededReference()) << "draw " << i;

    for (const std::uint32_t seed : {0u, 1u, 5489u, 123456789u, 0xffffffffu}) {
        SCOPED_TRACE(seed);
        RandomGenerator random;
        random.seed(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 3000; ++i) {
            if (i == 1500) {
                random.seed(seed + 1);
                reference.seed(seed + 1);
            }
            const std::int32_t n = 1 + i % 97;
            ASSERT_EQ(random.below(n), static_cast<std::int32_t>(reference() >> 1) % n)
                << "draw " << i;
        }
        EXPECT_EQ(random.below(0), 0);
        EXPECT_EQ(random.next(), reference()) << "below(0) draws nothing";
    }
}
