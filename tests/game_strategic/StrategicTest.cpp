/*
 * Drives a StrategicScene from Squirrel snippets and checks it by the scripts' own assertions, by
 * pictures, by the log and by the sound listener. The fixture builds the scene, registers one
 * entity script and leaves handles in global script slots, which later snippets of a test pick up
 * again. Callbacks go through the table `acts`, so a test can swap what an entity does without
 * writing a new script. Expected positions follow from the hex grid: tile (x, y) lies at (80 +
 * 120x, 40 + 80y + 40x).
 */
#include "game/strategic/StrategicScene.h"
#include "tests/game_tactical/support/TacticalTest.h"

#include <SFML/Audio/Listener.hpp>

namespace game::strategic {
namespace {

using namespace kro;
using test::evaluate;
using test::runScript;

/// Both maps, with a shown world of 40 by 40 tiles in front. The script "wanderer" is a red square whose callbacks
/// call the function of their name in `acts`.
class Strategic : public test::TacticalTest {
protected:
    // Members are built before this body runs, so `strategic` already exists when the scripts
    // below ask for its camera and resize it.
    Strategic()
    {
        // `act` looks its name up at each call, so `acts` may change after the entity is spawned.
        // `finished` is raised before `act` runs, so it also counts an entity whose onFinish
        // action does something drastic.
        world.addScript("wanderer", R"(
            function act(name) { if (name in ::acts) { ::acted = true; ::acts[name].call(this); } }
            function onInit() { addSprite("body").setBrush("red"); setRenderCallbackEnabled(true); act("onInit"); }
            function onRender() { act("onRender"); }
            function onFinish() { ++::finished; act("onFinish"); })");
        runScript(R"(
            ::acts <- {};
            ::acted <- false;
            ::finished <- 0;
            ::spawn <- @() Strategic.spawnEntity("scripts/wanderer", 5, 7);
            ::view <- Strategic.getCamera();
            Tactical.setVisible(false);
            Strategic.resizeScene(40, 40);
            Strategic.setVisible(true);)");
    }

