// Synchronous calls between scripts and a page, all the way through both machines.

#include "bench/support/Rows.h"
#include "bench/ui/PageWorld.h"
#include "tests/script/support/ScriptHost.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCallsPerLoop = 100;
constexpr int kCallsPerRound = 10;

void scriptCallsPage(benchmark::State& state)
{
    // Called for its effect alone: the `screen` that the script below uses comes with the page's
    // world.
    bench::getPageWorld();
    const kro::script::Function call({}, test::runScript(R"(return @() ::screen.call("echo", 1))"));
    bench::timeFastestRound(state, kCallsPerRound, [&] { call(); });
}
BENCHMARK(scriptCallsPage)->Iterations(1)->UseManualTime();

void pageCallsScript(benchmark::State& state)
{
    test::UIWorld& world = bench::getPageWorld();
    const kro::script::Table host(kro::script::rootTable().get("host"));
    bench::timeFastestRound(state, 1, [&] {
        // Back to 0 in each round: a count of 100 left from the round before would end the loop
        // below before the page had called.
        host.set("calls", 0);
        world.findScreen()->invokeAsync("ask", kCallsPerLoop);
        // `invokeAsync` only queues `ask`; these updates send it and serve the page's calls until
        // all 100 are counted.
        while (host.get("calls").as<int>() < kCallsPerLoop)
            world.getUI().getWebCore().update();
    });
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(pageCallsScript)->Iterations(1)->UseManualTime();

const bench::Ratio kInto("script's call into a page", "scriptCallsPage", "bareCallIntoPage", 2);
const bench::Ratio kFrom("page's call of a script", "pageCallsScript", "bareCallFromPage", 2);

} // namespace
