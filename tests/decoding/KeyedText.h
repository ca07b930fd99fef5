#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <QString>

#include "decoding/KeyTransition.h"
#include "decoding/TimelineDecoder.h"
#include "morse/LearningOrder.h"

// Key timelines of a text, keyed by a machine or by a hand, for the decoder's tests and its
// benchmark. Lengths in units of the speed: a dit 1, a dah 3, the gaps 1, 3 and 7.
namespace KeyedText {

/// The code of each character the trainer knows, from the trainer's own table.
inline const std::map<char, std::string> &codes()
{
    static const std::map<char, std::string> table = [] {
        std::map<char, std::string> made;
        for (const MorseCharacter &c : LearningOrder::table(false)) {
            if (c.code != " ")
                made.emplace(c.display.front(), c.code);
        }
        return made;
    }();
    return table;
}

/// How a text is keyed: the speed at its start, the sender's dah/dit ratio, how much each
/// element and gap may be off (a share, drawn evenly), stretched gaps (Farnsworth: the
/// character and word gaps times gapStretch) and a speed that swings by drift (a share)
/// over driftPeriodSeconds.
struct Keying
{
    double wpm = 20.0;
    double dahRatio = 3.0;
    double spread = 0.0;
    double gapStretch = 1.0;
    double drift = 0.0;
    double driftPeriodSeconds = 60.0;
    std::uint32_t seed = 1;
};

/// The timeline of text (lower case, words parted by single spaces) keyed so, from startNs.
inline KeyTimeline timeline(const std::string &text, const Keying &k, std::int64_t startNs = 0)
{
    std::mt19937 random(k.seed);
    std::uniform_real_distribution<double> off(-k.spread, k.spread);
    const double phase = std::uniform_real_distribution<double>(0.0, 2 * std::numbers::pi)(random);
    KeyTimeline out;
    double at = static_cast<double>(startNs);
    const auto unitNs = [&] {
        const double seconds = (at - static_cast<double>(startNs)) / 1e9;
        const double swing = 1.0
            + k.drift * std::sin(2 * std::numbers::pi * seconds / k.driftPeriodSeconds + phase);
        return 1.2e9 / (k.wpm * swing);
    };
    const auto length = [&](double units) {
        return units * unitNs() * (1.0 + off(random));
    };
    bool first = true;
    bool wordGap = false;
    for (const char c : text) {
        if (c == ' ') {
            wordGap = true;
            continue;
        }
        const auto code = codes().find(c);
        if (code == codes().end())
            continue;
        if (!first)
            at += length(wordGap ? 7.0 * k.gapStretch : 3.0 * k.gapStretch);
        first = false;
        wordGap = false;
        for (std::size_t i = 0; i < code->second.size(); ++i) {
            if (i > 0)
                at += length(1.0);
            out.push_back({static_cast<std::int64_t>(at), true});
            at += length(code->second[i] == '-' ? k.dahRatio : 1.0);
            out.push_back({static_cast<std::int64_t>(at), false});
        }
    }
    return out;
}

/// count random five-letter groups of the table's characters.
inline std::string randomGroups(int count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::string alphabet;
    for (const auto &[c, code] : codes())
        alphabet += c;
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (int g = 0; g < count; ++g) {
        if (g > 0)
            text += ' ';
        for (int i = 0; i < 5; ++i)
            text += alphabet[pick(random)];
    }
    return text;
}

/// The whole text the decoder reads from a timeline, fed at once.
inline QString decode(const KeyTimeline &timeline)
{
    TimelineDecoder decoder;
    for (const KeyTransition &t : timeline)
        decoder.feed(t);
    decoder.finish();
    return decoder.takeText();
}

/// Characters that differ, are missing or extra between two texts (the edit distance).
inline int editDistance(const QString &a, const QString &b)
{
    std::vector<int> row(static_cast<std::size_t>(b.size()) + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const auto jj = static_cast<std::size_t>(j);
            const int substitution = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            diagonal = row[jj];
            row[jj] = std::min({row[jj] + 1, row[jj - 1] + 1, substitution});
        }
    }
    return row.back();
}

/// The share of the characters of sent that came through, by the edit distance.
inline double accuracy(const QString &sent, const QString &decoded)
{
    if (sent.isEmpty())
        return decoded.isEmpty() ? 1.0 : 0.0;
    return 1.0 - static_cast<double>(editDistance(sent, decoded)) / sent.size();
}

} // namespace KeyedText
