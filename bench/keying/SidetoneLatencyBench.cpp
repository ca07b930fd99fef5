// Key-to-sound latency of the sidetone: from a contact change's time on the monotonic clock
// to the time the first frame of its tone reaches the device (the stream's DAC time, tied to
// the monotonic clock in the callback; see SidetoneStream.cpp). Played into the private test
// sound server (scripts/pulse-env), at idle and with a busy loop on every core, for several
// buffer sizes. Reports the whole latency, what the device itself held at the callback, the
// part the program adds beyond it (the goal is at most 10 ms), and the stream's underflows.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <QString>
#include <QThread>

#include "keying/MonotonicTime.h"
#include "keying/SendingEngine.h"
#include "keying/SidetoneStream.h"

namespace {

// Loops on every core until stopped, as other work on a busy machine would.
class BusyCores
{
public:
    explicit BusyCores(bool on)
    {
        if (!on)
            return;
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i) {
            m_threads.emplace_back([this] {
                volatile std::uint64_t spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
        }
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread &thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * double(values.size() - 1) + 0.5);
    return values[at];
}

constexpr int kPresses = 60;

void keyToSound(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        state.SkipWithError("no private sound server: source scripts/pulse-env; pulse_start DIR");
        return;
    }
    const int frames = static_cast<int>(state.range(0));
    const bool busy = state.range(1) != 0;
    SendingSettings settings;
    settings.keyer.mode = KeyerMode::Straight;
    SendingEngine engine(settings);
    SidetoneStream stream(engine);
    const QString error = stream.open(QString(), frames);
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QThread::msleep(300); // the stream settles
    std::vector<double> latency, device, added;
    std::uint64_t underflows = 0;
    int late = 0;
    for (auto _ : state) {
        const BusyCores load(busy);
        QThread::msleep(200);
        const std::uint64_t dryBefore = stream.underflowCount();
        for (int press = 0; press < kPresses; ++press) {
            const std::int64_t before = engine.lastDownAtDacNs();
            // Pressed at a time unrelated to the stream's buffers.
            QThread::usleep(static_cast<unsigned long>(1000 + (press * 7919) % 9000));
            const std::int64_t at = monotonicNowNs();
            engine.contactChanged({at, KeyContact::Straight, true});
            // A press whose sound has not come within a second is counted as late and left.
            while (engine.lastDownAtDacNs() == before && monotonicNowNs() - at < 1'000'000'000)
                QThread::usleep(200);
            if (engine.lastDownAtDacNs() == before) {
                ++late;
                engine.contactChanged({monotonicNowNs(), KeyContact::Straight, false});
                continue;
            }
            const double ms = double(engine.lastDownAtDacNs() - at) / 1e6;
            const double deviceMs = double(stream.deviceDelayNs()) / 1e6;
            latency.push_back(ms);
            device.push_back(deviceMs);
            added.push_back(ms - deviceMs);
            QThread::msleep(20);
            engine.contactChanged({monotonicNowNs(), KeyContact::Straight, false});
            QThread::msleep(20);
        }
        underflows += stream.underflowCount() - dryBefore;
    }
    state.counters["buffer_ms"] = 1000.0 * frames / SendingEngine::kFramesPerSecond;
    state.counters["latency_ms_median"] = percentile(latency, 0.5);
    state.counters["latency_ms_max"] = percentile(latency, 1.0);
    state.counters["device_ms_median"] = percentile(device, 0.5);
    state.counters["added_ms_median"] = percentile(added, 0.5);
    state.counters["added_ms_p95"] = percentile(added, 0.95);
    state.counters["added_ms_max"] = percentile(added, 1.0);
    state.counters["underflows"] = double(underflows);
    state.counters["late_presses"] = late;
    state.counters["stream_clock_offset_ms"] = double(stream.streamClockOffsetNs()) / 1e6;
}

} // namespace

// Args: frames a buffer, busy cores (0 idle, 1 busy).
BENCHMARK(keyToSound)
    ->ArgsProduct({{64, 128, 256, 384, 512}, {0, 1}})
    ->ArgNames({"frames", "busy"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
