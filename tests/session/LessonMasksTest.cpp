/*
 * Checks how LessonMasks packs 64 lesson positions into two signed 32-bit values, how enables
 * reads them back, and how both travel through the "Setup" section of the store.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QTemporaryDir>

#include "session/LessonMasks.h"
#include "settings/SettingsStore.h"

namespace {

TEST(LessonMasksTest, EnablingTheFirstPositions)
{
    struct Case
    {
        int n;
        std::int32_t session1, session2;
    };
    // Positions 1 to 32 fill session1, the rest session2. For 40, session1 has all bits set, which
    // reads as -1, and session2 has its low eight, 255.
    const Case cases[] = {
        {40, -1, 255}, {10, 1023, 0}, {2, 3, 0}, {31, 0x7fffffff, 0}, {32, -1, 0},
        {33, -1, 1},   {64, -1, -1},  {0, 0, 0}, {70, -1, -1}, // no lesson has more than 64
                                                               // positions
    };
    for (const Case &k : cases) {
        const LessonMasks m = LessonMasks::enablingFirst(k.n);
        EXPECT_EQ(m.session1, k.session1) << "n = " << k.n;
        EXPECT_EQ(m.session2, k.session2) << "n = " << k.n;
        for (int p = 1; p <= LessonMasks::kMaxPositions; ++p)
            EXPECT_EQ(m.enables(p), p <= k.n) << "n = " << k.n << " position " << p;
    }
}

TEST(LessonMasksTest, BitsMapOntoPositions)
{
    // Bits 0, 2 and 31 give positions 1, 3 and 32; bit 0 of session2 gives 33.
    const LessonMasks m{static_cast<std::int32_t>(0x80000005u), 0x1};
    const int enabled[] = {1, 3, 32, 33};
    // Runs past both ends, as positions 0, 65 and 66 have no bit and must count as off.
    for (int p = 0; p <= 66; ++p) {
        const bool expected
            = std::find(std::begin(enabled), std::end(enabled), p) != std::end(enabled);
        EXPECT_EQ(m.enables(p), expected) << "position " << p;
    }
}

TEST(LessonMasksTest, ReadsAndWritesTheStore)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("masks.ini"));
    const LessonMasks unset = LessonMasks::read(store);
    // Nothing stored means that every position is on.
    EXPECT_EQ(unset.session1, -1);
    EXPECT_EQ(unset.session2, -1);

    LessonMasks::enablingFirst(40).write(store);
    EXPECT_EQ(store.ReadInteger("Setup", "Session1", 0), -1);
    EXPECT_EQ(store.ReadInteger("Setup", "Session2", 0), 255);

    // A mask stored as text still counts.
    store.WriteString("Setup", "Session1", "7");
    store.WriteInteger("Setup", "Session2", 0);
    const LessonMasks m = LessonMasks::read(store);
    // 7 has bits 0 to 2 set, so position 3 is the last one on.
    EXPECT_EQ(m.session1, 7);
    EXPECT_TRUE(m.enables(3));
    EXPECT_FALSE(m.enables(4));
}

} // namespace
