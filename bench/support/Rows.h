#pragma once

// A benchmark program registers Google benchmarks as usual and states its goals as rows:
//
//     BENCHMARK(boundCall);
//     BENCHMARK(handWrittenCall);
//     const bench::Ratio kCall("bound function call", "boundCall", "handWrittenCall", 1.5);
//
// or, for work timed in turns with its baseline by one benchmark (see `timeInTurns`):
//
//     BENCHMARK(callsInTurns)->Iterations(1);
//     const bench::InTurns kCall("bound function call", "callsInTurns", 1.5);
//
// The shared `main` runs the benchmarks in interleaved rounds, prints one line for each row and fails on a miss. With
// --smoke it runs each just once and judges nothing.
//
// A benchmark is timed by the clock it is registered with, chosen so that a busy neighbour on the machine moves its
// figure as little as can be: by default the CPU time of the thread that runs it; with MeasureProcessCPUTime() that of
// all the process's threads (the software rasteriser draws on threads of its own); with UseRealTime() the wall clock;
// with UseManualTime() what the benchmark gives `SetIterationTime` (see `timeFastestRound` for work that runs partly in
// other processes, which only the wall clock sees).

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

namespace bench {

/// The time of one benchmark over that of its baseline; for each, the fastest round counts. A benchmark that calls
/// `SetItemsProcessed` is measured per item.
struct Ratio {
    Ratio(std::string title, std::string benchmark, std::string baseline, double goal);
};

/// The time of some work over that of its baseline when the two are timed in turns by `timeInTurns`; the median of
/// the rounds counts.
struct InTurns {
    InTurns(std::string title, std::string benchmark, double goal);
};

/// The highest value that a benchmark reported in `state.counters[counter]`.
struct Count {
    Count(std::string title, std::string benchmark, std::string counter, double goal);
};

/// For work that runs partly in other processes, which no CPU clock of this one sees: runs `work` in rounds of
/// `callsPerRound` for a while and gives the fastest round's time per call as the benchmark's time, so that a neighbour
/// has to slow every round to show. Register the benchmark with Iterations(1) and UseManualTime().
void timeFastestRound(benchmark::State& state, int callsPerRound, const std::function<void()>& work);

/// For an `InTurns` row: each round runs `work` and `baseline` in turns, in random order, for a while, and reports the
/// CPU time of the thread that all the work's turns took over that of the baseline's. A turn is one untimed call, so
/// that its side finds its data where a run of its own calls would leave it, and then `callsPerTurn` timed calls.
/// Turns are short, so a neighbour that slows the thread for a moment slows both sides alike. Register the benchmark
/// with Iterations(1).
void timeInTurns(benchmark::State& state, int callsPerTurn, const std::function<void()>& work,
                 const std::function<void()>& baseline);

/// One side of `timeInTurns` whose calls each need setting up first, untimed, and whose number of calls a turn is its
/// own, so that both sides of a turn can do the same amount of work.
struct Side {
    int callsPerTurn;
    std::function<void()> prepare;
    std::function<void()> call;
};
void timeInTurns(benchmark::State& state, const Side& work, const Side& baseline);

/// The CPU time of all the process's threads so far, for timing single frames.
[[nodiscard]] std::chrono::nanoseconds getProcessCpuTime();

/// For a benchmark whose single run at full size would take too long. Not known before `main`.
[[nodiscard]] bool isSmokeTest();

} // namespace bench
