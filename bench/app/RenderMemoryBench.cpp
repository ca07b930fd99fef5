// Peak resident memory of whole pald-trainer processes, each a child of the benchmark:
// - render of random groups to WAV and to MP3 for 1, 10 and 60 minutes, and to MP3 for a
//   text that plays about 10 hours (goal: the same peak within a few MB for every length);
// - the window, idle after its first show, against a minimal Qt window of the same toolkit
//   listening on a local socket as the window does (the difference is what the trainer
//   itself holds).
// The figures are the kernel's high-water marks (VmHWM), in MB.

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QLocalServer>
#include <QStringList>
#include <QTemporaryDir>

#include "recording/LameLibrary.h"

namespace {

const QByteArray kTrainer = QByteArrayLiteral(PALD_BINARY_DIR "/pald-trainer");

// Starts program with args in a private configuration and runtime folder, offscreen.
pid_t start(const QByteArray &program, const QList<QByteArray> &args, const QString &home)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::setenv("XDG_CONFIG_HOME", QFile::encodeName(home).constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(home).constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // What the child says would only get in the way of the benchmark's table.
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    std::vector<char *> argv{const_cast<char *>(program.constData())};
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    ::execv(program.constData(), argv.data());
    ::_exit(127);
}

// The peak of a child that runs to its end, in MB; negative when it failed.
double peakOfRun(const QByteArray &program, const QList<QByteArray> &args)
{
    QTemporaryDir home;
    const pid_t pid = start(program, args, home.path());
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return -1.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The peak of a long-running child after it has settled for a while, in MB.
double peakAfter(const QByteArray &program, const QList<QByteArray> &args, int seconds)
{
    QTemporaryDir home;
    const pid_t pid = start(program, args, home.path());
    if (pid < 0)
        return -1.0;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    double peak = -1.0;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
    }
    ::kill(pid, SIGTERM);
    int ignored = 0;
    ::waitpid(pid, &ignored, 0);
    return peak;
}

void renderPeaks(benchmark::State &state, const char *suffix)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        for (const int minutes : {1, 10, 60}) {
            const QByteArray out = QFile::encodeName(dir.filePath(QStringLiteral("r."))) + suffix;
            const double peak = peakOfRun(
                kTrainer,
                {"render", "-o", out, "--minutes", QByteArray::number(minutes), "--seed", "1"});
            if (peak < 0) {
                state.SkipWithError("the render failed");
                return;
            }
            state.counters["peak_MB_" + std::to_string(minutes) + "min"] = peak;
        }
    }
}

void BM_PeakOfWavRenders(benchmark::State &state)
{
    renderPeaks(state, "wav");
}

void BM_PeakOfMp3Renders(benchmark::State &state)
{
    if (!LameLibrary().available()) {
        state.SkipWithError("the LAME library is not installed");
        return;
    }
    renderPeaks(state, "mp3");
    // About 10 hours of words at 25 wpm: 15000 words of five characters.
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("long.txt")));
    if (!text.open(QIODevice::WriteOnly))
        return;
    static const char *const kWords[]
        = {"paris", "morse", "radio", "ether", "tones", "learn", "speed", "copy", "sound", "words"};
    for (int i = 0; i < 15000; ++i)
        text.write(QByteArray(kWords[(i * 7) % 10]) + (i % 12 == 11 ? "\n" : " "));
    text.close();
    const double peak = peakOfRun(kTrainer,
                                  {"render", "-o",
                                   QFile::encodeName(dir.filePath(QStringLiteral("ten-hours.mp3"))),
                                   "--text", QFile::encodeName(text.fileName()), "--wpm", "25"});
    if (peak < 0) {
        state.SkipWithError("the 10-hour render failed");
        return;
    }
    state.counters["peak_MB_10h_text"] = peak;
}

void BM_PeakOfTheWindowAgainstAMinimalWindow(benchmark::State &state)
{
    QFile self(QStringLiteral("/proc/self/exe"));
    const QByteArray bench = QFile::encodeName(self.symLinkTarget());
    for (auto _ : state) {
        const double window = peakAfter(kTrainer, {}, 5);
        const double minimal = peakAfter(bench, {"--minimal-window"}, 5);
        if (window < 0 || minimal < 0) {
            state.SkipWithError("a window did not start");
            return;
        }
        state.counters["window_peak_MB"] = window;
        state.counters["minimal_window_peak_MB"] = minimal;
        state.counters["difference_MB"] = window - minimal;
    }
}

} // namespace

BENCHMARK(BM_PeakOfWavRenders)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PeakOfMp3Renders)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PeakOfTheWindowAgainstAMinimalWindow)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
