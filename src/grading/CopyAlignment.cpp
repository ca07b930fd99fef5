#include "grading/CopyAlignment.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <system_error>

#include "grading/AlignmentParts.h"
#include "grading/BitParallelDistance.h"

namespace {

using namespace AlignmentParts;

// As gaps cost nothing and never pair with a character, the cost of a[0..i) against b[0..j)
// is the plain edit distance of the characters among them. These are a range's characters,
// and for every position the number of characters before it.
struct Characters
{
    std::vector<GradeToken> tokens;
    std::vector<int> before;

    explicit Characters(Range r)
        : before(static_cast<std::size_t>(r.size) + 1)
    {
        tokens.reserve(static_cast<std::size_t>(r.size));
        for (int k = 0; k < r.size; ++k) {
            before[k] = static_cast<int>(tokens.size());
            if (r.data[k] != GradeTokens::kGap)
                tokens.push_back(r.data[k]);
        }
        before[r.size] = static_cast<int>(tokens.size());
    }
};

std::vector<GradeToken> charactersOf(Range r, bool reversed)
{
    std::vector<GradeToken> tokens;
    tokens.reserve(static_cast<std::size_t>(r.size));
    for (int k = 0; k < r.size; ++k) {
        const GradeToken t = r.data[reversed ? r.size - 1 - k : k];
        if (t != GradeTokens::kGap)
            tokens.push_back(t);
    }
    return tokens;
}

void appendFromTable(Range a, Range b, Ends ends, std::vector<AlignmentStep> &out)
{
    const Characters ca(a);
    const Characters cb(b);
    const BitParallelDistance::Table table(ca.tokens, cb.tokens);
    auto at = [&](int i, int j) {
        return table.at(ca.before[i], cb.before[j]);
    };

    appendChosen(a, b, at, out, ends);
}

// Blocks of 64 cells a split works out before it is worth starting a thread for one half.
constexpr std::int64_t kWorkForASecondThread = std::int64_t{1} << 21;

// Runs work on a thread of its own, or when no thread can be had, where its result is taken.
template <typename Work> auto besideThisThread(const Work &work)
{
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, work);
    }
}

// Half the width of the band that estimates the cost of a long alignment, in characters.
constexpr int kEstimateWidth = 256;

int floorHalf(int n)
{
    return n >= 0 ? n / 2 : -((1 - n) / 2);
}

