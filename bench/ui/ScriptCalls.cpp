// Synchronous calls between scripts and a page, all the way through both machines.

#include "bench/support/Rows.h"
#include "tests/script/support/ScriptHost.h"
#include "tests/ui/support/UIWorld.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCallsPerLoop = 100;

/// Lives until the process ends: the end of a web core would take the baseline's processes with it.
test::UIWorld& getWorld()
{
    static test::UIWorld* const s_world = [] {
        auto* world = new test::UIWorld;
        world->write("host.nut", "host <- { calls = 0, function echo(value) { ++calls; return value; } }");
        world->load(R"(<script>
            page.echo = value => value;
            page.ask = count => { while (count--) SQ.call("host@1", "echo", 1); };
        </script>)");
        test::runScript(R"(::host <- new("host"); ::screen <- UI.connect("Main", null);)");
        return world;
    }();
    return *s_world;
}

void scriptCallsPage(benchmark::State& state)
{
    getWorld();
    const kro::script::Function call({}, test::runScript(R"(return @() ::screen.call("echo", 1))"));
    for (auto _ : state)
        call();
}
BENCHMARK(scriptCallsPage)->UseRealTime();

void pageCallsScript(benchmark::State& state)
{
    test::UIWorld& world = getWorld();
    const kro::script::Table host(kro::script::rootTable().get("host"));
    for (auto _ : state) {
        host.set("calls", 0);
        world.findScreen()->invokeAsync("ask", kCallsPerLoop);
        while (host.get("calls").as<int>() < kCallsPerLoop)
            world.getUI().getWebCore().update();
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(pageCallsScript)->UseRealTime();

const bench::Ratio kInto("script's call into a page", "scriptCallsPage", "bareCallIntoPage", 2);
const bench::Ratio kFrom("page's call of a script", "pageCallsScript", "bareCallFromPage", 2);

} // namespace
