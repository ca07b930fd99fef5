// Whole renders of a 60-minute random-group session of 40 characters at 25 wpm, as
// "pald-trainer render" runs them, each against its yardstick measured in the same run:
// - to WAV, against a plain write of as many bytes in 1 MiB blocks to the same folder, on the
//   disk (the temporary folder) and in memory (/dev/shm) (goal: ratio_to_plain_write at most
//   1.0);
// - to MP3 at 32 kbit/s (the stored default), against the lame command alone encoding the
//   same session's WAV with the same settings
//   (lame -b 32 -q 5 -m j -p -c --nores -t --resample 44.1 in.wav out.mp3;
//   goal: ratio_to_lame at most 1.0 on 1 core, 0.52 on 2 and 0.075 on 15; run it under
//   taskset -c for fewer cores: the render takes one worker per core it may use).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QMainWindow>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "recording/LameLibrary.h"
#include "render/RenderCommand.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

RenderOptions hourOfGroups(const QString &output)
{
    RenderOptions o;
    o.outputFile = output;
    o.set(Setting::Letters, 40);
    o.set(Setting::Speed, 2); // 25 wpm
    o.set(Setting::Session, 60);
    o.seed = 1;
    return o;
}

// Renders the hour to output; the seconds it took, or a negative value (with the reason
// given to the state) when the render failed.
double timedRender(benchmark::State &state, const QString &output)
{
    const Clock::time_point start = Clock::now();
    const RenderResult result = SessionRenderer(hourOfGroups(output)).run();
    if (result.exitCode != 0) {
        state.SkipWithError(qPrintable(result.message));
        return -1.0;
    }
    return secondsSince(start);
}

// The plain write: bytes bytes in 1 MiB blocks to a new file, closed, nothing else; with
// synced, put on the disk (fsync) before it is closed, as a render that replaces files puts
// its new pair.
double plainWrite(const QString &file, qint64 bytes, bool synced = false)
{
    const std::vector<char> block(1 << 20, '\x5a');
    const Clock::time_point start = Clock::now();
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return -1.0;
    for (qint64 left = bytes; left > 0;) {
        const auto n = static_cast<std::size_t>(std::min<qint64>(left, qint64(block.size())));
        if (::write(fd, block.data(), n) != static_cast<ssize_t>(n)) {
            ::close(fd);
            return -1.0;
        }
        left -= static_cast<qint64>(n);
    }
    if (synced && ::fsync(fd) != 0) {
        ::close(fd);
        return -1.0;
    }
    ::close(fd);
    return secondsSince(start);
}

// The render and the plain writes, alternating, in dir.
void renderHourToWavAgainstPlainWrite(benchmark::State &state, QTemporaryDir &dir)
{
    if (!dir.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const QString output = dir.filePath(QStringLiteral("hour.wav"));
    const QString plain = dir.filePath(QStringLiteral("plain.bin"));
    double rendering = 0.0;
    double writing = 0.0;
    double syncing = 0.0;
    qint64 bytes = 0;
    // Each with every earlier file gone and its freeing done (a file system that discards
    // freed blocks does so at the next sync), so that no side pays for the one before it;
    // the render first in one round and last in the next.
    const auto settle = [&] {
        QFile::remove(output);
        QFile::remove(plain);
        ::sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    int round = 0;
    for (auto _ : state) {
        double r = 0.0;
        double w = 0.0;
        double s = 0.0;
        const bool renderFirst = round++ % 2 == 0;
        if (renderFirst) {
            settle();
            r = timedRender(state, output);
            if (r < 0)
                return;
            bytes = QFileInfo(output).size();
        }
        settle();
        w = plainWrite(plain, bytes);
        settle();
        s = plainWrite(plain, bytes, true);
        if (!renderFirst) {
            settle();
            r = timedRender(state, output);
            if (r < 0)
                return;
            bytes = QFileInfo(output).size();
        }
        if (w < 0 || s < 0) {
            state.SkipWithError("the plain write failed");
            return;
        }
        rendering += r;
        writing += w;
        syncing += s;
    }
    settle();
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["render_s"] = rendering / state.iterations();
    state.counters["plain_write_s"] = writing / state.iterations();
    state.counters["ratio_to_plain_write"] = rendering / writing;
    // A render that replaces files syncs the new pair before it puts it in place (this one
    // replaces nothing and does not); a plain write that syncs, for comparison.
    state.counters["synced_write_s"] = syncing / state.iterations();
    state.counters["ratio_to_synced_write"] = rendering / syncing;
}

// In the temporary folder (on the disk here).
void BM_RenderHourToWavAgainstPlainWrite(benchmark::State &state)
{
    QTemporaryDir dir;
    renderHourToWavAgainstPlainWrite(state, dir);
}

// In memory (tmpfs), where the file system costs least and the render's own work shows most.
void BM_RenderHourToWavAgainstPlainWriteInMemory(benchmark::State &state)
{
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    QTemporaryDir dir(QStringLiteral("/dev/shm/pald-bench-XXXXXX"));
    renderHourToWavAgainstPlainWrite(state, dir);
}

void BM_RenderHourToMp3AgainstLame(benchmark::State &state)
{
    if (!LameLibrary().available()) {
        state.SkipWithError("the LAME library is not installed");
        return;
    }
    const QString lameCommand = QStandardPaths::findExecutable(QStringLiteral("lame"));
    if (lameCommand.isEmpty()) {
        state.SkipWithError("the lame command is not installed (Debian package lame)");
        return;
    }
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("hour.wav"));
    if (timedRender(state, wav) < 0)
        return;
    const QString output = dir.filePath(QStringLiteral("hour.mp3"));
    double rendering = 0.0;
    double encoding = 0.0;
    for (auto _ : state) {
        QFile::remove(output);
        const double r = timedRender(state, output);
        if (r < 0)
            return;
        QProcess lame;
        const Clock::time_point start = Clock::now();
        lame.start(lameCommand,
                   {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("32"),
                    QStringLiteral("-q"), QStringLiteral("5"), QStringLiteral("-m"),
                    QStringLiteral("j"), QStringLiteral("-p"), QStringLiteral("-c"),
                    QStringLiteral("--nores"), QStringLiteral("-t"), QStringLiteral("--resample"),
                    QStringLiteral("44.1"), wav, dir.filePath(QStringLiteral("lame.mp3"))});
        if (!lame.waitForFinished(-1) || lame.exitCode() != 0) {
            state.SkipWithError("the lame command failed");
            return;
        }
        encoding += secondsSince(start);
        rendering += r;
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(output).size()) / 1e6;
    state.counters["render_s"] = rendering / state.iterations();
    state.counters["lame_s"] = encoding / state.iterations();
    state.counters["ratio_to_lame"] = rendering / encoding;
}

} // namespace

BENCHMARK(BM_RenderHourToWavAgainstPlainWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_RenderHourToWavAgainstPlainWriteInMemory)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_RenderHourToMp3AgainstLame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The yardstick of the window's memory: a main window of the same size and a local socket
// listening, nothing else.
int minimalWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    window.show();
    QLocalServer server;
    QTemporaryDir dir;
    server.listen(dir.filePath(QStringLiteral("socket")));
    return app.exec();
}

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--minimal-window") == 0)
        return minimalWindow(argc, argv);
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
