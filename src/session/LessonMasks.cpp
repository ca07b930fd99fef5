/*
 * Maps lesson positions to bits of two 32-bit masks and moves those masks to and from the settings
 * store.
 */
#include "session/LessonMasks.h"

#include <algorithm>

#include "settings/SettingsStore.h"

bool LessonMasks::enables(int position) const
{
    if (position < 1 || position > kMaxPositions)
        return false;
    const int i = position - 1;
    // Position 33 has i = 32 and so tests bit 0 of session2. The shift is done unsigned, so no
    // sign bit is copied in.
    const auto mask = static_cast<std::uint32_t>(i < 32 ? session1 : session2);
    return (mask >> (i % 32)) & 1u;
}

LessonMasks LessonMasks::enablingFirst(int n)
{
    // The clamp keeps both shifts below within 0 to 31.
    n = std::clamp(n, 0, kMaxPositions);
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    for (int i = 0; i < n; ++i) {
        if (i < 32)
            first |= 1u << i;
        else
            second |= 1u << (i - 32);
    }
    return {static_cast<std::int32_t>(first), static_cast<std::int32_t>(second)};
}

LessonMasks LessonMasks::read(const SettingsStore &store)
{
    return {store.read(Setting::Session1), store.read(Setting::Session2)};
}

void LessonMasks::write(SettingsStore &store) const
{
    store.write(Setting::Session1, session1);
    store.write(Setting::Session2, session2);
}
