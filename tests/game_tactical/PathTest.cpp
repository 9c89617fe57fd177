/*
 * Tests the path search and what is built on it: prices, turns, footprints and walking. Two tests
 * compare the navigator step by step with a plain reference search on random maps; the others set
 * up small scenes in script, with the unit at (4, 0) and its path often straight down column 4.
 * The navigator holds one current path and one settings record, so a search must come before
 * pricing, showing or travelling, and a later search affects them all. Coordinates are slanted:
 * the row in the square map is y plus half of x, so (4, 3) lies in row 5.
 */
#include "engine/tools/Random.h"
#include "tests/game_tactical/support/BareSearch.h"
#include "tests/game_tactical/support/NavigationTest.h"
#include "tests/support/AllocationCounter.h"

namespace test {
namespace {

using namespace kro;
using namespace game::tactical;

class Paths : public NavigationTest {
protected:
    /// One character for each tile of the unit's column: '+' affordable, '-' not, '.' without a footprint.
    std::string showFootprints(std::int32_t rows)
    {
        std::string text;
        for (std::int32_t y = 1; y <= rows; ++y) {
            const Footprint* footprint = findFootprint({4, y});
            // The tile's flag and the footprint in the actor layer are separate records, and each
            // reading checks that they agree.
            EXPECT_EQ(map->getTile({4, y}).hasFootprint, footprint != nullptr);
            text += !footprint ? '.' : footprint->getSprite().getColor() == color{0xe0, 0xe5, 0xa2} ? '+' : '-';
        }
        return text;
    }

    // Returns null if the tile has none. The class key is compared first, which is what makes the
    // static cast valid.
    const Footprint* findFootprint(vec2i coords)
    {
        for (const auto& entity : map->getActorLayer().getEntities(coords)) {
            if (entity->getClassKey() == Footprint::kClassKey)
                return static_cast<const Footprint*>(entity.get());
        }
        return nullptr;
    }

