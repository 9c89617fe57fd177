/*
 * Checks the tactical map as scripts and the engine see it: its layers, tile coordinates, camera,
 * pointer, range queries and terrain drawing. Most tests act through script calls and then compare
 * results there or on the C++ map object. The fixture supplies a map of 12 by 12 tiles, and the
 * counts and edge coordinates used here depend on that size. Several tests change the map step by
 * step, so their later expectations build on earlier lines.
 */
#include "tests/game_tactical/support/TacticalTest.h"
#include "tests/platform/support/RealInput.h"

#include <SFML/Audio/Listener.hpp>

namespace test {
namespace {

using namespace kro;
using TacticalMap = TacticalTest;

TEST_F(TacticalMap, StartsHiddenAndEmptyWithItsThreeLayers)
{
    // Replaces the fixture's map with a new one that has not been given a size, hence the missing
    // tile (0, 0) below. One scene in the manager shows that the replaced map took its own away.
    map.emplace();
    std::vector<std::string> names;
    for (const scene::LayerEntry& entry : map->getScene().getLayers())
        names.push_back(entry.name);
    EXPECT_THAT(names, testing::ElementsAre("tiles", "overlay", "effects"));
    EXPECT_EQ(world.getSceneManager().getScenes().size(), 1U);
    runScript(R"(
        assert(!Tactical.isVisible() && !Tactical.isValidTile(0, 0))
        assertVec(Tactical.getCamera().getPos(), 2800, 2000)
        assertEqual(Tactical.getCamera().Level, 3)
        Tactical.render()
    )");
}

// In axial coordinates a column's rows start lower the further right it lies: the square row is y
// plus half of x, rounded down. So (5, 1) is square (5, 3), (3, -1) is square (3, 0), and (11, 6)
// is the last tile, in square row 11. The huge values make sure that this sum does not overflow
// into a valid row.
TEST_F(TacticalMap, AddressesTilesByAxialAndSquareCoordinates)
{
    // A column is 120 wide, a row 80 high, and a level lifts a tile by 40. Tile (2, 1) would lie
    // at y = 200 on flat ground and reaches 280 at level 2. That is where a flat (2, 2) has its
    // centre, so finding (2, 1) there proves that the search respects height. Points far outside
    // are clamped to the nearest edge tile.
    runScript(R"(
        foreach (place in [[0, 0, true], [3, -1, true], [3, -2, false], [11, 6, true], [11, 7, false], [-1, 0, false],
                           [12, 0, false], [0x7fffffff, -0x80000000, false]])
            assertEqual(Tactical.isValidTile(place[0], place[1]), place[2])
        foreach (place in [[11, 11, true], [3, -1, false], [3, 12, false], [5, -0x80000000, false]])
            assertEqual(Tactical.isValidTileSquare(place[0], place[1]), place[2])

        assertVec(Tactical.getTileSquare(5, 3).Coords, 5, 1)
        assertVec(Tactical.getTile(tile(3, -1).Coords).SquareCoords, 3, 0)

        tile(2, 1).Level = 2
        assertVec(Tactical.tileToWorld(2, 1), 320, 280)
        assertVec(Tactical.tileToWorld(tile(0, 0).Coords), 80, 40)
        assertVec(Tactical.tileToWorld(-2, -2), -160, -200)
        assertVec(Tactical.worldToTile(createVec(320, 280)), 2, 1)
        assertVec(Tactical.worldToTile(createVec(-5000, -5000)), 0, 0)
        assertVec(Tactical.screenToTile(512, 384), 6, 3)
    )");
}

TEST_F(TacticalMap, CentresAndBoundsTheCameraOnEachNewMap)
{
    scene::Camera& camera = map->getCamera();
    // The former map is smaller and flipped, and the camera is on its way across it.
    runScript("camera.IsFlipped = true; camera.Zoom = 1.5; camera.moveToPos(0, 0); Tactical.resizeScene(40, 30)");
    world.frame();
    // The centre of a 40 by 30 map is square (20, 15), which is axial (20, 5). Holding that
    // position after a frame also shows that the unfinished move was dropped.
    EXPECT_EQ(camera.getPosition(), map->tileToWorld({20, 5}));
    EXPECT_FALSE(camera.isFlipped());
    EXPECT_EQ(camera.getZoom(), 1);
    // The sum of the first and last tile centres: 80 + 4760 across and 40 + 2400 upwards.
    // Subtracting a position from it mirrors the map onto itself.
    EXPECT_EQ(camera.getFlipExtent(), vec2f(4840, 2440));
    EXPECT_EQ(camera.getBounds(), (scene::Rect{-160, 5000, -200, 2560}));

    // The listener follows the camera on update, at whole coordinates: 1000.5 becomes 1001 and
    // 700.4 becomes 700.
    runScript("camera.setPos(1000.5, 700.4); Tactical.update()");
    EXPECT_EQ(sf::Listener::getPosition(), sf::Vector3f(1001, 700, 1));
}

TEST_F(TacticalMap, RefusesNonsenseAndChangesNothing)
{
    // Some values are picked to slip through careless arithmetic: direction 256 is 0 in eight
    // bits, and 65536 times 65536 is 0 in 32 bits. The events are emptied first, so the closing
    // checks can prove that no refused call fired one, replaced a tile or moved the unit.
    runScript(R"(
        local unit = spawnActor(5, 3)
        local id = tile(5, 3).ID
        takeEvents()

        foreach (action in [@() tile(12, 0), @() tile(3, -2), @() Tactical.getTileSquare(3, -1),
                            @() Tactical.getTileSquare(5, -0x80000000), @() spawnActor(-1, 0),
                            @() tile(0, 0).getNextTile(4)])
            assertError(action, "no tile at")
        foreach (direction in [-1, 6, 7, 256]) {
            assertError(@() tile(5, 3).hasNextTile(direction), "direction")
            assertError(@() tile(5, 3).getNextTile(direction), "direction")
        }
        foreach (faction in [-1, 16, 33]) {
            foreach (method in ["addZoneOfControl", "removeZoneOfControl", "getZoneOfControlCount"])
                assertError(@() tile(5, 3)[method](faction), "faction")
        }
        foreach (size in [[-1, 4], [4, -1], [65536, 65536], [0x7fffffff, 0], [1000, 1000]])
            assertError(@() Tactical.resizeScene(size[0], size[1]), "cannot have")
        assertError(@() Tactical.spawnEntity("scripts/actor"), "pointer")

        foreach (impostor in [createVec(1, 1), camera, unit, TacticalTile()]) {
            assertError(@() unit.setTile(impostor), "")
            assertError(@() tile(5, 3).getDistanceTo(impostor), "")
        }
        assertError(@() Tactical.getTile(createVec(1, 1)), "")
        assertError(@() TacticalTile().Level, "")
        assertError(@() TacticalCameraBridge().getPos(), "")
        assertError(@() TacticalCameraBridge().registerCallbacks(null, null), "")

        assertEqual(takeEvents(), "")
        assertEqual(tile(5, 3).ID, id)
        assertEqual(tile(5, 3).getEntity(), unit)
        assertEqual(tile(5, 4).getEntity(), null)
        assertEqual(tile(5, 4).getZoneOfControlCountOtherThan([]), 0)
    )");
}

TEST_F(TacticalMap, SpawnsOnTheTileThatThePointerMovedOverLast)
{
    movePointer(512, 384);
    // Input arrives through the event queue, so the test dispatches until the hover has changed.
    ASSERT_TRUE(world.dispatchUntil([&] { return map->getHoveredTile() == map->findTile({6, 3}); }));
    // The button event carries position (0, 0), yet the spawn must still use the tile of the last
    // movement.
    world.getInput().pushPointerEvent({input::Pointer::Button::Left, input::Pointer::State::Down, 0, 0});
    world.getInput().dispatch();
    runScript(R"(assertVec(Tactical.spawnEntity("scripts/actor").getTile().Coords, 6, 3))");
    EXPECT_EQ(log.take(R"(Spawned Entity type "scripts/actor" at (6,3).)"), 1U);

    world.hover({-5000, 5000});
    EXPECT_EQ(map->getHoveredTile(), map->findTile({0, 0}));
    // Resizing replaces the tiles, so a hover kept from before would point at one that is gone.
    map->resizeScene(12, 12);
    EXPECT_EQ(map->getHoveredTile(), nullptr);

    world.hover({512, 384});
    map->clearScene();
    EXPECT_EQ(map->getHoveredTile(), nullptr);
    // Moving to a new point after clearing must find no tile rather than bring the old hover back.
    world.hover({500, 384});
    EXPECT_EQ(map->getHoveredTile(), nullptr);
}

// The origin itself is left out: range 2 finds 6 + 12 = 18 tiles, and an unlimited range 144 - 1 =
// 143. Asking for empty tiles drops those of the near actor and the obstacle, leaving 16. Of the
// six neighbours, (4, 3) then falls out by its type and (5, 4) by the zone around (5, 5), leaving
// 4. Faction 34 counts as 2, so naming it as an ally brings (5, 4) back. The terrain values must
// be calculated before the last query, which finds the one raised tile.
TEST_F(TacticalMap, QueriesTheActorsAndTilesInRange)
{
    runScript(R"(
        function collect(found, all) { assertEqual(this, ::Tactical); all.append(found) }
        function countTiles(range, onlyEmpty, allies) {
            local found = []
            Tactical.queryTilesInRange(tile(5, 3), range, onlyEmpty, allies, collect, found)
            return found.len()
        }

        assertEqual(countTiles(0, false, []), 0)
        assertEqual(countTiles(2, false, []), 18)
        assertEqual(countTiles(0x7fffffff, false, []), 143)
        assertEqual(countTiles(2, false, null), 0)

        spawnActor(5, 3)
        local near = spawnActor(5, 5)
        spawnActor(5, 6)
        spawnObstacle(6, 3)
        local actors = []
        Tactical.queryActorsInRange(tile(5, 3), 2, collect, actors)
        assert(actors.len() == 1 && actors[0] == near)
        Tactical.queryActorsInRange(tile(5, 3), 2, null, null)
        assertEqual(countTiles(2, true, []), 16)

        tile(4, 3).Type = 0
        tile(5, 5).addZoneOfControl(2)
        assertEqual(countTiles(1, false, []), 4)
        assertEqual(countTiles(1, false, [3, 34]), 5)

        tile(5, 2).Level = 1
        Tactical.calculateTacticalValuesForTerrain()
        local best = []
        Tactical.queryTilesInRange(tile(5, 3), 2, false, 8, [], collect, best)
        assert(best.len() == 1 && best[0].isSameTileAs(tile(5, 2)))
    )");
}

TEST_F(TacticalMap, PaintsTheTerrain)
{
    // Undiscovered tiles are not drawn, so the whole map is revealed before pixels are read.
    runScript("Tactical.fillVisibility(1, true)");
    lookAt({5, 3});
    const render::Image plain = world.frame();

    runScript(R"(
        tile(5, 3).setColor(1.0, 0.5, 0.0)
        tile(5, 4).setColor("#102030")
        tile(5, 4).setColor("")
        Tactical.setAmbientColor("#00ffff")
        Tactical.setAmbientColor("")
    )");
    EXPECT_EQ(map->getTile({5, 4}).getDrawable().tint, (color{0x10, 0x20, 0x30}));
    // The tint halves green and removes blue, and the ambient colour #00ffff holds no red, so half
    // of the plain green is what remains.
    const auto halfGreen = static_cast<std::uint8_t>(pixelAt(plain, 0, 0).g / 2);
    EXPECT_THAT(pixelAt(world.frame(), 0, 0), isColor({0, halfGreen, 0}));

    runScript(R"(tile(5, 3).setBrush("mud_1"); tile(5, 3).BlendPriority = 9)");
    // Taken before the transitions are set, with the brush and priority already in place, so that
    // the edges alone can account for the change checked below.
    const render::Image sharp = world.frame();
    runScript(R"(
        local edges = createTileTransition()
        for (local side = 0; side < 6; ++side)
            edges.setBrush(side, "mud_edge_" + side)
        Tactical.setTransitions("mud_1", edges)
    )");
    EXPECT_FALSE(std::ranges::equal(world.frame().getPixels(), sharp.getPixels()));

    // An unknown brush is logged once and leaves the tile undrawn instead of keeping the mud.
    runScript(R"(tile(5, 3).setBrush("nothing"))");
    EXPECT_EQ(log.take("Unknown Brush requested: nothing"), 1U);
    EXPECT_THAT(pixelAt(world.frame(), 0, 0), isColor(kClear));
}

} // namespace
} // namespace test
