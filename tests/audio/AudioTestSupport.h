#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "audio/PcmFormat.h"
#include "audio/WaveHeader.h"
#include <QCoreApplication>
#include <QProcess>
#include <QString>

/// A header with its own block of frames stereo frames.
struct TestBuffer
{
    std::vector<std::int16_t> samples;
    WaveHeader header;

    explicit TestBuffer(int frames = 0) { resize(frames); }
    TestBuffer(const TestBuffer &) = delete;
    TestBuffer &operator=(const TestBuffer &) = delete;

    void resize(int frames)
    {
        samples.assign(static_cast<std::size_t>(frames) * Pcm::kChannels, 0);
        header.data = reinterpret_cast<char *>(samples.data());
        header.bufferLength = static_cast<std::uint32_t>(frames * Pcm::kBytesPerFrame);
    }

    int frames() const { return static_cast<int>(samples.size() / Pcm::kChannels); }

    /// Left and right both value.
    void fill(std::int16_t value) { std::fill(samples.begin(), samples.end(), value); }

    /// A sine of hz at amplitude on both channels.
    void tone(double hz, double amplitude)
    {
        for (int i = 0; i < frames(); ++i) {
            const auto v = static_cast<std::int16_t>(
                amplitude * std::sin(2 * std::numbers::pi * hz * i / Pcm::kFramesPerSecond));
            samples[2 * i] = samples[2 * i + 1] = v;
        }
    }
};

/// Power of frequency hz in the left channel of samples[from, from + count) (Goertzel),
/// normalised to the square of the amplitude of a pure sine.
inline double tonePower(const std::vector<std::int16_t> &samples, std::size_t from,
                        std::size_t count, double hz)
{
    const double w = 2 * std::numbers::pi * hz / Pcm::kFramesPerSecond;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double s0 = samples[2 * (from + i)] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 4 * power / (static_cast<double>(count) * count);
}

/// Has a helper process stop this whole process for ms milliseconds and let it go on again,
/// as a machine far too busy would; returns at once (the stop comes a moment later) with the
/// helper, which the caller keeps until the hold is over. The helper is a child of this
/// process: a detached one leaves a process behind whose end, should it come while this
/// process is stopped, makes the kernel hang up on a stopped process group without a parent.
inline std::unique_ptr<QProcess> holdThisProcessFor(int ms)
{
    auto helper = std::make_unique<QProcess>();
    helper->start(QStringLiteral("sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("kill -STOP %1; sleep %2; kill -CONT %1")
                       .arg(QCoreApplication::applicationPid())
                       .arg(ms / 1000.0)});
    if (!helper->waitForStarted(20000))
        return nullptr;
    return helper;
}
