#pragma once

#include <cstdint>

class SettingsStore;

/// The two stored lesson masks: bit b of session1 enables lesson position b + 1 (1..32),
/// bit b of session2 lesson position b + 33 (33..64). A mask that is not stored reads as -1,
/// every position enabled.
struct LessonMasks
{
    static constexpr int kMaxPositions = 64;

    std::int32_t session1 = -1;
    std::int32_t session2 = -1;

    /// Whether lesson position 1..64 is enabled; false outside that range.
    bool enables(int position) const;

    /// Masks that enable positions 1..n and nothing else (n clamped to 0..64).
    static LessonMasks enablingFirst(int n);
    /// "Session1" and "Session2" as stored now. Main thread only.
    static LessonMasks read(const SettingsStore &store);
    /// Writes "Session1", then "Session2". Main thread only.
    void write(SettingsStore &store) const;
};
