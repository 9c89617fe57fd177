/*
 * Ends entities, tiles and whole maps at awkward moments and checks that nothing outlives its
 * owner. Callbacks run whatever function a test puts into the script table hooks, and their names
 * collect in events, which the tests compare or count. Script handles to something that has ended
 * must throw an error containing "is gone" instead of reaching freed memory. The recurring balance
 * is one onFinish for each onInit, however the entity came to its end.
 */
#include "game/tactical/tile/TileDetails.h"
#include "game/tactical/tile/TileSprites.h"
#include "tests/game_tactical/support/TacticalTest.h"

namespace test {
namespace {

using namespace kro;
using Lifetime = TacticalTest;

TEST_F(Lifetime, AnEntityEndsWhenItDiesEvenWhileItIsHeld)
{
    runScript(R"(
        unit <- spawnActor(5, 3)
        assertEqual(takeEvents(), "onInit onAfterInit")
        assert(unit.isInitialized())
        assertEqual(Tactical.getEntityByID(unit.getID()), unit)
    )");
    // This reference keeps the object in memory, so the checks at the end can tell an ended entity
    // from a freed one.
    const game::tactical::EntityPtr held = &entityAt({5, 3});
    // During onFinish the entity still has its tile and sprites, and its nested die() must not
    // start a second ending: one event is recorded. In the second half, removing the object twice
    // likewise yields a single onFinish, since the tile is empty the second time. The new entity
    // gets a fresh id, so an old id cannot find it.
    runScript(R"(
        local id = unit.getID()
        local sprite = unit.addSprite("body")
        hooks.onFinish <- function() {
            ::assertEqual(getTile().getEntity(), this)
            ::assert(hasSprite("body"))
            die()
        }
        unit.die()
        assertEqual(takeEvents(), "onFinish")
        assert(tile(5, 3).IsEmpty)
        assertEqual(Tactical.getEntityByID(id).len(), 0)
        foreach (use in [@() unit.getID(), @() unit.die(), @() unit.clearVisibility(), @() sprite.Scale,
                         @() camera.moveTo(unit)])
            assertError(use, "is gone")

        hooks.clear()
        assert(spawnActor(5, 3).getID() != id)
        tile(5, 3).removeObject()
        tile(5, 3).removeObject()
        assertEqual(takeEvents(), "onInit onAfterInit onFinish")
    )");
    EXPECT_FALSE(held->isAlive());
    EXPECT_EQ(held->getTile(), nullptr);
}

TEST_F(Lifetime, WhatIsCutAwayTakesItsEntitiesAndDetailsAlong)
{
    // Of these only (1, 1) lies within the later 6 by 6 map; the three lost ones sit in columns 8
    // and 9 or in row 9.
    runScript(R"(
        kept <- spawnActor(1, 1)
        lost <- [spawnActor(8, 0), spawnActor(1, 9), spawnActor(9, 0)]
        lostTile <- tile(8, 0)
        lostTile.spawnDetail("red", 4, false)
        tile(1, 1).Properties.set("camp", 7)
        takeEvents()
    )");
    // The weak reference empties when the detail is destroyed, which shows that the cut tile took
    // it along.
    const tools::WeakRef detail = game::tactical::findDetail(map->getTile({8, 0}), 4);
    ASSERT_TRUE(detail);
    // As in the middle of a jump.
    map->getEffectsLayer().add(&entityAt({9, 0}));

    // The hook colours the tile of the ending entity, so a tile has to outlive its entity. Growing
    // the map again makes a new tile at (8, 0) with another ID; old handles to that place stay
    // dead, while the tile that was kept still has its property.
    runScript(R"(
        hooks.onFinish <- function() { getTile().setColor("#ff0000") }
        local oldId = lostTile.ID
        Tactical.resizeScene(6, 6)
        assertEqual(takeEvents(), "onFinish onFinish onFinish")
        Tactical.resizeScene(12, 12)
        foreach (entity in lost)
            assertError(@() entity.getTile(), "is gone")
        assertError(@() lostTile.Level, "is gone")
        assertError(@() kept.setTile(lostTile), "is gone")
        assert(tile(8, 0).IsEmpty && tile(8, 0).ID != oldId)

        local keptTile = kept.getTile()
        assertEqual(keptTile.Properties.get("camp"), 7)
        Tactical.clearScene()
        assertEqual(takeEvents(), "onFinish")
        assertError(@() kept.getTile(), "is gone")
        assertError(@() keptTile.IsEmpty, "is gone")
    )");
    EXPECT_FALSE(detail);
}

TEST_F(Lifetime, TheOtherMapsEntityIsNeverTakenForOneOfOurs)
{
    struct Stranger : tools::Trackable {
    } stranger;
    // Gives scripts an object that is backed by a C++ instance, but not by an entity. The calls
    // below must reject it by type, also where it comes second, as in quake().
    script::bind(script::publishTable("stranger"), stranger).cppInstance();
    runScript(R"(
        local unit = spawnActor(5, 3)
        foreach (use in [@() camera.moveTo(stranger), @() camera.isCenteredOn(stranger),
                         @() camera.quake(unit, stranger, 1, 1, 1),
                         @() camera.addEntityOverlay({entity = stranger, image = "red"})])
            assertError(use, "TacticalEntity")
    )");
}

// Runs each trigger with each deed, 12 times 6 combinations, on a map built anew for each.
TEST_F(Lifetime, EveryCallbackMayDestroyAnything)
{
    const std::pair<const char*, const char*> triggers[] = {
        {"onInit", "spawnActor(6, 6)"},
        {"onAfterInit", "spawnActor(6, 6)"},
        {"onFinish", "units[0].die()"},
        {"onFinish", "Tactical.clearScene()"},
        {"onFinish", "Tactical.resizeScene(5, 5)"},
        {"onRender", "Tactical.clearVisibility()"},
        {"onDiscovered", "Tactical.fillVisibility(1, true)"},
        {"onDiscovered", "units[0].updateVisibility(tile(5, 3), 6, 1)"},
        {"onDiscovered", "units[0].setDiscovered(true)"},
        {"onActorSighted", "units[0].updateVisibility(tile(5, 3), 6, 2)"},
        {"onFound", "Tactical.queryActorsInRange(tile(5, 3), 4, @(unit, _) ::fire(unit, \"onFound\", []), null)"},
        {"onFound",
         "Tactical.queryTilesInRange(tile(5, 3), 4, false, [], @(t, _) ::fire(t, \"onFound\", [t.X]), null)"},
    };
    // The first deed checks its environment because one onFound trigger fires on a tile, which
    // cannot die. The second catches errors since some units may have gone already.
    const char* deeds[] = {
        "if (typeof this == \"table\") die()",
        "foreach (unit in ::units) try { unit.die() } catch (gone) {}",
        "::Tactical.clearScene()",
        "::Tactical.resizeScene(3, 3)",
        "::Tactical.resizeScene(20, 20)",
        "::Tactical.clearScene(); ::Tactical.resizeScene(12, 12)",
    };
    for (const auto& [callback, trigger] : triggers) {
        for (const char* deed : deeds) {
            SCOPED_TRACE(tools::concat(trigger, " with ", callback, " doing ", deed));
            // The units are spawned before the hook is set, so their own creation does not set off
            // the deed, and deeds can rely on the units table.
            runScript(tools::concat(R"(
                buildMap(12, 12)
                Tactical.fillVisibility(1, true)
                units <- [spawnActor(5, 3), spawnActor(5, 4), spawnActor(6, 3), spawnActor(7, 3), spawnActor(2, 1)]
                foreach (unit in units) {
                    unit.addSprite("body").setBrush("red")
                    unit.setRenderCallbackEnabled(true)
                }
                hooks.)",
                                    callback, " <- function(...) { ", deed, " }\n", trigger));
            // Draws whatever the deed left behind.
            world.frame();
            // First proves that the callback ran at all; find() gives an index that may be 0,
            // hence the comparison with null. The hooks go before the scene is cleared, so that
            // the remaining entities end quietly and the totals can be compared.
            runScript(tools::concat(R"(
                assert(events.find(")",
                                    callback, R"(") != null)
                hooks.clear()
                Tactical.clearScene()
                local count = @(name) events.filter(@(_, event) event == name).len()
                assertEqual(count("onFinish"), count("onInit"))
                events.clear()
            )"));
            EXPECT_THAT(log.takeProblems(), testing::IsEmpty());
        }
    }
}

TEST_F(Lifetime, AnEntityThatDiesInItsInitIsStillReturned)
{
    // Dying in onInit skips onAfterInit, but the caller still gets a handle, one that reports its
    // entity as gone.
    runScript(R"(
        hooks.onInit <- function() { die() }
        local unit = spawnActor(5, 3)
        assertEqual(takeEvents(), "onInit onFinish")
        assertError(@() unit.getID(), "is gone")
    )");

    // The map disappears while the script is being created, before onInit. The error must be "is
    // gone", so a "too late" escaping from onInit would fail the check.
    world.addScript("wrecker",
                    "function create() { ::Tactical.clearScene() } function onInit() { throw \"too late\" }");
    runScript(R"(assertError(@() Tactical.spawnEntity("scripts/wrecker", 5, 3).getID(), "is gone"))");
}

TEST_F(Lifetime, SuccessorsCannotOutliveTheMap)
{
    // Each one that ends puts two more on the map, and makes the map anew where there is none.
    runScript(R"(
        hooks.onFinish <- function() {
            try {
                if (!::Tactical.isValidTile(0, 0))
                    ::Tactical.resizeScene(2, 2)
                ::spawnActor(0, 0)
                ::spawnActor(0, 1)
            } catch (refused) {}
        }
        spawnActor(5, 3)
        Tactical.clearScene()
        assert(!Tactical.isValidTile(0, 0))
        buildMap(12, 12)
        spawnActor(5, 3)
    )");
    // The hook is still set, so the entity spawned last tries to leave successors while the map
    // itself is being destroyed. One ending asks for two spawns, which would go on forever if they
    // were not refused at some point.
    map.reset();
    runScript(R"(
        local count = @(name) events.filter(@(_, event) event == name).len()
        assertEqual(count("onFinish"), count("onInit"))
        assertError(@() Tactical.resizeScene(2, 2), "is gone")
        assertError(@() camera.getPos(), "is gone")
    )");
    // Successors can meet an occupied tile; how often is left open, so the count is ignored.
    log.take("already occupied");
}

TEST_F(Lifetime, TilesOutlastABrokenTileScript)
{
    // The old tiles have to go first, as the replaced script only takes effect on tiles made
    // afterwards.
    map->clearScene();
    world.write("scripts/tools/tag_collection.nut", "tag_collection <- { function create() { ::rebuild() } }");
    // Resizing from within a tile's script must be refused, while the outer resize still completes
    // and its tiles are usable.
    runScript(R"(
        function rebuild() { ::assertError(@() ::Tactical.resizeScene(2, 2), "tile's script") }
        Tactical.resizeScene(3, 3)
        assertEqual(tile(2, 1).Items.len(), 0)
        Tactical.clearScene()
    )");

    // With the scripts deleted, new tiles have null for both collections and yet exist, and a
    // missing entity script gives null.
    std::filesystem::remove_all(world.getDataFolder() / "scripts/tools");
    std::filesystem::remove_all(world.getWritableFolder() / "data");
    runScript(R"(
        Tactical.resizeScene(1, 1)
        assert(tile(0, 0).Properties == null && tile(0, 0).Items == null)
        assertEqual(Tactical.spawnEntity("scripts/missing", 0, 0), null)
    )");
    EXPECT_FALSE(log.takeProblems().empty());
}

} // namespace
} // namespace test
