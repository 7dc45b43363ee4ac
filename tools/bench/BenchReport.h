#pragma once

#include <benchmark/benchmark.h>

#include <iostream>

// Runs the benchmarks with their report on stderr: stdout is the game's.
inline int runBenchmarksReportingOnStderr(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
