/*
 * Runs Squirrel scripts from a temporary data folder through the script manager and checks what
 * scripts, bridges and the log report. A test writes its `.nut` files first, then runs a driver
 * source through `runScript`, whose failed assertions are script errors that fail the test.
 * `Recorder` and `bridgeTo` reach the same scripts from the C++ side. Tests that provoke log
 * entries take them from the log by text, and taking removes them, so a later count sees what is
 * left.
 */
#include "tests/script/support/ScriptHost.h"

#include <gmock/gmock.h>

namespace {

using namespace kro;
using namespace kro::script;
using test::runScript;
using testing::ElementsAre;

// Keeps the callbacks in order as "event name", with "-" for a bridge whose class table has no
// `InstanceName`. It is registered by reference, so it has to be declared before the bridge and
// outlive it.
struct Recorder : IScriptBridgeListener {
    void onScriptLoaded(ScriptBridge& bridge) override { record("loaded", bridge); }
    void onScriptFailed(ScriptBridge& bridge) override { record("failed", bridge); }
    void onScriptUnloaded(ScriptBridge& bridge) override { record("unloaded", bridge); }

    // The name is read during the callback. "unloaded orc@1" therefore also proves that the class
    // table can still be read while the unload is announced.
    void record(const std::string& event, const ScriptBridge& bridge)
    {
        events.push_back(event + ' ' + bridge.getClassTable().get("InstanceName").valueOr<std::string>("-"));
    }

    std::vector<std::string> events;
};

class Scripts : public test::ScriptTest {
protected:
    tools::TIntrusiveSmartPointer<ScriptBridge> bridgeTo(std::string_view name)
    {
        auto bridge = scripts->createBridge();
        bridge->setScript(name);
        return bridge;
    }

    /// Leaves an instance in the root table while its script is unloaded, and loads another version.
    void refresh(std::string_view before, std::string_view after)
    {
        files.write("orc.nut", before);
        // The temporary bridge lives until the end of this statement, so the root table already
        // holds the instance when the bridge goes. The slot then keeps the instance alive without
        // its script.
        rootTable().set("orc", bridgeTo("orc")->getClassTable());
        files.write("orc.nut", after);
        // The include has to come after the second write, since it is what loads the new text and
        // brings the living instance up to date.
        runScript(R"(include("orc"))");
    }

    // Three levels: actor, orc, OrcWarrior. Only actor and OrcWarrior define `create`, so
    // `orc.create()` resolves to the actor's and sets Hitpoints to 20 before Rage becomes 1.
    // Parents are named both with and without ".nut", and the last class name differs from its
    // file name.
    void writeHierarchy()
    {
        files.write("ai/actor.nut", R"(actor <- {
            m = {Hitpoints = 10, Items = [[1]]}
            function create() { m.Hitpoints = 20 }
            function describe() { return "actor " + getKind() }
            function getKind() { return "unknown" }
        })");
        files.write("ai/orc.nut", R"(orc <- inherit("ai/actor", {function getKind() { return "orc" }}))");
        files.write("ai/orc_warrior.nut", R"(OrcWarrior <- inherit("ai/orc.nut", {
            m = {Rage = 0}
            function create() { orc.create(); m.Rage = 1 }
            function describe() { return "angry " + actor.describe() }
        }))");
    }
};

TEST_F(Scripts, InstancesAreLinkedDeepCopies)
{
    writeHierarchy();
    // `describe` climbs to the actor, whose `getKind` call must come back down to the orc's
    // override: "angry actor orc". 21 is 20 Hitpoints plus 1 Rage. After the write to `first`, the
    // other two instances must still hold 1 each, giving 2; a nested array shared with `second`
    // would give 3. `base` is a Squirrel keyword, hence the index by string.
    runScript(R"(
        local first = new("ai/orc_warrior"), second = new("ai/orc_warrior")
        assertEqual(first.InstanceName + " " + second.InstanceName, "OrcWarrior@1 OrcWarrior@2")
        assertEqual(first.describe(), "angry actor orc")
        assertEqual(first.m.Hitpoints + first.m.Rage, 21)
        assertEqual(first.self(), first)
        assertEqual(first["base"](), first.orc.actor)
        assert(first.orc.actor.rawin("InstanceName"))

        first.m.Items[0][0] = 2
        assertEqual(second.m.Items[0][0] + new("ai/actor").m.Items[0][0], 2)

        foreach (name in ["orcwarrior", "ORC", "actor"]) assert(isKindOf(first, name))
        assert(!isKindOf(new("ai/orc"), "OrcWarrior") && !isKindOf(first, "") && !isKindOf(5, "orc"))
    )");
}

