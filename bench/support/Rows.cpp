#include "bench/support/Rows.h"

#include "tests/support/Environment.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <string_view>
#include <vector>

namespace bench {
namespace {

bool s_isSmokeTest = false;

/// How long `timeFastestRound` goes on in each of the interleaved repetitions, at the least.
constexpr std::chrono::milliseconds kWallRoundsTime{50};
/// The fewest rounds that `timeFastestRound` times in each repetition, however long they take. Beside a busy neighbour
/// a page's loop of 100 calls takes 10 to 60 ms, so 50 ms alone held one to four loops, and which side's fastest came
/// from a lucky loop decided the row.
constexpr int kFewestWallRounds = 30;
/// How much of the thread's CPU time a round of `timeInTurns` takes, both sides together. Beside a busy neighbour a
/// round's figure still wanders from one round to the next, and the rounds of one run hardly follow each other, so a
/// longer round averages more of that out: at a third of this, the middle of nine rounds of the sprites moved by a
/// tenth from run to run. It also gives each side's timed calls longer than a round of its own.
constexpr std::chrono::milliseconds kTurnsRoundTime{1200};
constexpr const char* kTurnsCounter = "ratio";

/// Keeps the best time and the worst counters of every benchmark.
class Results final : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                record(run);
        }
    }

    // Both give NaN for what was not measured.
    [[nodiscard]] double getSeconds(const std::string& name) const { return find(m_seconds, name); }
    [[nodiscard]] double getCounter(const std::string& name, const std::string& counter) const
    {
        return find(m_counters, name + ':' + counter);
    }
    /// Of the values that the benchmark's rounds reported; the upper one of the middle two.
    [[nodiscard]] double getMedianCounter(const std::string& name, const std::string& counter) const
    {
        const auto found = m_rounds.find(name + ':' + counter);
        if (found == m_rounds.end())
            return NAN;
        std::vector<double> values = found->second;
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

private:
    using Figures = std::map<std::string, double>;

    static double find(const Figures& figures, const std::string& key)
    {
        return figures.contains(key) ? figures.at(key) : NAN;
    }

    /// By the clock that the benchmark was registered with, as Google Benchmark's own rates are.
    static double getAccumulatedSeconds(const Run& run)
    {
        const std::string& clock = run.run_name.time_type;
        const bool isWallClock =
            clock.find("real_time") != std::string::npos || clock.find("manual_time") != std::string::npos;
        return isWallClock ? run.real_accumulated_time : run.cpu_accumulated_time;
    }

    void record(const Run& run)
    {
        const std::string& arguments = run.run_name.args;
        const std::string name = run.run_name.function_name + (arguments.empty() ? "" : '/' + arguments);

        const auto rate = run.counters.find("items_per_second");
        const double seconds = rate != run.counters.end()
                                   ? 1 / rate->second.value
                                   : getAccumulatedSeconds(run) / static_cast<double>(run.iterations);
        m_seconds[name] = std::fmin(getSeconds(name), seconds);
        for (const auto& [counter, figure] : run.counters) {
            m_counters[name + ':' + counter] = std::fmax(getCounter(name, counter), figure.value);
            m_rounds[name + ':' + counter].push_back(figure.value);
        }
    }

    Figures m_seconds;
    Figures m_counters;
    std::map<std::string, std::vector<double>> m_rounds;
};

struct Row {
    std::string title;
    double goal;
    bool isRatio;
    std::function<double(const Results&)> getFigure;
};

std::vector<Row>& getRows()
{
    static std::vector<Row> rows;
    return rows;
}

std::vector<std::string> getOptions()
{
    if (s_isSmokeTest)
        return {"--benchmark_min_time=0"};
    return {"--benchmark_min_time=0.05", "--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true"};
}

void runBenchmarks(char* program, Results& results)
{
    std::vector<std::string> options = getOptions();
    std::vector<char*> arguments{program};
    for (std::string& option : options)
        arguments.push_back(option.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();
}

/// Returns whether the row passes.
bool report(const Row& row, const Results& results)
{
    const double figure = row.getFigure(results);
    const bool passes = s_isSmokeTest ? !std::isnan(figure) : figure <= row.goal;
    std::printf(row.isRatio ? "%-64s %7.2fx  goal <= %gx%s\n" : "%-64s %7.0f   goal <= %g%s\n", row.title.c_str(),
                figure, row.goal, passes ? "" : "  MISSED");
    return passes;
}

} // namespace

