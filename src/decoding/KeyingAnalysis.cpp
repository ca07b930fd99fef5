/*
 * Turns decoded characters into timing figures in two passes over the same list. The first divides
 * each mark and gap by its own character's dit and feeds running sums: one per kind of length, one
 * for the deviations of all of them and one per character text. The second adds up plain
 * nanoseconds for the speed within characters. Both passes skip characters without marks or
 * without a positive dit, and the two conditions must stay alike for the two speeds to describe
 * the same characters.
 */
#include "decoding/KeyingAnalysis.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A character is among the worst only when its elements are off by a tenth on average.
constexpr double kWorstFrom = 0.10;
constexpr std::size_t kWorstCount = 5;

// Running sums stand in for the values themselves. Lengths 0.9 and 1.1 give sum 2.0 and squares
// 2.02, so the mean is 1, the variance 1.01 - 1 = 0.01 and the spread 10 percent.
struct Spread
{
    double sum = 0.0;
    double squares = 0.0;
    int count = 0;

    void add(double v)
    {
        sum += v;
        squares += v * v;
        ++count;
    }
    double mean() const { return count > 0 ? sum / count : 0.0; }
    // The coefficient of variation in percent.
    double percent() const
    {
        if (count == 0 || sum <= 0.0)
            return 0.0;
        const double m = mean();
        // For equal values rounding can bring the difference slightly below zero, and the square
        // root would then be NaN.
        const double variance = std::max(0.0, squares / count - m * m);
        return 100.0 * std::sqrt(variance) / m;
    }
};

// How far a length lies from its ideal, as a share of the ideal, at most 1.
double deviation(double dits, double ideal)
{
    // A dah of 2.4 dits against 3 gives 0.2. The cap keeps one very long pause from outweighing
    // the rest: a gap of 30 dits against 3 counts 1, not 9.
    return std::min(1.0, std::abs(dits / ideal - 1.0));
}

} // namespace

KeyingAnalysis KeyingAnalysis::of(const std::vector<DecodedCharacter> &characters)
{
    KeyingAnalysis a;
    Spread dits, dahs, elementGaps, characterGaps, wordGaps, deviations;
    std::map<QString, Spread> byCharacter;
    double idealUnits = 0.0;
    std::int64_t firstNs = 0, lastNs = 0;
    bool any = false;

    for (std::size_t i = 0; i < characters.size(); ++i) {
        const DecodedCharacter &c = characters[i];
        if (c.marks.empty() || c.ditNs <= 0.0)
            continue;
        ++a.characterCount;
        if (!any)
            firstNs = c.marks.front().startNs;
        // The gap before the first counted character is left out, as the elapsed time also starts
        // at that character's first mark.
        if (any && c.gapBeforeNs > 0) {
            const double gap = static_cast<double>(c.gapBeforeNs) / c.ditNs;
            const double ideal = c.wordGapBefore ? 7.0 : 3.0;
            (c.wordGapBefore ? wordGaps : characterGaps).add(gap);
            deviations.add(deviation(gap, ideal));
            a.gapDits.push_back(gap);
            idealUnits += ideal;
        }
        any = true;
        lastNs = c.marks.back().endNs;
        // Codes without a text share the one entry "*". The gap before the character goes into the
        // overall deviations but not into this entry, so a character is not blamed for the pause
        // ahead of it.
        Spread &own = byCharacter[c.text.isEmpty() ? QStringLiteral("*") : c.text];
        for (std::size_t m = 0; m < c.marks.size(); ++m) {
            const DecodedMark &mark = c.marks[m];
            if (m > 0) {
                const double gap
                    = static_cast<double>(mark.startNs - c.marks[m - 1].endNs) / c.ditNs;
                elementGaps.add(gap);
                deviations.add(deviation(gap, 1.0));
                own.add(deviation(gap, 1.0));
                a.gapDits.push_back(gap);
                idealUnits += 1.0;
            }
            const double length = static_cast<double>(mark.endNs - mark.startNs) / c.ditNs;
            const double ideal = mark.dah ? 3.0 : 1.0;
            (mark.dah ? dahs : dits).add(length);
            deviations.add(deviation(length, ideal));
            own.add(deviation(length, ideal));
            a.markDits.push_back(length);
            idealUnits += ideal;
        }
    }
    if (!any)
        return a;

    // The speed of the whole: what was sent, in ideal units, over the time it took.
    const auto elapsedNs = static_cast<double>(lastNs - firstNs);
    // PARIS is 50 units, so one word per minute means 60e9 / 50 = 1.2e9 ns per unit. 50 units sent
    // in 3e9 ns give 20.
    if (elapsedNs > 0.0)
        a.wpm = 1.2e9 * idealUnits / elapsedNs;
    // The speed of the characters alone: the marks and the gaps within them.
    double unitNs = 0.0;
    // Here the ideal units stand over the time of marks and inner gaps alone: ".-" is 1 + 1 + 3 =
    // 5 units, and 3e8 ns for it gives 20 words per minute.
    int units = 0;
    for (const DecodedCharacter &c : characters) {
        if (c.marks.empty() || c.ditNs <= 0.0)
            continue;
        for (std::size_t m = 0; m < c.marks.size(); ++m) {
            unitNs += static_cast<double>(c.marks[m].endNs - c.marks[m].startNs);
            units += c.marks[m].dah ? 3 : 1;
            if (m > 0) {
                unitNs += static_cast<double>(c.marks[m].startNs - c.marks[m - 1].endNs);
                units += 1;
            }
        }
    }
    if (unitNs > 0.0)
        a.characterWpm = 1.2e9 * units / unitNs;

    // Stays 0 when either dits or dahs are missing, since there is then nothing to compare.
    a.dahDitRatio = dits.mean() > 0.0 && dahs.count > 0 ? dahs.mean() / dits.mean() : 0.0;
    a.elementGapDits = elementGaps.mean();
    a.characterGapDits = characterGaps.mean();
    a.wordGapDits = wordGaps.mean();
    a.ditSpreadPercent = dits.percent();
    a.dahSpreadPercent = dahs.percent();
    a.elementGapSpreadPercent = elementGaps.percent();
    a.characterGapSpreadPercent = characterGaps.percent();
    a.wordGapSpreadPercent = wordGaps.percent();
    // Each mark and gap weighs the same here, whatever its length. A mean deviation of 0.13 gives
    // 100 * (1 - 0.26) = 74.
    a.timingScore
        = static_cast<int>(std::lround(100.0 * std::max(0.0, 1.0 - 2.0 * deviations.mean())));

    std::vector<std::pair<double, QString>> worst;
    for (const auto &[text, spread] : byCharacter) {
        if (spread.mean() >= kWorstFrom)
            worst.emplace_back(spread.mean(), text);
    }
    // The map yields its texts in sorted order and a stable sort keeps that order among equal
    // means, so the same input gives the same list.
    std::stable_sort(worst.begin(), worst.end(),
                     [](const auto &x, const auto &y) { return x.first > y.first; });
    for (std::size_t i = 0; i < worst.size() && i < kWorstCount; ++i)
        a.worstCharacters.push_back(worst[i].second);
    return a;
}