TEST_F(Scripts, RegistryFollowsTheLifeOfInstances)
{
    files.write("orc.nut", "orc <- {}");
    // `self` and `base_` must not keep the instance alive, so both return null once `orc` is
    // dropped and collected. The clone in `::twin` carries the same `InstanceName` but must not
    // pass for the instance.
    runScript(R"(
        local orc = new("orc"), self = orc.self, base_ = orc["base"]
        ::twin <- clone orc
        UI.addReloadListener("screen", "orc@1")
        assertEqual(Class.getInstance("orc@1") == orc, true)
        Class.listInstances("orc")
        orc = null
        collectgarbage()

        assert(self() == null && base_() == null)
        assertEqual(Class.getInstance("orc@1"), null)
        assertEqual(Class.getInstance("orc"), null)
        Class.listInstances("orc")
        Class.list()
        ::twin = null
    )");
    // Each line is expected exactly once, so the lookup and listing made while the instance lived
    // must not have logged a "not found", and the later listing must not show orc@1 again.
    for (const char* line :
         {" + \"orc@1\"", "Script instance \"orc@1\" not found.", " + \"orc\"",
          "No Script class for instance: \"orc\" found.", "No Script instance(s) for class: \"orc\" found.",
          "Script UI reload listener \"screen\" for instance \"orc@1\" released."})
        EXPECT_EQ(log.take(line), 1u) << line;
}

TEST_F(Scripts, NamesStayUniqueWhenAScriptIsLoadedAgain)
{
    // orc@1 survives in the root table across the reload, so numbering has to go on: a counter
    // that began again would hand out orc@1 twice.
    refresh("orc <- {}", "orc <- {}");
    runScript(R"(
        assertEqual(new("orc").InstanceName, "orc@2")
        assertEqual(Class.getInstance("orc@1"), orc)
    )");
}

TEST_F(Scripts, WalksEndOnTablesThatContainThemselves)
{
    // Each part defeats a naive walk. `doubling` has 60 levels with two references each, about
    // 2^60 paths unless visited arrays are remembered; `chain` is 2000 tables deep; every `Web`
    // entry leads back to `Web` and to the instance. `A` and `B` start as one array but must end
    // as two.
    const char* source = R"(
        local shared = [0], doubling = [], chain = {}
        for (local i = 0; i < 60; ++i) doubling = [doubling, doubling]
        for (local i = 0; i < 2000; ++i) chain = {next = chain}
        orc <- {SuperName = "me", m = {A = shared, B = shared, Web = []}, chain = chain}
        orc.me <- orc
        for (local i = 0; i < 30; ++i) orc.m.Web.append({all = orc.m.Web, owner = orc})
    )";
    // The new version also brings an array that contains itself, so the merge has to cope with a
    // cycle that the living instance does not have yet.
    refresh(source, std::string(source) + "orc.added <- [doubling]; orc.added.append(orc.added)");
    runScript(R"(
        assert(orc.me == orc && orc.m.Web[29].owner == orc && orc.m.Web[0].all == orc.m.Web)
        assert(orc.added[1] == orc.added)
        assert(orc.m.A != orc.m.B)
        assert(isKindOf(orc, "orc") && !isKindOf(orc, "goblin"))
    )");
}

TEST_F(Scripts, LivingInstancesAreRefreshedInPlace)
{
    // Old values win where the kinds match: Hitpoints stays 5, and List [1] merged with [7, 8]
    // becomes [1, 8]. Shape changes from a number to a table, so the new one is taken. `stale`
    // disappears, and the native function is not carried into the instance.
    refresh(R"(orc <- {
        m = {Hitpoints = 1, Kept = "own", Shape = 1, List = [1]}
        function create() { m.Hitpoints = 5 }
        function version() { return 1 }
        function stale() {}
        function onSerialize(snapshot) { snapshot.note <- version() }
    })",
            R"(orc <- {
        m = {Hitpoints = 2, Shape = {read = @() m.Hitpoints, nothing = null}, List = [7, 8], Added = true}
        native = ::Math.abs
        function version() { return 2 }
        function onDeserialize(snapshot) { m.Seen <- snapshot.note + "," + snapshot.m.Shape + "," + version() }
    })");
    // "1,1,2" is the note written by the old `version`, the old Shape from the snapshot, and the
    // new `version`. So `onSerialize` runs with the old functions and `onDeserialize` with the new
    // ones.
    runScript(R"(
        assertEqual(orc.m.Seen, "1,1,2")
        assert(orc.m.Hitpoints == 5 && orc.m.Kept == "own" && orc.m.Added)
        assert(orc.m.List[0] == 1 && orc.m.List[1] == 8)
        assert(orc.m.Shape.read() == 5 && "nothing" in orc.m.Shape)
        assert(!("stale" in orc) && !("native" in orc) && orc.self() == orc)
    )");
    EXPECT_EQ(log.take("Script instance \"orc@1\" reloaded."), 1u);
}

