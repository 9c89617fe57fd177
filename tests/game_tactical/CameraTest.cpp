/*
 * Moves the tactical camera by script on a map of 30 by 30 tiles and checks its position, level,
 * callbacks and the overlays that point at entities. Most expected numbers count from the start
 * position (1880, 1200) that the fixture asserts. Travel takes time on the virtual clock, so a
 * test gives an order, lets the camera settle and then looks. World y grows upwards and screen y
 * downwards, and each tile level lifts what stands there by 40.
 */
#include "game/settings/Records.h"
#include "tests/game_tactical/support/TacticalTest.h"

namespace test {
namespace {

using namespace kro;
using namespace std::chrono_literals;

/// The camera stands over the middle of a map that is much larger than its view.
class TacticalCamera : public TacticalTest {
protected:
    TacticalCamera() { runScript("buildMap(30, 30); assertVec(camera.getPos(), 1880, 1200)"); }

    // Passes two seconds of virtual time without drawing. The clock and the scenes are advanced by
    // the same 20 ms, one given in milliseconds and the other in seconds.
    void settle()
    {
        for (int i = 0; i < 100; ++i) {
            world.step(20ms);
            world.getSceneManager().updateScenes(0.02F);
        }
    }
};

TEST_F(TacticalCamera, IsPlacedZoomedAndFlipped)
{
    // The corner clamps to (352, 184), and tile (0, 0) counts as centred there because the camera
    // can get no closer. The tolerance is 3 units: 355 passes, 356 does not. At zoom 2 a pixel
    // spans two units, so the top left is 1000 - 2 * 512 = -24 and 700 + 2 * 384 = 1468. Each
    // assignment of true to IsFlipped mirrors the position, so the second brings back (1000, 700).
    // Levels stay within 0 to 3, even when a huge climb is added.
    runScript(R"(
        camera.setPos(createVec(1000.5, 700.4))
        assertVec(camera.getPos(), 1001, 700)
        camera.setPos(-9000, -9000)
        assertVec(camera.getPos(), 352, 184)
        assert(camera.isCenteredOnTile(tile(0, 0)) && camera.isCenteredOnPos(createVec(355, 184)))
        assert(!camera.isCenteredOnPos(createVec(356, 184)))

        camera.setPos(1000, 700)
        camera.Zoom = 2
        assertVec(camera.screenToWorld(0, 0), -24, 1468)
        assertVec(camera.screenToWorld(camera.worldToScreen(createVec(1100, 600))), 1100, 600)
        camera.Zoom = 100
        assert(camera.Zoom > 3 && camera.Zoom < 4)

        camera.IsFlipped = true
        assertVec(camera.getPos(), 2640, 1740)
        camera.IsFlipped = true
        assert(camera.IsFlipped)
        assertVec(camera.getPos(), 1000, 700)

        camera.climbBy(-2)
        assertEqual(camera.Level, 1)
        camera.climbBy(0x7fffffff)
        assertEqual(camera.Level, 3)
        camera.Level = -5
        assertEqual(camera.Level, 0)
    )");
}

TEST_F(TacticalCamera, AShiftByAVectorTakesTheDestinationAlong)
{
    // No time passes between the calls in one snippet. A vector shifts both camera and
    // destination, so the journey ends at (1010, 720). Two plain numbers drop the journey: the
    // camera only shifts by them, to (1020, 740), and never heads for (2000, 900).
    runScript("camera.moveToPos(1000, 700); camera.move(createVec(10, 20))");
    settle();
    runScript("assertVec(camera.getPos(), 1010, 720); camera.moveToPos(createVec(2000, 900)); camera.move(10, 20)");
    settle();
    runScript("assertVec(camera.getPos(), 1020, 740); camera.moveToPos(2000, 900); camera.cancelMovement()");
    settle();
    runScript("assertVec(camera.getPos(), 1020, 740)");
}

TEST_F(TacticalCamera, ChoosesTheLevelThatShowsATile)
{
    // Without depth of field the answer is the higher of camera level and tile level, even where
    // that is 9 and the camera itself could not climb there.
    runScript(R"(
        function bestLevel(cameraLevel, tileLevel) {
            camera.Level = cameraLevel
            tile(10, 5).Level = tileLevel
            return camera.getBestLevelForTile(tile(10, 5))
        }
        assert(bestLevel(0, 2) == 2 && bestLevel(3, 0) == 3 && bestLevel(2, 1) == 2 && bestLevel(3, 9) == 9)
    )");
    map->getTerrainLayer().setFlag(scene::layer::HexLayerFlag::DepthOfField);
    // With depth of field a high camera comes down, here from 3 to 1. Once an actor stands on the
    // visible tile and the tile in front rises by two levels, it has to go down to 0.
    runScript(R"(
        assertEqual(bestLevel(3, 0), 1)
        spawnActor(10, 5)
        tile(10, 4).Level = 2
        Tactical.fillVisibility(1, true)
        assertEqual(bestLevel(3, 0), 0)
    )");
}

TEST_F(TacticalCamera, GoesToTilesAndEntities)
{
    // A table that is no entity makes these four methods return false instead of raising an error.
    // The unit stands 60 beside its tile's middle, which tells going to its tile from going to its
    // exact position. The level changes at once, the position only with time.
    runScript(R"(
        tile(10, 5).Level = 2
        unit <- spawnActor(10, 5)
        unit.setPos(createVec(60, 0))
        camera.Level = 0
        foreach (method in ["moveTo", "jumpTo", "moveToExactly", "isCenteredOn"])
            assert(!camera[method]({}))

        camera.moveTo(unit)
        assert(camera.Level == 2 && camera.isMovingToTile(tile(10, 5)) && !camera.isCenteredOn(unit))
    )");
    settle();
    runScript(R"(
        assert(camera.isCenteredOnTile(tile(10, 5)) && camera.isCenteredOn(unit) && camera.isMovingToTile(tile(10, 5)))
        camera.moveToExactly(unit)
    )");
    settle();
    // The exact position is 80 + 1200 + 60 = 1340 and 40 + 400 + 400 + 80 = 920, the last 80 for
    // the two levels. jumpTo needs no settling: level and place are right in the same snippet.
    runScript(R"(
        assertVec(camera.getPos(), 1340, 920)
        camera.moveToTile(tile(0, 0))
        assert(!camera.isMovingToTile(tile(0, 0)))
        camera.Level = 0
        camera.jumpTo(unit)
        assert(camera.Level == 2 && camera.isCenteredOnTile(tile(10, 5)))
    )");
}

TEST_F(TacticalCamera, QuakesAlongTheBlow)
{
    // A blow from an entity to itself has no direction, so nothing shakes.
    runScript("a <- spawnActor(10, 5); b <- spawnActor(10, 9); camera.quake(a, a, 20, 0.1, 0.2)");
    world.frame(50ms);
    runScript("assertVec(camera.getPos(), 1880, 1200); camera.quake(a, b, 20, 0.1, 0.2)");
    world.frame(50ms);
    // After 50 of the 100 ms outward the camera has gone half of the 20 units, upwards since `b`
    // stands four rows above `a`. The 300 ms that follow outlast the whole quake of 0.3 seconds.
    runScript("assertVec(camera.getPos(), 1880, 1210)");
    world.frame(300ms);
    runScript(R"(assertVec(camera.getPos(), 1880, 1200); assertError(@() camera.quake(a, {}, 1, 1, 1), ""))");
}

TEST_F(TacticalCamera, KeepsAWiderMarginAtTheTopAndBottom)
{
    // Offsets from the camera's middle. Sideways the limit is 322. Upwards and downwards it is 134
    // in the middle of the view but more beside it: at 150 below, 80 to the left is still outside
    // while 80 to the right is inside.
    runScript(R"(
        foreach (way in [[0, 0, true], [322, 0, true], [323, 0, false], [-322, 190, true], [0, 134, true],
                         [0, 135, false], [0, -135, false], [-80, -150, false], [80, -150, true], [100, 150, true]])
            assertEqual(camera.isInsideScreen(createVec(1880 + way[0], 1200 + way[1])), way[2])
    )");
}

TEST_F(TacticalCamera, CallbacksMayChangeTheListsTheyAreIn)
{
    // `once` alters the list during the walk over it and calls update() again from within. The
    // removed `dropped` is then skipped, the added `late` waits for the next start, and the
    // callback that throws stops none of the others. Removing a start callback keeps the stop
    // callback registered with it, hence two stops; both go with the one call that names `stop`.
    runScript(R"(
        function note(name) { return function() { ::events.append(name); ::assertEqual(this, ::camera) } }
        late <- note("late")
        dropped <- note("dropped")
        stop <- note("stop")
        function once() {
            ::events.append("once")
            ::camera.unregisterCallbacks(::once, null)
            ::camera.unregisterCallbacks(::dropped, null)
            ::camera.registerCallbacks(::late, null)
            ::camera.update()
        }
        camera.registerCallbacks(once, stop)
        camera.registerCallbacks(dropped, stop)
        camera.registerCallbacks(function() { throw "trouble" }, null)
        camera.registerCallbacks(note("start"), null)

        function after(dx) {
            camera.move(dx, 0)
            camera.update()
            return takeEvents()
        }
        assertEqual(after(0), "")
        assertEqual(after(5), "once start")
        assertEqual(after(5), "")
        assertEqual(after(0), "stop stop")
        camera.unregisterCallbacks(null, stop)
        assertEqual(after(5), "start late")
        assertEqual(after(0), "")

        watched <- late.weakref()
        late = null
    )");
    EXPECT_THAT(log.takeProblems(), testing::Contains(testing::HasSubstr("trouble")));

    // The script has let go of `late`, so only the camera's list keeps the function alive. It must
    // be released with the map.
    EXPECT_FALSE(runScript("return watched").isNull());
    map.reset();
    EXPECT_TRUE(runScript("return watched").isNull());
}

TEST_F(TacticalCamera, OverlaysPointOutWhatTheViewDoesNotShow)
{
    // An entity in plain view needs no overlay. Out of view, the overlay sits 10 pixels inside the
    // window's edge, in the entity's direction: 1024 to the left and 200 down meets the edge at
    // 384 + 200 * 512 / 1024 = 484. Terrain that covers the unit brings the overlay up within the
    // view. At level 3 and zoom 2 the unit appears 120 / 2 = 60 pixels higher, at 324.
    runScript(R"(
        unit <- spawnActor(15, 7)
        camera.addEntityOverlay({entity = unit, image = "red"})
        function describe() {
            local overlay = camera.queryEntityOverlays()[0]
            assertEqual(overlay.id, unit.getID())
            return (overlay.visible ? "shown" : "unseen") + (overlay.isOffscreen ? " beyond " : " within ") +
                   overlay.x + "," + overlay.y + "+" + overlay.yOffset
        }
        assertEqual(describe(), "unseen beyond 0,0+0")
        Tactical.fillVisibility(1, true)
        assertEqual(describe(), "unseen within 0,0+0")

        foreach (view in [[0, -700, "512,10"], [0, 700, "512,758"], [1024, 200, "10,484"], [-1024, 0, "1014,384"]]) {
            camera.setPos(1880 + view[0], 1200 + view[1])
            assertEqual(describe(), "shown beyond " + view[2] + "+0")
        }

        camera.setPos(1880, 1200)
        tile(15, 6).Level = 2
        assertEqual(describe(), "shown within 512,384+0")
        camera.Level = 1
        assertEqual(describe(), "unseen within 0,0+0")
        tile(15, 7).Level = 3
        camera.Zoom = 2
        assertEqual(describe(), "shown within 512,324+40")
    )");

    // Draws the overlays alone on a clear picture, so alpha can be read as well as colour.
    const auto drawAfter = [&](std::chrono::milliseconds duration) {
        world.step(duration);
        return pixelAt(world.capture([&] { map->getCameraBridge().drawEntityOverlays(world.getContext()); }), 0, 20);
    };
    // Showing takes 200 ms, so 100 ms give half of colour and alpha. Another 101 ms bring it past
    // the end.
    EXPECT_THAT(drawAfter(100ms), isColor({127, 0, 0, 127}));
    EXPECT_THAT(drawAfter(101ms), isColor(kRed));
    // Without visibility the overlay is no longer wanted, and it fades away at the same pace
    // instead of vanishing.
    runScript("Tactical.clearVisibility(); camera.updateEntityOverlays()");
    EXPECT_THAT(drawAfter(100ms), isColor({127, 0, 0, 127}));

    // The setting works at once, without a fade. While it is off, even a unit far outside the view
    // is reported as within and unseen.
    game::settings::gameplay.showOrientationOverlays = false;
    EXPECT_THAT(drawAfter(0ms), isColor(kClear));
    runScript(R"(
        Tactical.fillVisibility(1, true)
        camera.Level = 3
        camera.setPos(0, 0)
        assertEqual(describe(), "unseen within 0,0+0")
    )");
}

TEST_F(TacticalCamera, AnOverlayIsAddedOnceAndGoesWithItsEntity)
{
    // The first five descriptions are all refused, but only the unknown brush is logged; the
    // others pass in silence. Adding `units[0]` twice keeps one overlay and logs the second
    // attempt. Of four, one is removed and one dies with its entity, which leaves two.
    runScript(R"(
        local count = @() camera.queryEntityOverlays().len()
        local units = [spawnActor(1, 1), spawnActor(2, 1), spawnActor(3, 1), spawnActor(4, 1)]
        foreach (description in [{}, {entity = {}, image = "red"}, {entity = units[0], image = 5},
                                 {entity = units[0], image = ""}, {entity = units[0], image = "nothing"}])
            camera.addEntityOverlay(description)
        assertEqual(count(), 0)

        foreach (unit in [units[0], units[0], units[1], units[2], units[3]])
            camera.addEntityOverlay({entity = unit, image = "red"})
        assertEqual(count(), 4)
        camera.removeEntityOverlay(units[0])
        camera.removeEntityOverlay({})
        units[1].die()
        assertEqual(count(), 2)
        camera.removeEntityOverlays()
        assertEqual(count(), 0)

        camera.addEntityOverlay({entity = units[0], image = "red"})
        Tactical.clearScene()
        assertEqual(count(), 0)
    )");
    EXPECT_THAT(log.takeProblems(),
                testing::ElementsAre(R"(Failed to load entity overlay brush. Error: Brush "nothing" not found.)",
                                     testing::ContainsRegex(R"(Overlay for entity \(id: [0-9]+\) already added\.)")));
}

} // namespace
} // namespace test
