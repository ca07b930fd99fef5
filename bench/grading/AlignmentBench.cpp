#include <random>

#include <benchmark/benchmark.h>

#include "grading/CopyGrade.h"
#include "grading/GradeToken.h"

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

// 600 characters: five minutes at 20 wpm; 25000: an hour at the highest speed.
BENCHMARK(gradeSession)->Arg(600)->Arg(5000)->Arg(25000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