Ratio::Ratio(std::string title, std::string benchmark, std::string baseline, double goal)
{
    getRows().push_back({std::move(title), goal, true,
                         [name = std::move(benchmark), base = std::move(baseline)](const Results& results) {
                             return results.getSeconds(name) / results.getSeconds(base);
                         }});
}

InTurns::InTurns(std::string title, std::string benchmark, double goal)
{
    getRows().push_back({std::move(title), goal, true, [name = std::move(benchmark)](const Results& results) {
                             return results.getMedianCounter(name, kTurnsCounter);
                         }});
}

Count::Count(std::string title, std::string benchmark, std::string counter, double goal)
{
    getRows().push_back({std::move(title), goal, false,
                         [name = std::move(benchmark), key = std::move(counter)](const Results& results) {
                             return results.getCounter(name, key);
                         }});
}

void timeFastestRound(benchmark::State& state, int callsPerRound, const std::function<void()>& work)
{
    using Clock = std::chrono::steady_clock;
    const int calls = s_isSmokeTest ? 1 : callsPerRound;
    for ([[maybe_unused]] const auto iteration : state) {
        Clock::duration fastest = Clock::duration::max();
        const Clock::time_point end = Clock::now() + kWallRoundsTime;
        int rounds = 0;
        do {
            const Clock::time_point start = Clock::now();
            for (int call = 0; call < calls; ++call)
                work();
            fastest = std::min(fastest, Clock::now() - start);
            ++rounds;
        } while (!s_isSmokeTest && (Clock::now() < end || rounds < kFewestWallRounds));
        state.SetIterationTime(std::chrono::duration<double>(fastest).count() / calls);
    }
}

namespace {

std::chrono::nanoseconds getThreadCpuTime()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

/// Runs one turn and gives the time of its timed calls.
std::chrono::nanoseconds takeTurn(int calls, const Side& side)
{
    if (side.prepare)
        side.prepare();
    side.call();
    // Calls may be short, so without setting up between them one reading of the clock covers them all.
    if (!side.prepare) {
        const std::chrono::nanoseconds start = getThreadCpuTime();
        for (int call = 0; call < calls; ++call)
            side.call();
        return getThreadCpuTime() - start;
    }
    std::chrono::nanoseconds time{};
    for (int call = 0; call < calls; ++call) {
        side.prepare();
        const std::chrono::nanoseconds start = getThreadCpuTime();
        side.call();
        time += getThreadCpuTime() - start;
    }
    return time;
}

} // namespace

void timeInTurns(benchmark::State& state, const Side& work, const Side& baseline)
{
    const auto calls = [](const Side& side) { return s_isSmokeTest ? 1 : side.callsPerTurn; };
    std::minstd_rand order;
    for ([[maybe_unused]] const auto round : state) {
        std::chrono::nanoseconds workTime{};
        std::chrono::nanoseconds baselineTime{};
        const std::chrono::nanoseconds end = getThreadCpuTime() + kTurnsRoundTime;
        do {
            // Which side goes first changes at random, so that neither always follows the other.
            if (order() % 2 == 0) {
                workTime += takeTurn(calls(work), work);
                baselineTime += takeTurn(calls(baseline), baseline);
            } else {
                baselineTime += takeTurn(calls(baseline), baseline);
                workTime += takeTurn(calls(work), work);
            }
        } while (!s_isSmokeTest && getThreadCpuTime() < end);
        state.counters[kTurnsCounter] = std::chrono::duration<double>(workTime) / baselineTime;
    }
}

void timeInTurns(benchmark::State& state, int callsPerTurn, const std::function<void()>& work,
                 const std::function<void()>& baseline)
{
    timeInTurns(state, {callsPerTurn, {}, work}, {callsPerTurn, {}, baseline});
}

std::chrono::nanoseconds getProcessCpuTime()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

bool isSmokeTest()
{
    return s_isSmokeTest;
}

} // namespace bench

int main(int argc, char** argv)
{
    bench::s_isSmokeTest = argc > 1 && std::string_view(argv[1]) == "--smoke";
    test::isolateProcess();

    bench::Results results;
    bench::runBenchmarks(argv[0], results);

    bool allPass = true;
    for (const bench::Row& row : bench::getRows())
        allPass &= bench::report(row, results);
    return allPass ? EXIT_SUCCESS : EXIT_FAILURE;
}
