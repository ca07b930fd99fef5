#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

/// Looking at the spectrum of a mono signal at 44100 frames per second, for the keying tests.
namespace SignalSpectrum {

inline constexpr double kRate = 44100.0;

/// Power per bin of frames [0, size) of signal (size a power of two), through a four-term
/// Blackman-Harris window, whose own side lobes (-92 dB) lie below anything measured here.
inline std::vector<double> powerSpectrum(const std::vector<double> &signal, std::size_t size)
{
    std::vector<std::complex<double>> x(size);
    for (std::size_t i = 0; i < size && i < signal.size(); ++i) {
        const double p = 2 * std::numbers::pi * static_cast<double>(i) / (size - 1);
        const double w = 0.35875 - 0.48829 * std::cos(p) + 0.14128 * std::cos(2 * p)
            - 0.01168 * std::cos(3 * p);
        x[i] = signal[i] * w;
    }
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= size; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / len);
        for (std::size_t i = 0; i < size; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> a = x[i + k];
                const std::complex<double> b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
                w *= step;
            }
        }
    }
    std::vector<double> power(size / 2);
    for (std::size_t k = 0; k < size / 2; ++k)
        power[k] = std::norm(x[k]);
    return power;
}

/// Hz between the lowest and the highest bin that reach down to db below the strongest.
inline double widthAt(const std::vector<double> &power, std::size_t size, double db)
{
    const double peak = *std::max_element(power.begin(), power.end());
    const double floor = peak * std::pow(10.0, -db / 10);
    std::size_t low = power.size();
    std::size_t high = 0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        if (power[k] >= floor) {
            low = std::min(low, k);
            high = std::max(high, k);
        }
    }
    return high >= low ? static_cast<double>(high - low) * kRate / static_cast<double>(size) : 0.0;
}

/// Share of the power in bins from lowHz up to highHz.
inline double shareBetween(const std::vector<double> &power, std::size_t size, double lowHz,
                           double highHz)
{
    double in = 0, all = 0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double hz = static_cast<double>(k) * kRate / static_cast<double>(size);
        all += power[k];
        if (hz >= lowHz && hz <= highHz)
            in += power[k];
    }
    return all > 0 ? in / all : 0.0;
}

} // namespace SignalSpectrum