    Navigator& navigator = map->getNavigator();
};

// Equal step lists are demanded, not just equal costs, so ties must be broken the same way in both
// searches.
TEST_F(Paths, AreThoseOfThePlainSearchOnRandomMaps)
{
    // A fixed seed repeats the same maps and searches in each run, so a failure can be found again
    // by its round and search number.
    tools::seedRandom(7);
    const auto draw = [](int count) { return tools::random() % count; };
    const auto drawTile = [&]() -> Tile& { return static_cast<Tile&>(map->getTileSquare(draw(16), draw(16))); };

    int foundCount = 0;
    for (int round = 0; round < 6; ++round) {
        runScript("buildMap(16, 16)");
        map->forEachTile([&](Tile& tile) {
            // Round 0 has a single terrain, which gives many paths of equal cost; later rounds mix
            // types 1 to 5.
            tile.setType(static_cast<std::uint8_t>(round == 0 ? 1 : 1 + draw(5)));
            // About three tiles in four are on level 1, the rest on 0 to 3, so most steps are
            // level and some are too steep.
            tile.setLevel(draw(4) == 0 ? draw(4) : 1);
            tile.setDiscovered(draw(10) != 0);
        });
        for (int i = 0; i < 40; ++i) {
            // Draws can hit a taken tile, which is skipped, so there may be fewer than 40 actors.
            if (Tile& tile = drawTile(); tile.isEmpty()) {
                const int faction = draw(4) == 0 ? 2 : 1;
                map->spawnEntity("scripts/actor", tile.getCoords())->setFaction(faction);
                tile.addZoneOfControl(faction);
            }
        }

        BareSearch bare(*map);
        for (int search = 0; search < 400; ++search) {
            // The costs include zero and negative values on purpose: draw(8) - 2 gives -2 to 5,
            // and draw(7) - 3 gives -3 to 3. The list is evaluated in order, which keeps the
            // random sequence reproducible.
            const NavigationSettings settings{.actionPointCosts = {0, 2, 2, draw(5), 3, draw(8) - 2},
                                              .fatigueCosts = {0, 2, 3, 0, 7},
                                              .fatigueCostFactor = 0.15F * static_cast<float>(draw(3)),
                                              .actionPointCostPerLevel = draw(2),
                                              .fatigueCostPerLevel = draw(5),
                                              .allowZoneOfControlPassing = draw(2) == 0,
                                              .isPlayer = draw(2) == 0,
                                              .zoneOfControlCost = draw(40),
                                              .heightLevelCost = draw(7) - 3,
                                              .faction = 1,
                                              .hostileFactionMask = ~game::toFactionMask(1),
                                              .tileToConsiderEmpty = &drawTile()};
            const Tile& start = drawTile();
            const Tile& destination = drawTile();
            // Zero in five of eight cases, otherwise 1 to 3.
            const int range = draw(2) * draw(4);
            // findPath() refuses such requests and leaves the previous path in place, so comparing
            // steps would compare an old path.
            if (&start == &destination || (range == 0 && !PathSearch::isPossibleEnd(start, destination, settings)))
                continue;
            foundCount += navigator.findPath(start, destination, settings, range);
            ASSERT_EQ(getSteps(navigator), bare.find(start.getCoords(), destination.getCoords(), settings, range))
                << "round " << round << ", search " << search;
        }
    }
    // Without this the test would also pass if both searches found next to nothing. At most 2400
    // searches are made.
    EXPECT_GT(foundCount, 1000);
}

// The search reads a copy of the tiles, which each way of changing a tile must reach between two searches.
TEST_F(Paths, FollowTilesThatChangeBetweenSearches)
{
    tools::seedRandom(11);
    const auto draw = [](int count) { return tools::random() % count; };
    const auto drawTile = [&]() -> Tile& { return static_cast<Tile&>(map->getTileSquare(draw(16), draw(16))); };
    // Scripts change a tile by assigning to a property, a different way in than the C++ setters,
    // so type and level are changed through both.
    const auto inScript = [&](const Tile& tile, std::string_view property, int value) {
        runScript(tools::concat("tile(", tile.getCoords().x, ", ", tile.getCoords().y, ").", property, " = ", value));
    };

    runScript("buildMap(16, 16)");
    map->forEachTile([](Tile& tile) {
        tile.setType(1);
        tile.setDiscovered(true);
    });
    std::vector<EntityPtr> actors;
    for (int i = 0; i < 12; ++i) {
        // The first tile drawn on the new map is empty, so there is at least one actor and the
        // draw of an index below does not divide by zero.
        if (const Tile& tile = drawTile(); tile.isEmpty())
            actors.push_back(map->spawnEntity("scripts/actor", tile.getCoords()));
    }
    const NavigationSettings settings{.actionPointCosts = {0, 2, 3, 4, 0, 1},
                                      .actionPointCostPerLevel = 1,
                                      .allowZoneOfControlPassing = false,
                                      .isPlayer = true,
                                      .zoneOfControlCost = 5,
                                      .heightLevelCost = 1,
                                      .faction = 1,
                                      .hostileFactionMask = game::toFactionMask(2)};

    int foundCount = 0;
    for (int change = 0; change < 360; ++change) {
        Tile& tile = drawTile();
        const auto pick = static_cast<std::size_t>(draw(static_cast<int>(actors.size())));
        Entity& actor = *actors[pick];
        // 360 changes over nine kinds make 40 of each, with up to four searches after each one to
        // catch a copy that was not updated.
        switch (change % 9) {
        case 0:
            tile.setType(static_cast<std::uint8_t>(draw(6)));
            break;
        case 1:
            inScript(tile, "Type", draw(6));
            break;
        case 2:
            tile.setLevel(draw(3));
            break;
        case 3:
            inScript(tile, "Level", draw(3));
            break;
        case 4:
            tile.setDiscovered(draw(4) != 0);
            break;
        case 5:
            // An actor is only moved to a free tile. Both the tile it leaves and the one it enters
            // have to change in the copy.
            if (tile.isEmpty())
                actor.placeOnTile(tile.getCoords());
            break;
        case 6:
            draw(2) == 0 ? tile.addZoneOfControl(2) : tile.removeZoneOfControl(2);
            break;
        case 7:
            actor.setFaction(draw(3));
            break;
        default:
            if (tile.isEmpty()) {
                actor.kill();
                // The dead actor's slot is refilled at once, as later changes pick from this list
                // and need a living actor.
                actors[pick] = map->spawnEntity("scripts/actor", tile.getCoords());
            }
            break;
        }

        // Made anew after the change, so the reference cannot itself hold old tiles.
        BareSearch bare(*map);
        for (int search = 0; search < 4; ++search) {
            const Tile& start = drawTile();
            const Tile& destination = drawTile();
            if (&start == &destination || !PathSearch::isPossibleEnd(start, destination, settings))
                continue;
            foundCount += navigator.findPath(start, destination, settings, 0);
            ASSERT_EQ(getSteps(navigator), bare.find(start.getCoords(), destination.getCoords(), settings, 0))
                << "change " << change << ", search " << search;
        }
    }
    EXPECT_GT(foundCount, 300);
}

TEST_F(Paths, StayWhenARequestIsRefusedAndGoWhenASearchFails)
{
    // Refused are the unit's own tile, an occupied one, terrain of type 0 and the corner between
    // two guards; the old path stays valid. The raised (8, 4) is a possible end but cannot be
    // reached, so that search runs, fails and drops the path. The path to (4, 8) ends in row 10:
    // it survives a map of 11 rows, not one of 9, and enlarging the map again does not bring it
    // back.
    runScript(R"(
        spawnActor(8, 0)
        tile(8, 2).Type = 0
        spawnGuard(0, 1); spawnGuard(1, 0)
        settings.AlliedFactions = [0]
        settings.AllowZoneOfControlPassing = false
        assert(findPathTo(4, 3))
        foreach (refused in [[4, 0], [8, 0], [8, 2], [0, 0]])
            assert(!findPathTo(refused[0], refused[1]) && navigator.HasValidPath)

        tile(8, 4).Level = 2
        settings.AllowZoneOfControlPassing = true
        assert(!findPathTo(8, 4) && !navigator.HasValidPath)

        assert(findPathTo(4, 8))
        Tactical.resizeScene(14, 11)
        assert(navigator.HasValidPath)
        Tactical.resizeScene(14, 9)
        Tactical.resizeScene(14, 12)
        assert(!navigator.HasValidPath && !navigator.travel(unit, 99, 99))
        assert(findPathTo(4, 3))
        Tactical.clearScene()
        assertIdle()
    )");
}

TEST_F(Paths, SettingsAreOneRecordThatScriptsChangeInPlace)
{
    // The 17th entry lies beyond the table and is not read, so its being a string does no harm.
    // Values that are no array are ignored, and an array with a bad entry throws without changing
    // anything, not even its first number.
    runScript(R"(
        local surplus = array(17, 5)
        surplus[16] = "beyond the table"
        settings.FatigueCosts = surplus
        settings.ActionPointCosts = [7, 8.9, 9]
        settings.ActionPointCosts = "no array"
        assertError(@() settings.ActionPointCosts = [1, {}], "")
        settings.AlliedFactions = [0, 2, 33]
        settings.AlliedFactions = 3
        foreach (name in ["ActionPointCosts", "FatigueCosts", "AlliedFactions", "TileToConsiderEmpty"])
            assertEqual(settings[name], null)
        settings.TileToConsiderEmpty = tile(1, 1)
        assert(navigator.getLastSettings().TileToConsiderEmpty.isSameTileAs(tile(1, 1)))
    )");
    const NavigationSettings& settings = navigator.getLastSettings();
    // 8.9 is cut to 8, and the fourth entry keeps its default of 2 because the array was shorter.
    EXPECT_THAT(std::span(settings.actionPointCosts).first(4), testing::ElementsAre(7, 8, 9, 2));
    EXPECT_THAT(settings.fatigueCosts, testing::Each(5));
    // Faction 33 wraps around to bit 1, so the list 0, 2, 33 clears bits 0, 1 and 2.
    EXPECT_EQ(settings.hostileFactionMask, ~0b111U);

    // Creating settings resets the same record, so the script's old handle and the C++ reference
    // above both see the defaults.
    runScript("navigator.createSettings(); assertEqual(settings.TileToConsiderEmpty, null)");
    EXPECT_THAT(settings.actionPointCosts, testing::Each(2));
    EXPECT_EQ(settings.hostileFactionMask, 0U);
}

TEST_F(Paths, ArePricedAsFarAsTheBudgetReaches)
{
    // Each tile costs 2/1 in action points and fatigue, and a change of level adds 1/4, upwards
    // and downwards alike. With (4, 2) raised, the running totals are 2/1, 5/6, 8/11 and 10/12. So
    // 9 points stop the unit at (4, 3) after 8/11. An occupied tile cannot be the stop either: the
    // move ends on the last free tile before it, incomplete but with neither budget reported as
    // missing. Without a path End is null, printed as -1.
    runScript(R"(
        function price(actionPoints, fatigue) {
            local cost = navigator.getCostForPath(unit, settings, actionPoints, fatigue)
            assert(cost.len() == 10 && !cost.IsTraversable)
            return format("%d tiles to %d for %d/%d of %d/%d", cost.Tiles, cost.End ? cost.End.Y : -1, cost.ActionPoints,
                          cost.Fatigue, cost.ActionPointsRequired, cost.FatigueRequired) +
                   (cost.IsComplete ? " complete" : "") + (cost.IsMissingActionPoints ? " slow" : "") +
                   (cost.IsMissingFatigue ? " tired" : "")
        }
        assertEqual(price(9, 9), "0 tiles to -1 for 0/0 of 0/0")

        assert(findPathTo(4, 4))
        settings.FatigueCosts = [0, 1]
        settings.ActionPointCostPerLevel = 1
        settings.FatigueCostPerLevel = 4
        tile(4, 2).Level = 1
        assertEqual(price(10, 12), "4 tiles to 4 for 10/12 of 10/12 complete")
        assertEqual(price(9, 12), "3 tiles to 3 for 8/11 of 10/12 slow")
        assertEqual(price(10, 11), "3 tiles to 3 for 8/11 of 10/12 tired")
        assertEqual(price(1, 4), "0 tiles to 0 for 0/0 of 10/12 slow tired")

        spawnActor(4, 4)
        assertEqual(price(10, 12), "3 tiles to 3 for 8/11 of 10/12")
        spawnActor(4, 3)
        assertEqual(price(10, 12), "2 tiles to 2 for 5/6 of 10/12")
    )");
}

TEST_F(Paths, TakeTurnsThatCountHostileZonesExceptTheTargets)
{
    // Four tiles at 2 points make 8, which is half a turn of 16. Once the guards are hostile,
    // three zone charges of 10 bring this to 38, or 19 turns of 2 points. Naming the guard at (3,
    // 2) as the target leaves one charge: 18 points, 9 turns. The guard at (5, 1) covers the same
    // two tiles, so they cost again, though not twice. Zero points a turn must give a huge number
    // instead of failing.
    runScript(R"(
        assertEqual(navigator.getTurnsRequiredForPath(unit, settings, 0), 0.0)
        assert(findPathTo(4, 4))
        spawnGuard(5, 3); spawnGuard(3, 2)
        settings.ZoneOfControlCost = 10
        assertEqual(navigator.getTurnsRequiredForPath(unit, settings, 16), 0.5)
        settings.AlliedFactions = [0]
        assertEqual(navigator.getTurnsRequiredForPath(unit, settings, 2), 19.0)
        assertEqual(navigator.getTurnsRequiredForPath(unit, settings, 2, tile(3, 2), 2), 9.0)
        assertEqual(navigator.getTurnsRequiredForPath(unit, settings, 2, tile(3, 2), 0), 19.0)
        spawnGuard(5, 1)
        assertEqual(navigator.getTurnsRequiredForPath(unit, settings, 2, tile(3, 2), 2), 19.0)
        assert(navigator.getTurnsRequiredForPath(unit, settings, 0) > 1e30)
    )");
}

TEST_F(Paths, NeverEnterTerrainBeyondTheCostTables)
{
    // The cost tables have 16 entries, so type 16 is the first without one and 255 the largest a
    // byte holds. The wall fills row 5, which is (4, 3) in the unit's column, and cuts off (4, 6).
    // Pricing, turns and walking must all stop at (4, 2): two tiles, 4 points, 2 turns.
    runScript(R"(
        foreach (type in [16, 255]) {
            setUp()
            for (local column = 0; column < 12; ++column)
                Tactical.getTileSquare(column, 5).Type = type
            assert(!findPathTo(4, 6))

            // As any impassable tile it can be a path's end, but no budget pays for it.
            assert(findPathTo(4, 3))
            assertEqual(navigator.getCostForPath(unit, settings, 99, 99).Tiles, 2)
            assertEqual(navigator.getTurnsRequiredForPath(unit, settings, 2), 2.0)
            navigator.buildVisualisation(unit, settings, 99, 99)
            walk()
            assertAt(unit, 4, 2)
        }
    )");
}

TEST_F(Paths, SurviveNegativeAndExtremeCosts)
{
    // The lowest number is written as a subtraction, as its positive part does not fit. Raising
    // the end to ~level after the search creates the widest step, from 0x7fffffff to its negative
    // counterpart, whose difference overflows 32 bits. The sum must keep the sign of the costs
    // rather than wrap around, and a path visits fewer tiles than the map's 144. The last factor
    // is not a number. Finally, negative costs let a unit walk the whole way without any budget.
    runScript(R"(
        local extremes = [-1, 0x7fffffff, -0x7fffffff - 1]
        foreach (cost in extremes) foreach (level in extremes) foreach (factor in [1, -1e38, 0.0 / 0.0]) {
            Tactical.queryTilesInRange(tile(4, 0), 99, false, [], @(ground, _) ground.Level = level, null)
            tile(4, 0).Level = level
            settings.ActionPointCosts = settings.FatigueCosts = array(16, cost)
            settings.ActionPointCostPerLevel = settings.FatigueCostPerLevel = settings.HeightLevelCost = cost
            settings.FatigueCostFactor = factor
            if (!findPathTo(11, 6))
                continue
            tile(11, 6).Level = ~level
            local price = navigator.getCostForPath(unit, settings, cost, cost)
            assert(price.Tiles < 144 && (price.ActionPointsRequired < 0) == (cost < 0))
            navigator.getTurnsRequiredForPath(unit, settings, cost)
        }
        setUp()
        settings.ActionPointCosts = [0, -5]
        assert(findPathTo(11, 6))
        walk(0, 0)
        assertAt(unit, 11, 6)
    )");
}

TEST_F(Paths, ComplainOfTablesThatAreNoEntities)
{
    // An empty table has no entity behind it. Each call must return a neutral value and keep the
    // current path. Of the two travel() calls only one is logged, and teleport() and
    // isTravelling() answer false without a message.
    runScript(R"(
        assert(!navigator.travel({}, 9, 9))
        assert(findPathTo(4, 2))
        assert(!navigator.travel({}, 9, 9) && navigator.HasValidPath)
        navigator.buildVisualisation({}, settings, 9, 9)
        assertEqual(navigator.getCostForPath({}, settings, 9, 9).End, 0)
        assertEqual(navigator.getTurnsRequiredForPath({}, settings, 9), 0.0)
        assert(!navigator.teleport({}, tile(1, 1), null, null, true) && !navigator.isTravelling({}))
        navigator.render()
    )");
    EXPECT_THAT(log.takeProblems(),
                testing::ElementsAre("Invalid entity table supplied for travel() call.",
                                     "Invalid entity table supplied for buildVisualisation() call.",
                                     "Invalid entity table supplied for getCostForPath() call.",
                                     "Invalid entity table supplied for getTurnsRequiredForPathSQ() call."));
}

TEST_F(Paths, ShowFootprintsThatTurnGreyWhereTheMoveWouldEnd)
{
    // The actor appears on (4, 2) after the search, so the path still leads through it. With 4
    // points the unit could pay for two tiles, but it cannot stop on the second; the move would
    // end at (4, 1), and everything after that is grey. With 7 points three tiles cost 6 and the
    // fourth is out of reach.
    runScript("findPathTo(4, 4); spawnActor(4, 2)");
    for (const auto& [actionPoints, expected] : {std::pair(8, "++++."), {7, "+++-."}, {4, "+---."}, {0, "----."}}) {
        runScript(tools::concat("navigator.buildVisualisation(unit, settings, ", actionPoints, ", 0)"));
        EXPECT_EQ(showFootprints(5), expected);
    }

    // Listed in the order of the direction values, which serve as the index below.
    const char* brushes[] = {"steps_top", "steps_top_right", "steps_bot_right",
                             "steps_bot", "steps_bot_left",  "steps_top_left"};
    for (const auto direction : scene::hex::kDirections) {
        const vec2i next = vec2i(4, 0) + scene::hex::kOffsets[direction];
        runScript(
            tools::concat("findPathTo(", next.x, ",", next.y, "); navigator.buildVisualisation(unit, settings, 9, 9)"));
        EXPECT_EQ(findFootprint(next)->getSprite().getBrush(),
                  scene::SceneManager::instance().getBrush(brushes[direction]));
    }
    // Each new visualisation has to remove the previous one, so nothing is left of the earlier
    // path down this column.
    EXPECT_EQ(showFootprints(5), ".....");
}

TEST_F(Paths, FootprintsLeaveTheirOwnTilesWhateverTheCameraDid)
{
    // Flipping the camera, changing its level and cutting the map all happen while footprints are
    // shown. The cut to 6 rows removes (4, 4), which lies in row 6, together with its footprint;
    // clearing must cope with that and still find the others.
    runScript(R"(
        findPathTo(4, 4)
        tile(4, 2).Level = 3
        navigator.buildVisualisation(unit, settings, 9, 9)
        camera.IsFlipped = true
        camera.Level = 0
        Tactical.resizeScene(12, 6)
        camera.IsFlipped = true
        navigator.clearVisualisation()
    )");
    // Only three rows are read, since the fourth tile no longer exists.
    EXPECT_EQ(showFootprints(3), "...");
}

TEST_F(Paths, AreFoundAndShownWithoutAllocatingOnceWarm)
{
    const auto findAndShow = [&] {
        EXPECT_TRUE(navigator.findPath(map->getTile({0, 0}), map->getTile({11, 6}), navigator.getLastSettings(), 0));
        navigator.buildVisualisation(entityAt({4, 0}), {9, 9});
    };
    // The first run may grow buffers; the second repeats the same long search and display and must
    // reuse them, so the counter starts in between.
    findAndShow();
    const AllocationCounter allocations;
    findAndShow();
    EXPECT_EQ(allocations.getCount(), 0U);
}

} // namespace
} // namespace test
