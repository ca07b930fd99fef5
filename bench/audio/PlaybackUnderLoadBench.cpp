/*
 * Plays a steady tone through the trainer's sound output while stress-ng loads the processor, and
 * judges the result twice: by the back end's own underflow count and by holes in what the sound
 * server recorded. Recording and load both start before the stream opens. From then on an event
 * loop drives everything, each completion notice filling and writing the next of four reused
 * buffers until the last one returns. The stream is closed before the recording is measured.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "../../tests/common/SoundServerSink.h"
#include "audio/PcmFormat.h"
#include "audio/PortAudioBackend.h"
#include "audio/WaveOut.h"

namespace {

// Should stay a whole number of buffers: 60 * 44100 / 8820 = 300 exactly. A remainder would never
// be queued, yet would show up as missing_ms.
constexpr int kSeconds = 60;
constexpr int kBufferFrames = 8820; // 200 ms, about one character
constexpr double kHz = 700;
// Tied to the fixed thresholds in measureGaps: below 2000 no frame would count as loud, and the
// whole minute would be reported missing.
constexpr double kAmplitude = 8000;

QCoreApplication &application()
{
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so they are
    // static too.
    static int argc = 1;
    static char name[] = "audio_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs an event loop instead of sleeping, so Qt events are still delivered during the wait.
void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Gaps
{
    int count = 0;
    double longestMs = 0;
    double missingMs = 0; // how much shorter the heard tone is than what was queued
};

// Dropouts in a steady tone: runs of at least 1 ms near silence between its first and its
// last loud frame. A 700 Hz sine at this amplitude is never that quiet for longer than a
// fraction of a frame.
Gaps measureGaps(const std::vector<std::int16_t> &heard)
{
    Gaps gaps;
    // Samples are interleaved in pairs, and only the first of each pair is examined.
    const std::size_t frames = heard.size() / 2;
    std::size_t first = 0;
    while (first < frames && std::abs(heard[2 * first]) < 2000)
        ++first;
    std::size_t last = frames;
    while (last > first && std::abs(heard[2 * (last - 1)]) < 2000)
        --last;
    // No run can be left open when the loop ends, because frame last - 1 is loud and closes it.
    std::size_t run = 0;
    std::size_t quiet = 0;
    for (std::size_t f = first; f < last; ++f) {
        if (std::abs(heard[2 * f]) < 200) {
            ++run;
            continue;
        }
        // 44 frames are 0.998 ms at 44100 Hz; shorter runs still count as heard.
        if (run >= 44) {
            ++gaps.count;
            quiet += run;
            gaps.longestMs = std::max(gaps.longestMs, run * 1000.0 / Pcm::kFramesPerSecond);
        }
        run = 0;
    }
    // Separates delay from loss: a 5 ms hole that merely pushes the tone back gives a 60005 ms
    // span, 60000 heard and 0 missing, while one that swallows sound gives 59995 heard and 5
    // missing.
    const double heardMs = (last - first - quiet) * 1000.0 / Pcm::kFramesPerSecond;
    gaps.missingMs = std::max(0.0, kSeconds * 1000.0 - heardMs);
    return gaps;
}

// A minute of sound queued the way a session queues it (character-sized buffers, two in
// flight, each returned buffer queueing the next) into the private test sound server while
// every core is busy. Reports the underflows the stream saw and the dropouts in the sound
// the server received; the goal is none of either. Needs PULSE_SERVER (scripts/pulse-env)
// and stress-ng.
void BM_MinuteOfSoundWithEveryCoreBusy(benchmark::State &state)
{
    application();
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        state.SkipWithError("no private sound server: source scripts/pulse-env; pulse_start DIR");
        return;
    }
    const QString stressNg = QStandardPaths::findExecutable(QStringLiteral("stress-ng"));
    if (stressNg.isEmpty()) {
        state.SkipWithError("stress-ng is not installed (apt-get install stress-ng); skipped");
        return;
    }
    for (auto _ : state) {
        QTemporaryDir dir;
        SoundServerSink sink(dir.path());
        if (!sink.isValid() || !sink.startRecording()) {
            state.SkipWithError("the sound server's sink could not be recorded");
            return;
        }
        // Set before the back end is created, so that its stream goes to the recorded sink.
        qputenv("PULSE_SINK", sink.name().toLocal8Bit());

        const int workers = 2 * static_cast<int>(std::thread::hardware_concurrency());
        QProcess stress;
        stress.start(stressNg,
                     {QStringLiteral("--cpu"), QString::number(workers),
                      QStringLiteral("--timeout"), QString::number(kSeconds + 60),
                      QStringLiteral("--quiet")});
        stress.waitForStarted(10000);
        waitMs(2000);

        QString error;
        std::unique_ptr<PortAudioBackend> backend = PortAudioBackend::create(&error);
        if (!backend) {
            state.SkipWithError(("no sound device: " + error).toStdString().c_str());
            return;
        }
        std::vector<std::vector<std::int16_t>> blocks(4);
        std::vector<WaveHeader> headers(4);
        int queued = 0;
        int back = 0;
        int next = 0;
        const int total = kSeconds * Pcm::kFramesPerSecond / kBufferFrames;
        QEventLoop loop;
        WaveOut out(*backend);
        // With two buffers in flight, a slot is free again when its turn comes: buffer 4 reuses
        // slot 0 once buffer 2 has returned.
        auto queueNext = [&] {
            if (queued == total)
                return;
            std::vector<std::int16_t> &block = blocks[next];
            WaveHeader &header = headers[next];
            next = (next + 1) % 4;
            out.unprepare(&header);
            block.resize(2 * kBufferFrames);
            for (int i = 0; i < kBufferFrames; ++i) {
                // Counting frames from the start of the tone keeps the phase continuous across
                // buffers.
                const std::int64_t frame = std::int64_t(queued) * kBufferFrames + i;
                block[2 * i] = block[2 * i + 1] = static_cast<std::int16_t>(
                    kAmplitude
                    * std::sin(2 * std::numbers::pi * kHz * frame / Pcm::kFramesPerSecond));
            }
            header.data = reinterpret_cast<char *>(block.data());
            header.bufferLength = kBufferFrames * Pcm::kBytesPerFrame;
            out.prepare(&header);
            out.write(&header);
            ++queued;
        };
        out.open(WaveFormat::pcm(), CompletionMode::WindowMessages, [&](WaveHeader *h) {
            // A notice without a header counts nothing as returned but still queues a buffer.
            if (h && ++back == total)
                loop.quit();
            queueNext();
        });
        out.notifyEmpty();
        out.notifyEmpty();
        // Ends the wait after 120 s if buffers stop returning; buffers_back then stays below 300.
        QTimer::singleShot((kSeconds + 60) * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        // Lets the tail still held in the output latency reach the recording before the stream
        // closes.
        waitMs(1000 + static_cast<int>(backend->outputLatency() * 1000));

        // Both figures must be read before backend.reset() destroys their source.
        const std::uint64_t underflows = backend->underflowCount();
        const double latencyMs = backend->outputLatency() * 1000;
        out.close();
        backend.reset();
        stress.terminate();
        stress.waitForFinished(10000);
        qunsetenv("PULSE_SINK");

        const Gaps gaps = measureGaps(sink.samples());
        state.counters["buffers_back"] = back;
        state.counters["underflows"] = static_cast<double>(underflows);
        state.counters["gaps"] = gaps.count;
        state.counters["longest_gap_ms"] = gaps.longestMs;
        state.counters["missing_ms"] = gaps.missingMs;
        state.counters["latency_ms"] = latencyMs;
        state.counters["load_workers"] = workers;
    }
}
// Counters are overwritten on each pass, so a second iteration would hide the first.
BENCHMARK(BM_MinuteOfSoundWithEveryCoreBusy)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