    // Optional so that a test can end the scene, and start another, while the script world lives
    // on.
    std::optional<StrategicScene> strategic{std::in_place};
};

TEST_F(Strategic, StartsHiddenAndEmptyAndFitsTheCameraToEachSize)
{
    // The new scene has had neither the fixture's resize nor its setVisible, so its initial state
    // can be seen. The old `view` now belongs to a scene that is gone and must raise an error
    // until it is fetched again.
    strategic.reset();
    strategic.emplace();
    // Rows shift with the column: a tile is valid if y + x / 2, rounded down, lies in 0 to 29. For
    // x = 3, y = -1 gives 0 and y = -2 gives -1; for x = 29, y = 15 gives 29 and y = 16 gives 30.
    // The far corner clamps the camera to half the window of 1024 by 768 beyond tile (0, 0), and
    // the level stays 0 whatever is set.
    runScript(R"(
        assertError(@() view.getPos(), "");
        ::view <- Strategic.getCamera();
        assert(!Strategic.isVisible() && !Strategic.isValidTile(0, 0));
        assertVec(view.getPos(), 2800, 2000);

        Strategic.resizeScene(30, 30);
        assertVec(view.getPos(), 1880, 1200);
        foreach (place in [[3, -1, true], [3, -2, false], [29, 15, true], [29, 16, false], [-1, 0, false]])
            assertEqual(Strategic.isValidTile(place[0], place[1]), place[2]);
        view.setPos(-9999, -9999);
        assertVec(view.getPos(), 80 + 512, 40 + 384);
        view.Level = 3;
        assertEqual(view.Level, 0);

        view.setPos(1000.5, 900.5);
        Strategic.update();)");
    // The listener is SFML's global one and moves only with the camera through update(). Both
    // halves round up: 1000.5 to 1001 and 900.5 to 901.
    EXPECT_EQ(sf::Listener::getPosition(), sf::Vector3f(1001, 901, 1));
    // The left edge of what counts as inside lies between 158 and 161 pixels into the window, not
    // at its border.
    runScript(R"(
        assert(view.isInsideScreen(view.screenToWorld(161, 161)));
        assert(!view.isInsideScreen(view.screenToWorld(158, 400)));)");
}

TEST_F(Strategic, TilesKeepTheirValuesAndKnowTheirNeighbours)
{
    // Type and BlendPriority wrap to eight bits: 300 - 256 is 44, and -1 becomes 255. Properties
    // belong to a single tile, so the neighbour has no "mark". The corner tile has no neighbour in
    // direction 4, while direction 1 leads to (1, 0) at (200, 80), halfway to which is (140, 60).
    runScript(R"(
        local first = Strategic.getTile(0, 0);
        assert(!first.IsDiscovered && first.Type == 0 && first.Level == 0);
        first.Type = 300;
        first.BlendPriority = -1;
        first.Properties.set("mark", 7);
        local again = Strategic.getTileSquare(0, 0);
        assert(again.isSameTileAs(first) && again.ID == first.ID);
        assert(again.Type == 44 && again.BlendPriority == 255 && again.Properties.get("mark") == 7);
        assert(!first.getNextTile(0).Properties.has("mark") && !("Items" in first.Properties));

        assert(!first.hasNextTile(4));
        assertVec(first.getPosBetweenThisAnd(first.getNextTile(1)), 140, 60);
        assertEqual(Strategic.getTile(2, 3).getDistanceTo(4, 1), 2);
        first.setColor(1.5, 0.5, 0.0);)");
    // The channels wrap as well instead of stopping at 255: 1.5 * 255 is 382, less 256 is 126. The
    // alpha stays full.
    EXPECT_EQ(strategic->getTile({0, 0}).getDrawable().tint, (color{126, 127, 0, 255}));
}

TEST_F(Strategic, MisuseIsAScriptError)
{
    // Gathers handles that go stale in different ways: `cut` loses its tile as the map shrinks
    // from 40 to 20 columns, and `dead` and `lost` lose their entity. `here` stays inside the
    // smaller map.
    runScript(R"(
        ::here <- Strategic.getTile(1, 1);
        ::cut <- Strategic.getTile(30, 1);
        ::alive <- spawn();
        ::dead <- spawn();
        ::lost <- dead.getSprite("body");
        dead.die();
        Strategic.resizeScene(20, 20);)");
    // Beside stale handles and places off the map, these cover instances a script makes by itself,
    // and tiles or entities of one map handed to the other: `tile` and `camera` belong to the
    // tactical map, `here`, `view` and `alive` to this one.
    for (const char* misuse : {
             "Strategic.getTile(20, 0)",
             "Strategic.getTileSquare(0, -1)",
             "Strategic.resizeScene(-1, 5)",
             "Strategic.getTile(0, 0).getNextTile(4)",
             "here.hasNextTile(6)",
             "cut.Type",
             "view.moveToTile(cut)",
             "dead.getPos()",
             "lost.Alpha",
             "StrategicTile().X",
             "StrategicCameraBridge().getPos()",
             "here.getDistanceTo(tile(1, 1))",
             "tile(1, 1).getDistanceTo(here)",
             "view.moveToTile(tile(1, 1))",
             "camera.removeEntityOverlay(alive)",
         })
        EXPECT_NE(test::scriptErrorOf(misuse), "") << misuse;
    // A handle to a tile that is still on the map outlives the resize.
    EXPECT_EQ(evaluate<int>("here.X"), 1);
}

TEST_F(Strategic, AnEntityKnowsTheTileUnderItWhileThereIsOne)
{
    // Coordinates given on spawning do not place the entity: it starts at (0, 0) without a tile
    // and gets one through setPos. A position off the map takes the nearest tile, so (-500, -500)
    // gives (0, 0), but an empty map has none to give. A slide with duration 0 is over at once and
    // reports true.
    runScript(R"(
        local entity = spawn();
        assertVec(entity.getPos(), 0, 0);
        assertEqual(entity.getTile(), null);
        entity.setPos(Strategic.tileToWorld(30, 2));
        assertVec(entity.getTile().Coords, 30, 2);
        Strategic.resizeScene(20, 20);
        assertEqual(entity.getTile(), null);
        entity.setPos(createVec(-500, -500));
        assertVec(entity.getTile().Coords, 0, 0);

        Strategic.resizeScene(0, 0);
        entity.setPos(createVec(5, 5));
        assertEqual(entity.getTile(), null);
        assert(entity.moveSpriteOffset("body", createVec(0, 0), createVec(3, 4), 0, 0));
        assertVec(entity.getSpriteOffset("body"), 3, 4);)");
}

TEST_F(Strategic, AnEntityStoresNoHighlightsAndHasNoDiscoveryCallback)
{
    world.addScript("scout", R"(function onDiscovered() { throw "called"; })");
    // The throwing onDiscovered shows that setDiscovered does not call it. Restoring brings the
    // saturation back to 1 but leaves the highlight factor as set, whereas a tactical entity's
    // goes back as well.
    runScript(R"(
        local entity = Strategic.spawnEntity("scripts/scout", Strategic.getTile(3, 3).Coords);
        entity.setDiscovered(true);
        assert(entity.isDiscovered());

        local body = entity.addSprite("body");
        entity.storeSpriteColors();
        body.Saturation = 0.5;
        body.HighlightFactor = 0.5;
        entity.restoreSpriteColors();
        assert(body.Saturation == 1 && body.HighlightFactor == 0.5);)");
}

TEST_F(Strategic, SpawningByNameAloneNeedsNoHoveredTile)
{
    runScript(R"(assert(Strategic.spawnEntity("scripts/wanderer").isInitialized()))");
    EXPECT_EQ(log.take("Spawned Entity type \"scripts/wanderer\"."), 1U);
    // The middle of the window is over tile (20, 10) of the 40 by 40 map, so the same call now
    // finds a tile to report.
    world.hover(test::MapWorld::kWindowSize / 2);
    runScript(R"(Strategic.spawnEntity("scripts/wanderer"))");
    EXPECT_EQ(log.take("Spawned Entity type \"scripts/wanderer\" at (20,10)."), 1U);

    // A script that cannot be found gives null and a logged problem, not a script error.
    runScript(R"(assertEqual(Strategic.spawnEntity("scripts/missing", 0, 0), null))");
    EXPECT_FALSE(log.takeProblems().empty());
}

TEST_F(Strategic, EveryCallbackMayEndItsEntityOrTheMap)
{
    for (const char* callback : {"onInit", "onRender", "onFinish"}) {
        for (const char* action : {"die()", "Strategic.clearScene()"}) {
            SCOPED_TRACE(tools::concat(action, " in ", callback));
            // `acts` must be set before spawn(), since onInit runs during it. Three entities make
            // sure that others are still in the list when one ends itself or clears the map in the
            // middle of a walk over it.
            runScript(tools::concat("::acted = false; ::finished = 0; Strategic.resizeScene(12, 12); ::acts = {",
                                    callback, " = @() ", action, "}; spawn(); spawn(); spawn();"));
            world.frame();
            // The closing clearScene finishes whatever is still alive, which is also what triggers
            // the onFinish cases. Exactly 3 means that no entity finishes twice, even when its
            // onFinish ends it again.
            runScript("Strategic.clearScene(); assert(acted); assertEqual(finished, 3)");
        }
    }
}

TEST_F(Strategic, ClosingFinishesTheEntitiesOnAWholeMap)
{
    // onFinish reads its tile and changes the tile's brush, so the tiles must still exist while
    // the entities are finished. Tile (3, 3) lies at 80 + 360 = 440 and 40 + 240 + 120 = 400.
    runScript(R"(
        spawn().setPos(Strategic.tileToWorld(3, 3));
        acts.onFinish <- function() { ::last <- getTile().Pos; getTile().setBrush("world_fen_1"); })");
    strategic.reset();
    runScript("assertEqual(finished, 1); assertVec(last, 440, 400)");
}

TEST_F(Strategic, ALargeWorldShowsRightInEveryCornerAndAfterABattle)
{
    // Lays a chequerboard of patches 3 tiles wide and 4 high, so that borders between the two
    // grounds occur all over the map. Heath has the higher blend priority.
    runScript(R"(
        Strategic.resizeScene(128, 128);
        for (local x = 0; x < 128; ++x) {
            for (local y = 0; y < 128; ++y) {
                local isHeath = (x / 3 + y / 4) % 2 == 0;
                local ground = Strategic.getTileSquare(x, y);
                ground.setBrush(isHeath ? "world_heath_1" : "world_deep_1");
                ground.BlendPriority = isHeath ? 1 : 0;
            }
        }
        ::party <- spawn();)");
    const render::Image withoutEdges = world.frame();
    runScript(R"(
        local edges = createTileTransition();
        for (local side = 0; side < 6; ++side)
            edges.setBrush(side, "world_heath_edge_" + side);
        Strategic.setTransitions("world_heath_1", edges);)");
    EXPECT_FALSE(world.frame() == withoutEdges);

    render::Image picture;
    for (const vec2i place : {vec2i(6, 6), vec2i(121, 6), vec2i(121, 121), vec2i(6, 121)}) {
        runScript(tools::concat("::goal <- Strategic.getTileSquare(", place.x, ",", place.y, ");",
                                "party.setPos(goal.Pos); view.moveToTile(goal);"));
        // Stops on arrival, or after 100 frames if the camera never gets there. `picture` keeps
        // the last frame drawn.
        for (int frame = 0; frame < 100 && !evaluate<bool>("view.isCenteredOnTile(goal)"); ++frame)
            picture = world.frame(std::chrono::milliseconds(500));
        test::saveScreenshot(picture, tools::concat("world-", place.x, '-', place.y));

        EXPECT_TRUE(evaluate<bool>("party.getTile().isSameTileAs(goal)"));
        EXPECT_THAT(test::pixelAt(picture, 0, 0), test::isColor(test::kRed));
        // Any pixel still in the clear colour is one that no tile covered.
        EXPECT_EQ(test::countPixels(picture, test::kClear), 0U) << "the ground has holes";
    }

    picture = world.frame();
    runScript("Strategic.setVisible(false); Tactical.setVisible(true); Tactical.fillVisibility(1, true)");
    const render::Image battle = world.frame();
    test::saveScreenshot(battle, "world-battle");
    EXPECT_EQ(test::countPixels(battle, test::kRed), 0U);
    runScript("Strategic.setVisible(true); Tactical.setVisible(false)");
    // Hiding the world for a battle and showing it again must give the same picture, pixel for
    // pixel.
    EXPECT_TRUE(world.frame() == picture);
}

} // namespace
} // namespace game::strategic