TEST_F(Scripts, BridgesTellTheirListeners)
{
    writeHierarchy();
    files.write("plain.nut", "local x = 1");
    files.write("broken.nut", "\n  }");
    Recorder recorder;
    auto bridge = scripts->createBridge();
    bridge->addListener(recorder);

    bridge->setScript("ai/orc");
    // The instance table is that of the topmost ancestor, here the actor.
    EXPECT_EQ(bridge->getClassTable().get("actor"), bridge->getInstanceTable());
    // Setting another script unloads the current one first, even when the new one cannot be found.
    bridge->setScript("missing");
    EXPECT_FALSE(bridge->hasScript() || bridge->getClassTable());
    EXPECT_EQ(log.take("Script file \"ai/orc.nut\" unloaded successfully."), 1u);
    bridge->setScript("broken");
    // A file that exists but does not compile still counts as the bridge's script, so the next
    // `setScript` reports an unload for it. A missing file leaves nothing to unload.
    EXPECT_TRUE(bridge->hasScript() && !bridge->hasInstance());
    bridge->setScript("plain");
    EXPECT_TRUE(bridge->getClassTable());
    // Releasing the bridge produces the last "unloaded -", so it must happen before the events are
    // compared.
    bridge.reset();

    EXPECT_THAT(recorder.events, ElementsAre("loaded orc@1", "unloaded orc@1", "failed -", "failed -", "unloaded -",
                                             "loaded -", "unloaded -"));
    EXPECT_THAT(
        log.takeProblems(),
        ElementsAre("Failed to load script file \"missing.(nut/cnut)\". Reason: File not found.",
                    "Failed to load script file \"broken.nut\". Reason: \"expression expected\" line:2 column:4."));
}

TEST_F(Scripts, FailedScriptsAreNotTriedAgain)
{
    files.write("bad.nut", "::runs++\nthrow \"no\"");
    files.write("loop.nut", R"(::runs++; include("loop"))");
    // `runs` counts executions: one for bad, whichever way it is named, and one for loop, whose
    // include of itself must not start it again. Inheriting from the failed script still yields a
    // table, with an empty `SuperName`.
    runScript(R"(
        ::runs <- 0
        include("bad"); include("bad.nut"); include("loop")
        assertEqual(new("bad"), null)
        assertEqual(runs, 2)
        assertEqual(inherit("bad", {}).SuperName, "")
        assertEqual(inherit("bad", null), null)
        assertEqual(inherit(5, {}), null)
        assertEqual(new(5), null)
    )");
    // The number 5 is taken as the name "5". This line is expected twice, since a missing file is
    // looked for on each request, whereas bad.nut logs its failure once.
    const char* notFound = "Failed to load script file \"5.(nut/cnut)\". Reason: File not found.";
    EXPECT_THAT(log.takeProblems(),
                ElementsAre("Error while executing script file \"bad.nut\". Reason: \"no\" - Line: 2.",
                            "Failed to execute script file \"bad.nut\". Reason: \"no\".",
                            "Failed to inherit from \"bad\". Reason: Second parameter is not a table.", notFound,
                            "Failed to inherit from \"5\". Reason: Script not found.", notFound,
                            "Failed to create new instance from \"5\". Reason: Script not found."));
}

TEST_F(Scripts, BridgesMadeDuringALoadDisturbNothing)
{
    writeHierarchy();
    // The bridge is a temporary, so its script is loaded and released again while the outer load
    // is still running.
    bind(rootTable()).function("useBridge", [](std::string_view name) {
        ScriptManager::instance().createBridge()->setScript(name);
    });
    files.write("all.nut", R"(include("boss"))");
    // The check for boss@1 ends the recursion: the bridge's own boss instance gets another number
    // and makes no further bridge.
    files.write("boss.nut", R"(
        ::useBridge("ai/orc")
        ::useBridge("boss")
        boss <- inherit("ai/actor", {function create() { if (InstanceName == "boss@1") ::useBridge("boss") }})
    )");
    runScript(R"(include("all"); new("boss"); Class.listDependencies())");

    EXPECT_EQ(log.take("Script file \"boss\" depends on \"ai/actor\"."), 1u);
    EXPECT_EQ(log.take("Script file \"ai/orc\" depends on \"ai/actor\"."), 1u);
    // The two expected lines are already taken, so nothing may remain: neither the include in
    // all.nut nor the bridges used during the load count as dependencies.
    EXPECT_EQ(log.take("depends on"), 0u);
}

TEST_F(Scripts, CyclesAreCollectedEveryFourSeconds)
{
    using namespace std::chrono_literals;
    // The pause is measured from the last collection: one at 1 ms, none at 4000 ms because only
    // 3999 have passed, one at 4002 ms. Every round leaves a fresh cycle, which reference counting
    // alone cannot free.
    for (const auto& [wait, collections] : {std::pair{1ms, 1u}, {3999ms, 0u}, {2ms, 1u}}) {
        runScript("local table = {}; table.me <- table");
        clock.step(wait);
        scripts->update();
        EXPECT_EQ(log.take("object(s) and deleted them."), collections);
    }
}

TEST_F(Scripts, ABridgeMayOutliveTheManager)
{
    writeHierarchy();
    const auto bridge = bridgeTo("ai/orc_warrior");
    // Closes the manager while the bridge still refers to a loaded script; the bridge must then
    // answer with an empty table.
    scripts.reset();
    EXPECT_FALSE(bridge->getClassTable());
}

} // namespace
