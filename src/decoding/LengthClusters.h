#pragma once

#include <cstddef>
#include <deque>
#include <vector>

/// How the tone detector and the timeline decoder both read the lengths of marks, so that the
/// two cannot drift apart.
namespace MarkLengths {

/// About four characters of marks: enough for both a dit and a dah group in nearly any text,
/// few enough that a new speed has replaced the old one within a few characters.
inline constexpr std::size_t kWindow = 14;
/// A dah is at least this much longer than a dit, even from a heavy hand (2.5 and more).
inline constexpr double kDahOverDit = 1.8;

/// Drops the oldest of values until at most count are left. Any thread.
inline void keepLast(std::deque<double> &values, std::size_t count)
{
    while (values.size() > count)
        values.pop_front();
}

} // namespace MarkLengths

/// The lengths of recent marks (or gaps) parted into a short and a long group: the split that
/// leaves the least spread within the two groups on a log scale, so a dit group and a dah
/// group, or character gaps and word gaps, fall apart at the natural break whatever the
/// speed. Plain value; any thread.
struct LengthClusters
{
    /// Arithmetic means of the two groups; both the mean of all when there is one group.
    double shortMean = 0.0;
    double longMean = 0.0;
    /// The long group is at least the asked ratio longer than the short one.
    bool two = false;
    /// The spread of each group: the standard deviation of the logs of its lengths.
    double shortSpread = 0.0;
    double longSpread = 0.0;

    /// Where a length stops belonging to the short group: between the two groups' log means,
    /// as many of its own spreads from each (so a tight group is left closely). For one group,
    /// its mean. Pure.
    double boundary() const;
    /// How clearly the groups stand apart: the distance of their log means over the sum of
    /// their spreads (0 for one group). Pure.
    double separation() const;

    /// The split of lengths (all > 0); one group when fewer than two lengths are given or the
    /// best split's means lie closer than minimumRatio. Pure.
    static LengthClusters of(const std::vector<double> &lengths, double minimumRatio);
};
