// `pald-trainer grade` on a long session against GNU diff on the same texts, one character a
// line (how diff compares characters), both as whole processes, alternating in the same run:
// - 200 000 characters with about one error in twenty (substitutions, omissions, extras);
//   goal: ratio_to_diff at most 1.0;
// - a copy that has nothing to do with what was sent (the slowest kind), 48 000 characters.
// Reports the median wall time of each and its ratio, and the CPU time of both.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

extern char **environ;

namespace {

struct Timed
{
    double wall = -1;
    double cpu = 0;
};

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs a command with its output thrown away; its wall and CPU seconds, wall < 0 on failure.
Timed timedRun(std::vector<std::string> arguments)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    for (std::string &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Timed timed;
    const double start = now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)
            && WEXITSTATUS(status) <= 1) {
            timed.wall = now() - start;
            timed.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return timed;
}

// Groups of five of 40 characters, and a copy with about one error in twenty characters:
// as many wrong as missed as extra.
std::pair<QByteArray, QByteArray> sessionTexts(int length)
{
    std::mt19937 random(42);
    const QByteArray alphabet = "kmrsuaptlowi.njef0yv,g5/q9zh38b?427c1d6x";
    auto any = [&] {
        return alphabet.at(static_cast<int>(random() % 40));
    };
    QByteArray sent;
    for (int i = 0; i < length; ++i)
        sent.append(i % 6 == 5 ? ' ' : any());
    QByteArray copy;
    for (const char c : sent) {
        const unsigned roll = c == ' ' ? 99 : random() % 60;
        if (roll == 0)
            continue;
        copy.append(roll == 1 ? any() : c);
        if (roll == 2)
            copy.append(any());
    }
    return {sent, copy};
}

QByteArray oneCharacterALine(const QByteArray &text)
{
    QByteArray lines;
    for (const char c : text) {
        if (c != ' ') {
            lines.append(c);
            lines.append('\n');
        }
    }
    return lines;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void gradeAgainst(benchmark::State &state, const QByteArray &sent, const QByteArray &copy)
{
    QTemporaryDir folder;
    const QString sentPath = folder.filePath("sent.txt");
    const QString copyPath = folder.filePath("copy.txt");
    const QString sentLines = folder.filePath("sent.lines");
    const QString copyLines = folder.filePath("copy.lines");
    if (!writeFile(sentPath, sent) || !writeFile(copyPath, copy)
        || !writeFile(sentLines, oneCharacterALine(sent))
        || !writeFile(copyLines, oneCharacterALine(copy))) {
        state.SkipWithError("cannot write the texts");
        return;
    }
    const std::string trainer = PALD_BINARY_DIR "/pald-trainer";
    std::vector<double> gradeWall, diffWall, gradeCpu, diffCpu;
    for (auto _ : state) {
        for (int round = 0; round < 7; ++round) {
            const Timed g
                = timedRun({trainer, "grade", sentPath.toStdString(), copyPath.toStdString()});
            const Timed d = timedRun({"diff", sentLines.toStdString(), copyLines.toStdString()});
            if (g.wall < 0 || d.wall < 0) {
                state.SkipWithError("grade or diff did not run");
                return;
            }
            gradeWall.push_back(g.wall);
            diffWall.push_back(d.wall);
            gradeCpu.push_back(g.cpu);
            diffCpu.push_back(d.cpu);
        }
    }
    state.counters["grade_s"] = median(gradeWall);
    state.counters["diff_s"] = median(diffWall);
    state.counters["ratio_to_diff"] = median(gradeWall) / median(diffWall);
    state.counters["grade_cpu_s"] = median(gradeCpu);
    state.counters["diff_cpu_s"] = median(diffCpu);
}

void BM_GradeCommandAgainstDiff(benchmark::State &state)
{
    const auto [sent, copy] = sessionTexts(200000);
    gradeAgainst(state, sent, copy);
}

void BM_GradeCommandOfAnUnrelatedCopyAgainstDiff(benchmark::State &state)
{
    const QByteArray sent = sessionTexts(48000).first;
    QByteArray copy = sent;
    std::mt19937 random(7);
    std::shuffle(copy.begin(), copy.end(), random);
    gradeAgainst(state, sent, copy);
}

} // namespace

BENCHMARK(BM_GradeCommandAgainstDiff)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GradeCommandOfAnUnrelatedCopyAgainstDiff)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
