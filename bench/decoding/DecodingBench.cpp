// The decoder's accuracy against the texts that made its input, and its speed:
// - sessions rendered by "pald-trainer render" (five minutes of random groups of every
//   character) in both timings, at 15 to 50 wpm and with Farnsworth spacing, read back by
//   decodeRecording as "pald-trainer decode" reads them (goal: no error);
// - the same at 25 wpm with the receiver noise 10 dB under the signal (goal: 95 %), with
//   variable weighting (a heavy or light hand, character by character), with QRM, and at 15
//   wpm with the signal only 1 dB above the noise;
// - hand-sent timelines: elements and gaps off by up to 20 %, dah/dit ratios 2.5 to 3.8, a
//   speed that swings by 25 % over a minute, 10 to 40 wpm (goal: 98 %).
// Accuracy counts every wrong, missed and extra character against those sent, by the
// alignment that grades a copy; realtime_x is seconds of audio decoded per second of CPU.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <map>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "../../tests/decoding/KeyedText.h"
#include "../common/QtBenchmarkMain.h"
#include "grading/CopyGrade.h"
#include "render/DecodeCommand.h"
#include "render/RenderCommand.h"
#include "render/RenderOptions.h"

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double accuracyOf(const QString &sent, const QString &decoded)
{
    const GradeCounts c = gradeCopy(sent.toLatin1(), decoded.toLatin1()).counts;
    return c.sent == 0 ? 0.0 : 1.0 - double(c.wrong + c.missed + c.extra) / c.sent;
}

struct Rendered
{
    QString audio;
    QString sent;
    double seconds = 0.0;
};

const QTemporaryDir &scratch()
{
    static const QTemporaryDir dir;
    return dir;
}

// Renders a session once per run of the program, keyed by its options.
const Rendered &rendered(const QStringList &options)
{
    static std::map<QString, Rendered> made;
    const QString key = options.join(QLatin1Char(' '));
    const auto found = made.find(key);
    if (found != made.end())
        return found->second;
    Rendered r;
    r.audio = scratch().filePath(QStringLiteral("session%1.wav").arg(made.size()));
    RenderOptions parsed;
    QString error;
    const QStringList all
        = QStringList{"-o", r.audio, "--seed", "7", "--lesson", "40", "--minutes", "5"} + options;
    if (parseRenderOptions(all, &parsed, &error)) {
        const RenderResult result = SessionRenderer(parsed).run();
        QFile text(r.audio.chopped(4) + QStringLiteral(".txt"));
        if (result.exitCode == 0 && text.open(QIODevice::ReadOnly))
            r.sent = QString::fromLatin1(text.readAll()).simplified();
        r.seconds = static_cast<double>(result.frames) / 44100.0;
    }
    return made.emplace(key, r).first->second;
}

const std::vector<std::pair<const char *, QStringList>> &renderings()
{
    static const std::vector<std::pair<const char *, QStringList>> table{
        {"classic/15", {"--wpm", "15"}},
        {"classic/30", {"--wpm", "30"}},
        {"classic/50", {"--wpm", "50"}},
        {"classic/20_spaced_to_10", {"--wpm", "20", "--effective", "1/2"}},
        {"standard/15", {"--wpm", "15", "--timing", "standard"}},
        {"standard/30", {"--wpm", "30", "--timing", "standard"}},
        {"standard/50", {"--wpm", "50", "--timing", "standard"}},
        {"farnsworth/20_10", {"--wpm", "20", "--effective", "1/2", "--timing", "standard"}},
        {"farnsworth/25_9", {"--wpm", "25", "--effective", "3/8", "--timing", "standard"}},
        {"noise_10dB/25",
         {"--wpm", "25", "--timing", "standard", "--signal", "S9", "--noise", "S9"}},
        {"weighting/classic_25", {"--wpm", "25", "--weighting"}},
        {"weighting/standard_25", {"--wpm", "25", "--weighting", "--timing", "standard"}},
        {"qrm/classic_25", {"--wpm", "25", "--qrm"}},
        {"noise_1dB/15",
         {"--wpm", "15", "--timing", "standard", "--signal", "S3", "--noise", "S9"}},
    };
    return table;
}

void BM_DecodeRendered(benchmark::State &state)
{
    const auto &[name, options] = renderings()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(name);
    const Rendered &r = rendered(options);
    if (r.sent.isEmpty()) {
        state.SkipWithError("the render failed");
        return;
    }
    double accuracy = 0.0, cpu = 0.0;
    for (auto _ : state) {
        const double start = cpuSeconds();
        const DecodedRecording decoded = decodeRecording(r.audio);
        cpu += cpuSeconds() - start;
        accuracy = accuracyOf(r.sent, decoded.text);
        benchmark::DoNotOptimize(decoded.text.size());
    }
    state.counters["accuracy_percent"] = 100.0 * accuracy;
    state.counters["characters"] = static_cast<double>(r.sent.size());
    state.counters["realtime_x"] = r.seconds * static_cast<double>(state.iterations()) / cpu;
}
BENCHMARK(BM_DecodeRendered)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);

void BM_DecodeHandSent(benchmark::State &state)
{
    // Forty senders, each of his own speed and ratio, 40 groups each.
    std::vector<std::pair<std::string, KeyTimeline>> senders;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const double ratio = 2.5 + 1.3 * ((seed * 37) % 40) / 39.0;
        const double wpm = 10.0 + 30.0 * ((seed * 53) % 40) / 39.0;
        std::string text = KeyedText::randomGroups(40, seed);
        KeyTimeline timeline = KeyedText::timeline(
            text,
            KeyedText::Keying{
                .wpm = wpm, .dahRatio = ratio, .spread = 0.2, .drift = 0.25, .seed = seed});
        senders.emplace_back(std::move(text), std::move(timeline));
    }
    double worst = 1.0, sum = 0.0;
    for (auto _ : state) {
        worst = 1.0;
        sum = 0.0;
        for (const auto &[text, timeline] : senders) {
            const double a = accuracyOf(QString::fromStdString(text), KeyedText::decode(timeline));
            worst = std::min(worst, a);
            sum += a;
        }
    }
    state.counters["mean_accuracy_percent"] = 100.0 * sum / static_cast<double>(senders.size());
    state.counters["worst_accuracy_percent"] = 100.0 * worst;
}
BENCHMARK(BM_DecodeHandSent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The settings the renders start from, and the files they write, stay in a folder of
    // this run: the stored defaults, never the user's own.
    const QTemporaryDir &home = scratch();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    return runQtBenchmarks(argc, argv);
}
