// Synchronous calls between scripts and a page, all the way through both machines.

#include "bench/browser/BareBrowser.h"
#include "bench/support/Rows.h"
#include "bench/ui/PageWorld.h"
#include "tests/script/support/ScriptHost.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCallsPerLoop = 100;
constexpr int kCallsPerTurn = 10;

void scriptCallsPage(benchmark::State& state)
{
    bench::getPageWorld();
    const kro::script::Function call({}, test::runScript(R"(return @() ::screen.call("echo", 1))"));
    bench::timeFastestInTurns(
        state, kCallsPerTurn, [&] { call(); }, bench::callIntoBarePage);
}
BENCHMARK(scriptCallsPage)->Iterations(1);

void pageCallsScript(benchmark::State& state)
{
    test::UIWorld& world = bench::getPageWorld();
    const kro::script::Table host(kro::script::rootTable().get("host"));
    const auto serveLoop = [&] {
        host.set("calls", 0);
        world.findScreen()->invokeAsync("ask", kCallsPerLoop);
        while (host.get("calls").as<int>() < kCallsPerLoop)
            world.getUI().getWebCore().update();
    };
    bench::timeFastestInTurns(state, 1, serveLoop, [] { bench::serveBarePageCalls(kCallsPerLoop); });
}
BENCHMARK(pageCallsScript)->Iterations(1);

const bench::InTurns kInto("script's call into a page", "scriptCallsPage", 2);
const bench::InTurns kFrom("page's call of a script", "pageCallsScript", 2);

} // namespace
