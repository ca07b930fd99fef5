#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <numbers>
#include <string>
#include <vector>

/// Listening to 16-bit stereo audio at 44100 frames/s (interleaved, as the trainer plays and
/// writes it), looking at the left channel.
namespace ToneAnalysis {

inline constexpr int kFramesPerSecond = 44100;
/// 20 ms: a whole number of periods of every pitch the tests use, and shorter than a dit.
inline constexpr int kBlockFrames = 882;
/// A block holding the practice tone at full strength reaches about 16000; edges less.
inline constexpr double kToneAmplitude = 4000;
/// What counts as silence: a sound server's null sink gives exact zeros when nothing plays.
inline constexpr int kSilencePeak = 100;

inline std::int64_t framesIn(const std::vector<std::int16_t> &samples)
{
    return static_cast<std::int64_t>(samples.size() / 2);
}

/// Amplitude of a sine of hz in frames [from, from + count) (Goertzel), in sample units.
inline double toneAmplitude(const std::vector<std::int16_t> &samples, std::int64_t from,
                            std::int64_t count, double hz)
{
    const double w = 2 * std::numbers::pi * hz / kFramesPerSecond;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const double s0 = samples[static_cast<std::size_t>(2 * (from + i))] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return std::sqrt(std::max(0.0, 4 * power)) / static_cast<double>(count);
}

inline int peakOf(const std::vector<std::int16_t> &samples, std::int64_t from, std::int64_t count)
{
    int peak = 0;
    for (std::int64_t i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(int(samples[static_cast<std::size_t>(2 * (from + i))])));
    return peak;
}

/// What the 20 ms blocks of [from, to) hold.
struct BlockSummary
{
    int toneBlocks = 0; ///< blocks with the tone at full strength
    int keyings = 0; ///< times a tone block follows a block without it: the key went down
    int loudBlocks = 0; ///< blocks that are not silent
    std::int64_t firstTone = -1; ///< first frame of the first tone block, -1 when none
};

inline BlockSummary summarise(const std::vector<std::int16_t> &samples, std::int64_t from,
                              std::int64_t to, double hz)
{
    BlockSummary s;
    bool previous = true;
    for (std::int64_t b = from; b + kBlockFrames <= std::min(to, framesIn(samples));
         b += kBlockFrames) {
        const bool tone = toneAmplitude(samples, b, kBlockFrames, hz) > kToneAmplitude;
        if (tone) {
            ++s.toneBlocks;
            if (s.firstTone < 0)
                s.firstTone = b;
            if (!previous)
                ++s.keyings;
        }
        previous = tone;
        if (peakOf(samples, b, kBlockFrames) >= kSilencePeak)
            ++s.loudBlocks;
    }
    return s;
}

/// Morse keyed at hz in [from, to): at least a few dits' worth of tone, keyed on and off
/// more than once.
inline bool holdsMorse(const BlockSummary &s)
{
    return s.toneBlocks >= 5 && s.keyings >= 2;
}

/// The first frame at or after from where length frames of silence begin, -1 when the
/// samples hold no such stretch yet.
inline std::int64_t silenceFrom(const std::vector<std::int16_t> &samples, std::int64_t from,
                                std::int64_t length)
{
    std::int64_t start = from;
    for (std::int64_t b = from; b + kBlockFrames <= framesIn(samples); b += kBlockFrames) {
        if (peakOf(samples, b, kBlockFrames) >= kSilencePeak)
            start = b + kBlockFrames;
        else if (b + kBlockFrames - start >= length)
            return start;
    }
    return -1;
}

/// Copies by ear what a clean signal (no noise, no fading, even keying) says: marks longer
/// than two dits are dahs, spaces of two to five dits end a character, longer ones a word.
/// codes maps a code ("-.-") to the text it stands for; an unknown code is copied as "?".
/// Returns the words separated by single spaces.
inline std::string copyByEar(const std::vector<std::int16_t> &samples,
                             const std::map<std::string, std::string> &codes)
{
    // Marks and spaces as runs of frames; a space shorter than a few periods of the tone is
    // a zero crossing, not the key going up.
    constexpr int kThreshold = 2000;
    constexpr std::int64_t kHold = 200;
    struct Run
    {
        bool mark;
        std::int64_t frames;
    };
    std::vector<Run> runs;
    std::int64_t lastLoud = -1;
    std::int64_t markStart = -1;
    const std::int64_t frames = framesIn(samples);
    for (std::int64_t i = 0; i < frames; ++i) {
        if (std::abs(int(samples[static_cast<std::size_t>(2 * i)])) < kThreshold)
            continue;
        if (markStart < 0 || i - lastLoud > kHold) {
            if (markStart >= 0)
                runs.push_back({true, lastLoud + 1 - markStart});
            runs.push_back({false, i - (markStart < 0 ? 0 : lastLoud + 1)});
            markStart = i;
        }
        lastLoud = i;
    }
    if (markStart >= 0)
        runs.push_back({true, lastLoud + 1 - markStart});

    std::int64_t dit = 0;
    for (const Run &r : runs)
        if (r.mark && (dit == 0 || r.frames < dit))
            dit = r.frames;
    std::string text;
    std::string code;
    const auto endCharacter = [&] {
        if (code.empty())
            return;
        const auto found = codes.find(code);
        text += found == codes.end() ? std::string("?") : found->second;
        code.clear();
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run &r = runs[i];
        if (r.mark) {
            code += r.frames > 2 * dit ? '-' : '.';
        } else if (i > 0 && r.frames > 2 * dit) {
            endCharacter();
            if (r.frames > 5 * dit)
                text += ' ';
        }
    }
    endCharacter();
    return text;
}

} // namespace ToneAnalysis
