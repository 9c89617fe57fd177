#pragma once

// A benchmark program registers Google benchmarks as usual and states its goals as rows:
//
//     BENCHMARK(boundCall);
//     BENCHMARK(handWrittenCall);
//     const bench::Ratio kCall("bound function call", "boundCall", "handWrittenCall", 1.5);
//
// The shared `main` runs the benchmarks in short, interleaved rounds, prints one line for each row and fails on a
// miss. With --smoke it runs each just once and judges nothing.

#include <string>

namespace bench {

/// The time of one benchmark over that of its baseline; for each, the fastest round counts. A benchmark that calls
/// `SetItemsProcessed` is measured per item.
struct Ratio {
    Ratio(std::string title, std::string benchmark, std::string baseline, double goal);
};

/// The highest value that a benchmark reported in `state.counters[counter]`.
struct Count {
    Count(std::string title, std::string benchmark, std::string counter, double goal);
};

/// For a benchmark whose single run at full size would take too long. Not known before `main`.
[[nodiscard]] bool isSmokeTest();

} // namespace bench
