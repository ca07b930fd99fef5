#include "decoding/PitchSearch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kBinHz = 5.0;
// Each frame's power joins the sum at full weight, the sum so far at this weight.
constexpr double kMemory = 0.8;
// A tone is there when its bin holds this many times the band's median power.
constexpr double kAboveMedian = 20.0;
// Frames looked at one by one at the start: about four seconds.
constexpr long kEveryFrameFor = 64;
constexpr long kLaterEvery = 8;

} // namespace

PitchSearch::PitchSearch(int rate, double lowestHz, double highestHz)
    : m_rate(std::max(rate, 1000))
    , m_lowestHz(lowestHz)
    , m_stepHz(kBinHz)
{
    const auto size = static_cast<std::size_t>(std::max(64, m_rate / 16));
    m_window.resize(size);
    for (std::size_t i = 0; i < size; ++i)
        m_window[i] = 0.5
            - 0.5
                * std::cos(2.0 * std::numbers::pi * static_cast<double>(i)
                           / static_cast<double>(size - 1));
    m_frame.resize(size);
    const double top = std::min(highestHz, 0.45 * m_rate);
    for (double f = lowestHz; f <= top; f += m_stepHz)
        m_coefficients.push_back(2.0 * std::cos(2.0 * std::numbers::pi * f / m_rate));
    m_power.assign(m_coefficients.size(), 0.0);
}

bool PitchSearch::feed(const float *samples, std::size_t count)
{
    bool changed = false;
    for (std::size_t i = 0; i < count; ++i) {
        m_frame[m_filled++] = samples[i];
        if (m_filled < m_frame.size())
            continue;
        m_filled = 0;
        ++m_frames;
        if (m_frames <= kEveryFrameFor || m_frames % kLaterEvery == 0)
            changed = analyse() || changed;
    }
    return changed;
}

bool PitchSearch::analyse()
{
    if (m_coefficients.size() < 3)
        return false;
    // The windowed frame once, then Goertzel (the power of one bin without a whole
    // transform) on four bins at a time: their recurrences are independent, so they run
    // side by side instead of waiting on each other.
    for (std::size_t i = 0; i < m_frame.size(); ++i)
        m_frame[i] *= m_window[i];
    constexpr std::size_t kLanes = 4;
    for (std::size_t k = 0; k < m_coefficients.size(); k += kLanes) {
        double c[kLanes], s1[kLanes] = {}, s2[kLanes] = {};
        for (std::size_t l = 0; l < kLanes; ++l)
            c[l] = k + l < m_coefficients.size() ? m_coefficients[k + l] : 0.0;
        for (const double x : m_frame) {
            for (std::size_t l = 0; l < kLanes; ++l) {
                const double s0 = x + c[l] * s1[l] - s2[l];
                s2[l] = s1[l];
                s1[l] = s0;
            }
        }
        for (std::size_t l = 0; l < kLanes && k + l < m_coefficients.size(); ++l)
            m_power[k + l]
                = kMemory * m_power[k + l] + (s1[l] * s1[l] + s2[l] * s2[l] - c[l] * s1[l] * s2[l]);
    }
    const auto peak = std::max_element(m_power.begin(), m_power.end());
    std::vector<double> sorted = m_power;
    std::nth_element(sorted.begin(),
                     sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    if (*peak <= 0.0 || *peak < kAboveMedian * median)
        return false;
    const auto k = static_cast<std::size_t>(peak - m_power.begin());
    double offset = 0.0;
    if (k > 0 && k + 1 < m_power.size()) {
        const double a = m_power[k - 1], b = m_power[k], c = m_power[k + 1];
        const double denominator = a - 2.0 * b + c;
        if (denominator < 0.0)
            offset = std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5);
    }
    const double found = m_lowestHz + (static_cast<double>(k) + offset) * m_stepHz;
    if (std::abs(found - m_pitchHz) < 0.5)
        return false;
    m_pitchHz = found;
    return true;
}
