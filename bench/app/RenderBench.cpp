// Whole renders of a 60-minute random-group session of 40 characters at 25 wpm, as
// "pald-trainer render" runs them: to WAV, and to MP3 at 32 kbit/s (the stored default).
// Targets on the development machine: the WAV render within 1.5 s; the MP3 render at most
// 10 percent slower than the lame command alone encoding the same WAV with the same settings
// (lame -b 32 -q 5 -m j -p -c --nores -t --resample 44.1 in.wav out.mp3).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "app/RenderCommand.h"
#include "recording/LameLibrary.h"

namespace {

RenderOptions hourOfGroups(const QString &output)
{
    RenderOptions o;
    o.outputFile = output;
    o.lessonSize = 40;
    o.speedIndex = 2; // 25 wpm
    o.minutes = 60;
    o.seed = 1;
    return o;
}

void renderTo(benchmark::State &state, const char *suffix)
{
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("hour.") + QLatin1String(suffix));
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const RenderResult result = SessionRenderer(hourOfGroups(output)).run();
        if (result.exitCode != 0) {
            state.SkipWithError(qPrintable(result.message));
            return;
        }
        bytes = QFileInfo(output).size();
    }
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_RenderHourToWav(benchmark::State &state)
{
    renderTo(state, "wav");
}

void BM_RenderHourToMp3(benchmark::State &state)
{
    if (!LameLibrary().available()) {
        state.SkipWithError("the LAME library is not installed");
        return;
    }
    renderTo(state, "mp3");
}

} // namespace

BENCHMARK(BM_RenderHourToWav)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RenderHourToMp3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    // The user's own settings stay out of it: a private configuration folder, empty.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvan Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Pald Morse Trainer"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
