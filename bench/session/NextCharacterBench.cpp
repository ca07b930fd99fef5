#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "audio/AudioBackend.h"
#include "audio/VirtualBackend.h"
#include "session/SessionEngine.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "signal/SignalControls.h"
#include "signal/SpeedSelection.h"

// The next-character request as the session lives it: the playback voice hands a finished
// buffer back, the notice travels through the completion route to the engine, which chooses
// the next character, builds and renders it and queues it on the voice. The figure is the wall
// time from the back end's done notice to the write of the next buffer on the same voice,
// taken by a thin back end around the virtual one, so the engine runs exactly as it does in
// the trainer.

namespace {

using WallClock = std::chrono::steady_clock;

constexpr int kSessionMinutes = 60;
constexpr std::uint32_t kSeed = 20240601;

/// Per-request latencies of one voice, in nanoseconds.
class RequestTimer
{
public:
    void bufferFinished() { m_finishedAt = WallClock::now(); }

    void bufferWritten()
    {
        // A write without a finished buffer before it answers a priming notice: nothing
        // came back, so there is no interval to take.
        if (!m_finishedAt)
            return;
        const auto elapsed = WallClock::now() - *m_finishedAt;
        m_finishedAt.reset();
        m_latencies.push_back(std::chrono::duration<double, std::nano>(elapsed).count());
    }

    /// A buffer whose notice found the session over is answered by no write.
    void forgetPending() { m_finishedAt.reset(); }

    std::vector<double> &latencies() { return m_latencies; }

private:
    std::optional<WallClock::time_point> m_finishedAt;
    std::vector<double> m_latencies;
};

/// A voice of the timing back end: the virtual voice, with its client's notices and its
/// writes stamped.
class TimedVoice final : public AudioVoice, private VoiceClient
{
public:
    TimedVoice(VoiceClient &client, RequestTimer *timer)
        : m_client(client)
        , m_timer(timer)
    { }

    /// Opens the virtual voice behind this one; false when the virtual back end refuses.
    bool open(VirtualBackend &inner, QString *errorText)
    {
        m_inner = inner.openVoice(*this, errorText);
        return m_inner != nullptr;
    }

    WaveResult write(WaveHeader *header, QString *errorText) override
    {
        if (m_timer)
            m_timer->bufferWritten();
        return m_inner->write(header, errorText);
    }

    void reset() override
    {
        m_inner->reset();
        if (m_timer)
            m_timer->forgetPending();
    }

private:
    void voiceFinished(WaveHeader *header) override
    {
        if (m_timer)
            m_timer->bufferFinished();
        m_client.voiceFinished(header);
    }

    VoiceClient &m_client;
    RequestTimer *m_timer;
    std::unique_ptr<AudioVoice> m_inner; // last: it goes first, before the client it calls
};

/// The virtual back end with the first voice opened timed: the engine opens the playback
/// ring's voice before those of the interfering stations.
class TimingBackend final : public AudioBackend
{
public:
    explicit TimingBackend(VirtualBackend &inner)
        : m_inner(inner)
    { }

    AudioBackendKind kind() const override { return m_inner.kind(); }
    Clock &clock() override { return m_inner.clock(); }

    std::unique_ptr<AudioVoice> openVoice(VoiceClient &client, QString *errorText) override
    {
        auto voice = std::make_unique<TimedVoice>(client, m_timedOpened ? nullptr : &m_timer);
        if (!voice->open(m_inner, errorText))
            return nullptr;
        m_timedOpened = true;
        return voice;
    }

    RequestTimer &timer() { return m_timer; }

private:
    VirtualBackend &m_inner;
    RequestTimer m_timer;
    bool m_timedOpened = false;
};

struct SignalSetup
{
    int speedIndex = 2; // RadioGroup1 item: 25 wpm
    bool allEffects = false;
};

/// The signal controls as the main window would set them for the run.
void applySetup(SignalControls &controls, const SignalSetup &setup)
{
    controls.speed = loadSpeedState(setup.speedIndex, 0);
    controls.pitch = 700;
    controls.signalIndex = 7;
    const bool on = setup.allEffects;
    controls.straightKey = on;
    controls.fistQuality = on ? 1 : 0; // a bad fist
    controls.variableWeight = on;
    controls.chirp = on;
    controls.noiseIndex = on ? 4 : 0; // noise S9
    controls.qsb = on;
    controls.qsbMode = 0; // fast
    controls.qsbType = 1; // deep
    controls.speedStep = on; // offered at full effective speed above 15 wpm
    controls.speedDitherSize = 1; // up to 10 wpm
    controls.pitchDither = on;
    controls.qrm = false;
}

double percentile(const std::vector<double> &sorted, double p)
{
    if (sorted.empty())
        return 0.0;
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

/// One random-group session of the whole built-in lesson per iteration; the counters are
/// the spread of every request of every session run.
void runSessions(benchmark::State &state, const SignalSetup &setup)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("bench.ini")));
    store.write(Setting::Pause, 0);
    store.write(Setting::Session, kSessionMinutes);

    VirtualBackend audio;
    TimingBackend timing(audio);
    auto engine = std::make_unique<SessionEngine>(store, timing, SessionEngine::Options{});
    engine->firstShow();
    engine->changeLessonSize(engine->characterList().maxLessonSize());
    engine->setSessionLengthMinutes(kSessionMinutes);
    applySetup(engine->controls(), setup);

    RequestTimer &timer = timing.timer();
    timer.latencies().reserve(100000);
    bool ended = false;
    QObject::connect(engine.get(), &SessionEngine::sessionEnded, [&ended] { ended = true; });

    int sessions = 0;
    for (auto _ : state) {
        engine->seedRandom(kSeed + static_cast<std::uint32_t>(sessions));
        ended = false;
        engine->start();
        const bool finished = audio.runUntil(
            [&] { return ended && engine->playbackRing().outstandingRequests() == 0; },
            static_cast<std::int64_t>(kSessionMinutes + 1) * 60 * 44100);
        if (!finished) {
            state.SkipWithError("the session did not end");
            break;
        }
        timer.forgetPending();
        ++sessions;
    }

    std::vector<double> sorted = timer.latencies();
    std::sort(sorted.begin(), sorted.end());
    double sum = 0.0;
    for (const double v : sorted)
        sum += v;
    const double n = static_cast<double>(sorted.size());
    state.counters["lesson"] = engine->lesson().activeLessonSet().size() - 1;
    state.counters["wpm"] = engine->controls().speed.charSpeed;
    state.counters["requests"] = n;
    state.counters["mean_us"] = n > 0 ? sum / n / 1000.0 : 0.0;
    state.counters["p50_us"] = percentile(sorted, 0.50) / 1000.0;
    state.counters["p99_us"] = percentile(sorted, 0.99) / 1000.0;
    state.counters["p999_us"] = percentile(sorted, 0.999) / 1000.0;
    state.counters["max_us"] = sorted.empty() ? 0.0 : sorted.back() / 1000.0;
    engine.reset();
}

void BM_NextCharacter80WpmAllEffects(benchmark::State &state)
{
    runSessions(state, SignalSetup{13, true});
}

void BM_NextCharacter25WpmPlain(benchmark::State &state)
{
    runSessions(state, SignalSetup{2, false});
}

} // namespace

BENCHMARK(BM_NextCharacter80WpmAllEffects)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_NextCharacter25WpmPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // Settings and any file the engine makes go to a folder of this run, never the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvan Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Pald Morse Trainer"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
