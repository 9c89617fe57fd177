/*
 * Tests what an entity can see on the hex map and what follows from it: visibility by faction,
 * discovery, fog and script events. Sight is found in two ways, by an update that marks all tiles
 * around a viewer and by a query along one line, and several tests compare both. Faction 1 is the
 * player, and its sight alone lifts fog and discovers things. Discovery outlasts sight, so the
 * order of calls within a test matters.
 */
#include "tests/game_tactical/support/TacticalTest.h"
#include "tests/support/AllocationCounter.h"

namespace test {
namespace {

using namespace kro;
using namespace game::tactical;
using Sight = TacticalTest;

TEST_F(Sight, FollowsLevelsAndObstaclesInEveryDirection)
{
    // One character for each tile of a straight line, from the viewer's neighbour outwards.
    struct Case {
        const char* title;
        int viewerLevel;
        int range;
        /// B blocks sight, H is a hiding tile.
        std::string levels, things, inView, inLine;
    };
    // Neighbours are seen even at range 0, and standing one level up turns range 3 into 4. The
    // cliff two levels high is itself seen but hides what lies behind. A blocker does the same to
    // a viewer up to one level above it, not to one two levels above. In the thickets, the
    // adjacent hiding tile is seen, while the third is in line yet not in view. The last two rows
    // guard against overflow when level and range are added.
    const Case cases[] = {
        {"flat", 0, 3, "0000000", ".......", "###....", "###...."},
        {"no range", 0, 0, "0000000", ".......", "#......", "#......"},
        {"from a hill", 1, 3, "0000000", ".......", "####...", "####..."},
        {"from a tower", 5, 2, "0000000", ".......", "#####..", "######."},
        {"up a slope", 0, 3, "0100000", ".......", "##.....", "##....."},
        {"over a slope", 0, 5, "0100000", ".......", "#####..", "#####.."},
        {"at a cliff", 0, 7, "0020000", ".......", "###....", "###...."},
        {"at a blocker", 0, 5, "0000000", ".B.....", "##.....", "##....."},
        {"at a blocker one level down", 1, 5, "0000000", ".B.....", "##.....", "##....."},
        {"over a blocker two levels down", 2, 3, "0000000", ".B.....", "#####..", "#####.."},
        {"into thickets", 0, 4, "0000000", "H.H....", "##.#...", "####..."},
        {"the widest range", 0, INT32_MAX, "0000000", ".......", "#######", "#######"},
        {"the narrowest range", INT32_MAX, INT32_MIN, "0000000", ".......", ".......", "#......"},
    };
    // The middle of a 17 by 17 map, square (8, 8), from which seven steps stay on the map in all
    // six directions.
    constexpr vec2i kOrigin{8, 4};
    for (const Case& given : cases) {
        for (const vec2i offset : scene::hex::kOffsets) {
            SCOPED_TRACE(tools::concat(given.title, ", towards ", offset.x, ',', offset.y));
            // Clears the obstacles, levels and sight left by the previous direction.
            map->clearScene();
            map->resizeScene(17, 17);
            // Index 0 is the viewer's neighbour, not the origin, which is why one is added.
            const auto along = [&](std::size_t i) -> Tile& { return map->getTile(kOrigin + offset * int(i + 1)); };
            for (std::size_t i = 0; i < given.levels.size(); ++i) {
                along(i).setLevel(given.levels[i] - '0');
                along(i).isHidingEntity = given.things[i] == 'H';
                if (given.things[i] == 'B')
                    map->spawnEntity("scripts/obstacle", along(i).getCoords())->setBlockSight(true);
            }
            Tile& origin = map->getTile(kOrigin);
            origin.setLevel(given.viewerLevel);
            // The viewer stands at (0, 0), off every tested line, but looks from the origin: the
            // tile passed in counts, not the one it stands on.
            map->spawnEntity("scripts/actor", {0, 0})->updateVisibility(origin, given.range, game::kPlayerFaction);

            std::string inView;
            std::string inLine;
            for (std::size_t i = 0; i < given.levels.size(); ++i) {
                inView += along(i).isVisibleForPlayer() ? '#' : '.';
                inLine += origin.hasLineOfSightTo(along(i), given.range) ? '#' : '.';
            }
            EXPECT_EQ(inView, given.inView);
            EXPECT_EQ(inLine, given.inLine);
            // The origin sees itself whatever the range, even the lowest int.
            EXPECT_TRUE(origin.isVisibleForPlayer() && origin.hasLineOfSightTo(origin, given.range));
        }
    }
}

TEST_F(Sight, CoversTheWholeRangeOnOpenGround)
{
    // An inner tile and two opposite corners, so that the range is also cut off by the map's
    // edges.
    for (const vec2i coords : {vec2i(5, 3), vec2i(0, 0), vec2i(11, 6)}) {
        Tile& origin = map->getTile(coords);
        map->spawnEntity("scripts/actor", coords)->updateVisibility(origin, 4, 2);
        map->forEachTile([&](const Tile& tile) {
            const bool isInRange = origin.getDistanceTo(tile) <= 4;
            // Tiles seen from the earlier places must read false again, so this flag describes the
            // latest viewer and does not add up.
            EXPECT_EQ(tile.isVisibleForEntity(), isInRange);
            EXPECT_EQ(origin.hasLineOfSightTo(tile, 4), isInRange);
        });
    }
}

TEST_F(Sight, ThePlayerDiscoversAndOtherFactionsSightActors)
{
    // Faction 2 reports the foe on every look but discovers nothing, and the rock is no actor and
    // goes unreported. For the player, foe and rock are discovered once each, and a second look
    // adds no event. The lurker stays unknown although its tile is discovered, until (5, 1) is
    // made visible for faction 1; even then it takes the next look to find it. Setting the
    // discovered flag fires an event when it changes from false to true, not when it is already
    // set.
    runScript(R"(
        local viewer = spawnActor(5, 3)
        local foe = spawnActor(5, 5)
        local rock = spawnObstacle(6, 3)
        local lurker = spawnActor(5, 1)
        tile(5, 1).IsHidingEntity = true
        takeEvents()

        hooks.onActorSighted <- function(sighted) { ::assert(this == viewer && sighted == foe) }
        viewer.updateVisibility(tile(5, 3), 3, 2)
        viewer.updateVisibility(tile(5, 3), 3, 2)
        assertEqual(takeEvents(), "onActorSighted onActorSighted")
        assert(!tile(5, 5).IsDiscovered && foe.isHiddenToPlayer())

        viewer.updateVisibility(tile(5, 3), 3, 1)
        viewer.updateVisibility(tile(5, 3), 3, 1)
        assertEqual(takeEvents(), "onDiscovered onDiscovered")
        assert(foe.isDiscovered() && rock.isDiscovered() && !viewer.isDiscovered() && !foe.isHiddenToPlayer())
        assert(tile(5, 1).IsDiscovered && !tile(5, 1).IsVisibleForEntity && !lurker.isDiscovered())

        tile(5, 1).addVisibilityForFaction(1)
        assertEqual(takeEvents(), "")
        viewer.updateVisibility(tile(5, 3), 3, 1)
        assertEqual(takeEvents(), "onDiscovered")

        foe.setDiscovered(true)
        foe.setDiscovered(false)
        foe.setDiscovered(true)
        assertEqual(takeEvents(), "onDiscovered")
    )");
}

TEST_F(Sight, IsFilledAndClearedForTheWholeMap)
{
    const Tile& tile = map->getTile({11, 6});
    // Runs a step and lists what then holds for the last tile, followed by the events fired. The
    // map is not reset in between, so each expected string depends on the steps before it.
    const auto after = [&](std::string_view source) {
        runScript(source);
        return tools::concat(tile.isVisibleFor(1) ? "1 " : "", tile.isVisibleFor(2) ? "2 " : "",
                             tile.isFogged() ? "fogged " : "", tile.isDiscovered() ? "discovered " : "",
                             evaluate<std::string>("takeEvents()"));
    };
    EXPECT_EQ(after("spawnObstacle(5, 3); takeEvents()"), "fogged ");
    // Faction 34 wraps round to 2. Sight of another faction leaves the tile fogged and
    // undiscovered for the player.
    EXPECT_EQ(after("Tactical.fillVisibility(34, true)"), "2 fogged ");
    EXPECT_EQ(after("Tactical.fillVisibility(1, true)"), "1 2 discovered onDiscovered");
    EXPECT_EQ(after("Tactical.fillVisibility(1, false)"), "2 fogged discovered ");
    // The obstacle was discovered earlier, so filling the player's sight again fires no second
    // event.
    EXPECT_EQ(after("Tactical.fillVisibility(1, true); Tactical.fillVisibility(2, false)"), "1 discovered ");
    EXPECT_EQ(after("Tactical.clearVisibility()"), "fogged discovered ");
}

TEST_F(Sight, AllocatesNothing)
{
    map->resizeScene(40, 40);
    const EntityPtr viewer = map->spawnEntity("scripts/actor", {0, 0});
    const auto look = [&](vec2i from) {
        viewer->updateVisibility(map->getTile(from), 8, game::kPlayerFaction);
        return map->getTile(from).hasLineOfSightTo(map->getTile(from + vec2i(4, 4)), 8);
    };
    // A first look outside the count lets storage that is kept for reuse grow to its size.
    look({10, 10});

    const AllocationCounter allocations;
    // Looks from a different place, so that storage bound to the first tiles would show up as a
    // new allocation. The line checked is eight steps long, exactly the range.
    EXPECT_TRUE(look({28, 10}));
    map->clearVisibility();
    map->fillVisibility(2, true);
    map->calculateTacticalValuesForTerrain();
    EXPECT_EQ(allocations.getCount(), 0U);
}

} // namespace
} // namespace test