// Splits x in halves and y where the two halves' costs add up to the least (the first such
// place). distance is the cost of aligning x with y when it is known, else -1. In the result,
// sent stands for x and copy for y.
//
// The costs along the split are only worked out near the diagonal the cheapest alignments
// can take: a cell whose characters are d apart on the diagonal, with the two texts differing
// in length by delta, lies on no alignment cheaper than |d| + |delta - d|. With a bound k on
// the cost, the costs outside that band can only come out too high, and those of the cheapest
// alignments come out exact, so the least sum and its first place are the ones the whole
// table would give. The bound holds when the least sum found is within it; else it is
// doubled. The parts then know their own costs, and need no second try.
Split halve(Range x, Range y, int distance)
{
    const int middle = x.size / 2;
    const Range upper{x.data, middle};
    const Range lower{x.data + middle, x.size - middle};
    const std::vector<GradeToken> upperCharacters = charactersOf(upper, false);
    const std::vector<GradeToken> lowerBackwards = charactersOf(lower, true);
    const std::vector<GradeToken> yCharacters = charactersOf(y, false);
    const std::vector<GradeToken> yBackwards = charactersOf(y, true);
    const int characters = static_cast<int>(yCharacters.size());
    const int delta = static_cast<int>(upperCharacters.size() + lowerBackwards.size()) - characters;
    const int longest
        = static_cast<int>(upperCharacters.size() + lowerBackwards.size()) + characters;

    // A bound at least the cost always succeeds. When the cost is not known, a narrow band
    // around the diagonal gives one: the cheapest alignment of a real copy strays little from
    // it, so this is mostly the cost itself. The bound doubles from below as before, but goes
    // to that ceiling once it comes within half of it, instead of doubling past the cost.
    int ceiling = distance >= 0 ? distance : longest;
    if (distance < 0 && std::abs(delta) <= 4 * kEstimateWidth) {
        std::vector<GradeToken> xCharacters = upperCharacters;
        xCharacters.insert(xCharacters.end(), lowerBackwards.rbegin(), lowerBackwards.rend());
        ceiling = BitParallelDistance::lastRow(xCharacters, yCharacters,
                                               std::min(0, delta) - kEstimateWidth,
                                               std::max(0, delta) + kEstimateWidth)
                      .back();
    }
    auto nextBound = [&](int wanted) {
        return 2 * wanted > ceiling ? ceiling : wanted;
    };
    int bound = distance >= 0 ? distance : nextBound(std::max(std::abs(delta), 64));
    for (;;) {
        const int low = floorHalf(delta - bound);
        const int high = -floorHalf(-(delta + bound));
        // forward[c]: upper against the first c characters of y; backward[c]: lower against
        // the last c characters of y. The two are independent: a large pair is worked out on
        // two threads.
        auto forwardRow = [&] {
            return BitParallelDistance::lastRow(upperCharacters, yCharacters, low, high);
        };
        const bool large
            = static_cast<std::int64_t>(high - low) * characters / 64 >= kWorkForASecondThread;
        std::future<std::vector<int>> forwardLater;
        if (large)
            forwardLater = besideThisThread(forwardRow);
        const std::vector<int> backward
            = BitParallelDistance::lastRow(lowerBackwards, yBackwards, delta - high, delta - low);
        const std::vector<int> forward = large ? forwardLater.get() : forwardRow();
        auto total = [&](int before) {
            return forward[before] + backward[characters - before];
        };
        int split = 0;
        int splitBefore = 0;
        int splitTotal = total(0);
        int before = 0;
        for (int j = 1; j <= y.size; ++j) {
            if (y.data[j - 1] != GradeTokens::kGap)
                ++before;
            if (const int t = total(before); t < splitTotal) {
                split = j;
                splitBefore = before;
                splitTotal = t;
            }
        }
        if (splitTotal <= bound || bound >= ceiling || bound >= longest)
            return {middle, split, forward[splitBefore], backward[characters - splitBefore]};
        bound = nextBound(std::min(2 * bound, longest));
    }
}

// Aligns a with b, in parts when the texts are long, so memory stays linear however long they
// are. distance is the cost of aligning a with b when it is known, else -1.
void appendAlignment(Range a, Range b, int distance, Ends ends, std::vector<AlignmentStep> &out)
{
    if (std::min(a.size, b.size) <= 1
        || static_cast<std::int64_t>(a.size + 1) * (b.size + 1) <= kFullTableCells) {
        appendFromTable(a, b, ends, out);
        return;
    }
    const Split s
        = splitShorter(a, b, [distance](Range x, Range y) { return halve(x, y, distance); });
    const Range firstSent{a.data, s.sent};
    const Range firstCopy{b.data, s.copy};
    const Range secondSent{a.data + s.sent, a.size - s.sent};
    const Range secondCopy{b.data + s.copy, b.size - s.copy};
    auto second = [&](std::vector<AlignmentStep> &steps) {
        appendAlignment(secondSent, secondCopy, s.secondCost, {false, ends.atEnd}, steps);
    };
    // Large parts are aligned side by side, each into steps of its own.
    const std::int64_t work = static_cast<std::int64_t>(std::min(a.size, b.size))
        * std::max(s.firstCost + s.secondCost, 1) / 64;
    if (work < kWorkForASecondThread) {
        appendAlignment(firstSent, firstCopy, s.firstCost, {ends.atStart, false}, out);
        second(out);
        return;
    }
    std::vector<AlignmentStep> secondSteps;
    std::future<void> secondDone = besideThisThread([&] { second(secondSteps); });
    appendAlignment(firstSent, firstCopy, s.firstCost, {ends.atStart, false}, out);
    secondDone.get();
    out.insert(out.end(), secondSteps.begin(), secondSteps.end());
}

} // namespace

std::vector<AlignmentStep> alignCopy(const std::vector<GradeToken> &sent,
                                     const std::vector<GradeToken> &copy)
{
    return alignTexts(sent, copy, [](Range a, Range b, std::vector<AlignmentStep> &steps) {
        appendAlignment(a, b, -1, Ends{}, steps);
    });
}
