/*
 * Builds one page and its script host on the first call and hands the same world to every later
 * caller, so state such as `calls` carries over.
 */
#include "bench/ui/PageWorld.h"

#include "tests/script/support/ScriptHost.h"

namespace bench {

test::UIWorld& getPageWorld()
{
    static test::UIWorld* const s_world = [] {
        // Never deleted, so no destructor runs at process exit.
        auto* world = new test::UIWorld;
        world->write("host.nut", "host <- { calls = 0, function echo(value) { ++calls; return value; } }");
        // `page.ask(3)` calls `echo` three times and drops the results; `page.ask(0)` makes no
        // call.
        world->load(R"html(<div style="width: 200px; height: 120px; background: rgba(40, 60, 90, 0.8)">Still</div>
            <script>
            page.echo = value => value;
            page.ask = count => { while (count--) SQ.call("host@1", "echo", 1); };
            </script>)html");
        test::runScript(R"(::host <- new("host"); ::screen <- UI.connect("Main", null);)");
        return world;
    }();
    return *s_world;
}

} // namespace bench
