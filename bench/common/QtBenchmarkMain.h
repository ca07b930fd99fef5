#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

/// Runs the benchmarks of a program that needs a core application under the trainer's own
/// names (its settings, a render): the caller has pointed the XDG folders at its own scratch
/// folder first. Returns the program's exit status.
inline int runQtBenchmarks(int argc, char **argv)
{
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
