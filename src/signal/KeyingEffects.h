#pragma once

#include <cstdint>
#include <optional>

#include "util/RandomGenerator.h"

/// The keying effects of the practice signal, applied to a character's elements alike by the
/// classic and the standard synthesis (KeyingEffects::element and gap below): the same draws
/// in the same order, in whole values for the classic sound and in exact frames for the
/// standard one. Speed and pitch dither come in before, through the character's wpm and pitch.
struct KeyingEffects
{
    bool straightKey = false; ///< marks, element spaces and gaps vary at random
    int fistPercent = 20; ///< how much marks and element spaces vary: 20 good, 30 bad
    bool variableWeight = false; ///< a mark share drawn from 30..69 percent
    bool chirp = false; ///< the frequency rises about 25 Hz during every mark

    /// The straight-key variation of length by percent: shortened with probability 4/9,
    /// kept with 3/9, lengthened with 2/9 (T std::int32_t divides as integers). Main thread
    /// only (draws one number from random).
    template <typename T> static T vary(T length, int percent, RandomGenerator &random)
    {
        const std::int32_t d = random.below(9);
        if (d >= 7)
            return (100 + percent) * length / 100;
        if (d <= 3)
            return (100 - percent) * length / 100;
        return length;
    }

    /// The mark share of one character, drawn once before its elements: 30..69 percent with
    /// variable weight, none (plain marks) otherwise. Main thread only.
    std::optional<int> drawWeight(RandomGenerator &random) const
    {
        if (!variableWeight)
            return std::nullopt;
        return random.below(40) + 30;
    }

    /// A mark and the element space after it.
    template <typename T> struct Element
    {
        T mark;
        T space;
    };

    /// The mark and space of a dot or a dash of one unit: the fist varies both, then a weight
    /// (percent) moves time from the space to the mark or back. Main thread only.
    template <typename T>
    Element<T> element(bool dash, T unit, std::optional<int> weight, RandomGenerator &random) const
    {
        T mark = dash ? 3 * unit : unit;
        T space = unit;
        if (straightKey) {
            mark = vary(mark, fistPercent, random);
            space = vary(unit, fistPercent, random);
        }
        if (weight) {
            const T total = mark + space;
            if (dash)
                mark = mark + (unit / 2 - unit * *weight / 100);
            else
                mark = total * *weight / 100;
            space = total - mark;
        }
        return {mark, space};
    }

    /// A gap between characters or words: the fist varies it by 20 percent whatever its
    /// quality. Main thread only.
    template <typename T> T gap(T length, RandomGenerator &random) const
    {
        return straightKey ? vary(length, 20, random) : length;
    }

    /// Frames between rises of one hertz in a chirped mark of frames frames; 0 without chirp.
    /// Any thread.
    std::int32_t chirpStep(std::int32_t frames) const { return chirp ? (2 * frames) / 50 : 0; }
};
