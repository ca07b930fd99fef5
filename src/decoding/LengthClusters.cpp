/*
 * Sorts the lengths, tries each cut of the sorted list into a lower and an upper part, and keeps
 * the cut with the least squared deviation of the logs. The cut counts as two groups only if their
 * means are far enough apart; otherwise the mean of all stands for both. boundary and separation
 * work from the stored means and spreads alone.
 */
#include "decoding/LengthClusters.h"

#include <algorithm>
#include <cmath>

LengthClusters LengthClusters::of(const std::vector<double> &lengths, double minimumRatio)
{
    LengthClusters result;
    if (lengths.empty())
        return result;
    std::vector<double> sorted = lengths;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    double total = 0.0;
    for (const double v : sorted)
        total += v;
    result.shortMean = result.longMean = total / static_cast<double>(n);
    if (n < 2)
        return result;

    // Prefix sums of the logs and their squares give each split's spread in O(1).
    std::vector<double> sum(n + 1, 0.0), squares(n + 1, 0.0), plain(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        // The floor keeps the logarithm finite should a length be 0.
        const double l = std::log(std::max(sorted[i], 1e-12));
        sum[i + 1] = sum[i] + l;
        squares[i + 1] = squares[i] + l * l;
        plain[i + 1] = plain[i] + sorted[i];
    }
    // Sum of squared deviations from the mean log over from up to, not including, to. The range
    // must not be empty because of the division, so cuts run from 1 to n - 1.
    const auto spread = [&](std::size_t from, std::size_t to) {
        const double count = static_cast<double>(to - from);
        const double s = sum[to] - sum[from];
        return squares[to] - squares[from] - s * s / count;
    };
    std::size_t best = 1;
    double bestSpread = spread(0, 1) + spread(1, n);
    for (std::size_t k = 2; k < n; ++k) {
        const double s = spread(0, k) + spread(k, n);
        if (s < bestSpread) {
            bestSpread = s;
            best = k;
        }
    }
    const double shortMean = plain[best] / static_cast<double>(best);
    const double longMean = (plain[n] - plain[best]) / static_cast<double>(n - best);
    // Lengths 1, 1, 3, 3 are cut after the second; with a ratio of 1.8 the means 1 and 3 pass, as
    // 3 >= 1.8.
    if (longMean >= minimumRatio * shortMean) {
        result.shortMean = shortMean;
        result.longMean = longMean;
        result.two = true;
        result.shortSpread = std::sqrt(std::max(0.0, spread(0, best)) / static_cast<double>(best));
        result.longSpread
            = std::sqrt(std::max(0.0, spread(best, n)) / static_cast<double>(n - best));
    }
    return result;
}

double LengthClusters::boundary() const
{
    if (!two)
        return shortMean;
    const double low = std::log(shortMean), high = std::log(longMean);
    // Spreads of nothing (machine timing) leave the boundary half-way.
    const double a = shortSpread + 0.02, b = longSpread + 0.02;
    // Means 1 and 3 without spread give the square root of 3, about 1.73; spreads of 0.18 and 0.08
    // move it two thirds of the way, to about 2.08.
    return std::exp(low + (high - low) * a / (a + b));
}

double LengthClusters::separation() const
{
    if (!two)
        return 0.0;
    return std::log(longMean / shortMean) / (shortSpread + longSpread + 0.02);
}
