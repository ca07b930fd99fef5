#pragma once

class SettingsStore;

/// Which laws of timing and keying the practice signal follows.
enum class Timing
{
    /// Whole-millisecond units, ten-unit word spaces, stretched character periods and linear
    /// 80-frame edges: the trainer's own sound, sample for sample.
    Classic = 0,
    /// Exact 1200/wpm ms units, seven-unit word spaces, Farnsworth spacing for slower
    /// effective speeds, raised-cosine edges and band-limited receiver noise.
    Standard = 1,
};

/// How the signal is synthesised, beside the per-character controls: the timing choice and
/// the length of a keying edge. A plain value the session engine owns and hands to the
/// synthesis with every character; the window and the command line fill it from the store.
struct SynthesisStyle
{
    static constexpr int kDefaultEdgeMs = 5;

    Timing timing = Timing::Classic;
    /// Rise and fall of every mark in Standard timing, milliseconds (2..10).
    int edgeMs = kDefaultEdgeMs;

    bool standard() const { return timing == Timing::Standard; }

    friend bool operator==(const SynthesisStyle &, const SynthesisStyle &) = default;

    /// "Timing" (0 Classic, anything else Standard) and "Keying Edge" (clamped to 2..10 ms)
    /// as stored. Main thread only.
    static SynthesisStyle fromSettings(const SettingsStore &store);
};
