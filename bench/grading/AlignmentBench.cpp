#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "grading/CopyAlignment.h"
#include "grading/CopyAlignmentReference.h"
#include "grading/CopyGrade.h"
#include "grading/GradeToken.h"

// Grading a long session: the alignment as the trainer does it against the same alignment
// worked out cell by cell (the plain quadratic table), on the same texts in the same run, and
// the whole grade as `grade` and Check Copy run it. After the table of runs it prints, per
// length, how many times faster the trainer's alignment is.

namespace {

// A session's text of groups of five and a copy with about one error in twenty characters.
std::pair<QByteArray, QByteArray> sessionTexts(int length)
{
    std::mt19937 random(42);
    const QByteArray alphabet = "kmrsuaptlowi.njef0yv,g5/q9zh38b?427c1d6x";
    QByteArray sent;
    for (int i = 0; i < length; ++i)
        sent.append(i % 6 == 5 ? ' ' : alphabet.at(static_cast<int>(random() % 40)));
    QByteArray copy;
    for (const char c : sent) {
        const unsigned roll = random() % 60;
        if (roll == 0)
            continue;
        copy.append(roll == 1 ? 'x' : c);
        if (roll == 2)
            copy.append('q');
    }
    return {sent, copy};
}

void gradeSession(benchmark::State &state)
{
    const auto [sent, copy] = sessionTexts(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(gradeCopy(sent, copy).counts.scorePermille());
}

// The slowest kind of copy: one that has nothing to do with what was sent.
void gradeUnrelated(benchmark::State &state)
{
    const int length = static_cast<int>(state.range(0));
    const QByteArray sent = sessionTexts(length).first;
    QByteArray copy = sent;
    std::mt19937 random(7);
    std::shuffle(copy.begin(), copy.end(), random);
    for (auto _ : state)
        benchmark::DoNotOptimize(gradeCopy(sent, copy).counts.scorePermille());
}

template <auto align> void alignSession(benchmark::State &state)
{
    const auto [sentText, copyText] = sessionTexts(static_cast<int>(state.range(0)));
    const std::vector<GradeToken> sent = GradeTokens::fromBytes(sentText);
    const std::vector<GradeToken> copy = GradeTokens::fromBytes(copyText);
    for (auto _ : state)
        benchmark::DoNotOptimize(align(sent, copy).size());
}

void alignCellByCell(benchmark::State &state)
{
    alignSession<&alignCopyCellByCell>(state);
}

void alignFast(benchmark::State &state)
{
    alignSession<&alignCopy>(state);
}

// 600 characters: five minutes at 20 wpm; 25000: an hour at the highest speed.
BENCHMARK(gradeSession)
    ->Arg(600)
    ->Arg(5000)
    ->Arg(25000)
    ->Arg(48000)
    ->Arg(100000)
    ->Arg(150000)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(gradeUnrelated)
    ->Arg(10000)
    ->Arg(25000)
    ->Arg(48000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(alignCellByCell)->Arg(10000)->Arg(25000)->Arg(48000)->Unit(benchmark::kMillisecond);
BENCHMARK(alignFast)->Arg(10000)->Arg(25000)->Arg(48000)->MeasureProcessCPUTime()->Unit(
    benchmark::kMillisecond);

// The console table as usual, and the CPU time of every run kept to compare the two
// alignments (wall time would count the other work of a busy machine).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_seconds[run.benchmark_name()] = run.cpu_accumulated_time / run.iterations;
        }
    }

    void printRatios() const
    {
        for (const char *length : {"10000", "25000", "48000"}) {
            const auto plain = m_seconds.find(std::string("alignCellByCell/") + length);
            const auto fast = m_seconds.find(std::string("alignFast/") + length);
            if (plain == m_seconds.end() || fast == m_seconds.end() || fast->second <= 0)
                continue;
            std::printf("alignment of %s characters (CPU time): cell by cell %.3f s, fast "
                        "%.4f s, %.0f times faster\n",
                        length, plain->second, fast->second, plain->second / fast->second);
        }
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
