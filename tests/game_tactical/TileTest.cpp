/*
 * Checks the tiles of a tactical map by acting on them, often through scripts, and then comparing
 * what they report, what stands on them and what is drawn. A typical test sets up state, lets time
 * pass with world.frame and then counts entities or reads a sprite or pixel. The order matters,
 * since fades need frames to end and a removed detail can outlast its fade by one frame. Tile (5,
 * 3) is the usual subject, as it lies away from the edge and has six neighbours.
 */
#include "engine/tools/Math.h"
#include "game/tactical/tile/TileDetails.h"
#include "game/tactical/tile/TileSprites.h"
#include "tests/game_tactical/support/TacticalTest.h"

#include <glm/geometric.hpp>

#include <set>

namespace test {
namespace {

using namespace kro;
using namespace game::tactical;
using namespace std::chrono_literals;

class Tiles : public TacticalTest {
protected:
    // Counts whatever the actor layer holds on the tile, so details, pools and bags add to the
    // actors, and so does a detail that is still fading away.
    [[nodiscard]] std::size_t countOn(vec2i coords) const { return map->getActorLayer().getEntities(coords).size(); }

    [[nodiscard]] std::set<const scene::ITile*> getTileAddresses() const
    {
        std::set<const scene::ITile*> addresses;
        for (const auto& tile : map->getScene().getTiles())
            addresses.insert(tile.get());
        return addresses;
    }
};

TEST_F(Tiles, KeepWhatScriptsTellThem)
{
    // Values are written through one handle and read through a second lookup, so they must live in
    // the tile. Type and BlendPriority keep eight bits: 300 reads back as 300 - 256 = 44, and -1
    // as 255. Tile (12, 1) is read too, since items or properties shared between tiles would show
    // up there.
    runScript(R"(
        Tactical.resizeScene(13, 12)
        local fresh = tile(12, 0)
        assert(fresh.Type == 0 && fresh.Level == 0 && fresh.IsEmpty && !fresh.IsDiscovered && !fresh.IsVisibleForPlayer)

        fresh.Type = 300
        fresh.Subtype = 7
        fresh.BlendPriority = -1
        fresh.Items.append("lantern")
        fresh.Properties.set("lit")
        local again = tile(12, 0)
        assert(again.isSameTileAs(fresh) && again.ID == fresh.ID && again.ID != tile(12, 1).ID)
        assert(again.Type == 44 && again.Subtype == 7 && again.BlendPriority == 255)
        assert(again.Items[0] == "lantern" && again.Properties.get("lit"))
        assert(tile(12, 1).Items.len() == 0 && !tile(12, 1).Properties.has("lit"))
        again.Properties.remove("lit")
        assertEqual(again.Properties.get("lit"), null)
        assertError(function() { again.X = 1 }, "")

        fresh.spawnObject("obstacle")
        assert(!fresh.IsEmpty && !fresh.IsOccupiedByActor)
        assert(spawnActor(1, 1).getTile().IsOccupiedByActor)
    )");
}

TEST_F(Tiles, KnowTheWayToEachOther)
{
    // An offset's place in the list is its direction number, so direction 2 leads from (5, 3) to
    // (6, 2). From the corner (0, 0) only directions 0 and 1 stay on the map, as the other offsets
    // have a negative part. No single step leads to (6, 4) or (4, 2), and the test pins which
    // direction is chosen for them.
    runScript(R"(
        local centre = tile(5, 3)
        foreach (direction, offset in [[0, 1], [1, 0], [1, -1], [0, -1], [-1, 0], [-1, 1]]) {
            local next = centre.getNextTile(direction)
            assertVec(next.Coords, 5 + offset[0], 3 + offset[1])
            assertEqual(centre.getDirectionTo(next), direction)
            assertEqual(tile(0, 0).hasNextTile(direction), direction < 2)
        }
        assertEqual(centre.getDirectionTo(centre), 3)
        assertEqual(centre.getDirectionTo(tile(6, 4)), 1)
        assertEqual(centre.getDirectionTo(tile(4, 2)), 4)
        assertEqual(centre.getDistanceTo(tile(7, 1)), 2)
        assertEqual(centre.getDistanceTo(6, 4), 2)

        assertVec(tile(0, 0).getPosBetweenThisAnd(tile(1, 0)), 140, 60)
        assertVec(centre.getPosBetweenThisAnd(centre), centre.Pos.X, centre.Pos.Y)
        assert(centre.getTileBetweenThisAnd(centre).isSameTileAs(centre))
        assert(centre.getTileBetweenThisAnd(tile(7, 3)).isSameTileAs(tile(6, 3)))
    )");
}

// Walks over the whole grid, such as the path search's copy of it, read thousands of tiles, and are fast only while the
// tiles lie together in the order of the grid.
TEST_F(Tiles, LieInTheGridsOrderInMemory)
{
    std::vector<const Tile*> created;
    const auto resize = [&](int width, int height) {
        // Taken before the resize, because a tile counts as created when its address was not in
        // use until then.
        const std::set<const scene::ITile*> former = getTileAddresses();
        map->resizeScene(width, height);
        created.clear();
        for (const auto& tile : map->getScene().getTiles()) {
            if (!former.contains(tile.get()))
                created.push_back(static_cast<const Tile*>(tile.get()));
        }
    };
    // Counts runs of tiles that lie directly one after another. A tile that is not exactly one
    // past its predecessor starts a new run, so slots 4, 5, 6 and 9 make two blocks.
    const auto countBlocks = [&] {
        std::size_t blocks = created.empty() ? 0 : 1;
        for (std::size_t i = 1; i < created.size(); ++i)
            blocks += created[i] == created[i - 1] + 1 ? 0 : 1;
        return blocks;
    };

    // The first map's tiles are free again, and the pool adds the rest in one chunk. Earlier maps may have left it
    // more chunks, which lie apart: the tiles lie together within each.
    map->clearScene();
    const std::size_t chunksBefore = Tile::getPool().getChunkCount();
    resize(20, 30);
    // std::less orders pointers from different allocations too, for which the plain operator
    // promises nothing.
    EXPECT_TRUE(std::ranges::is_sorted(created, std::less<>()));
    EXPECT_LE(Tile::getPool().getChunkCount(), chunksBefore + 1);
    EXPECT_LE(countBlocks(), Tile::getPool().getChunkCount());
    // Columns cut away, then the rows above the middle, then the whole grid back: the free blocks lie scattered.
    resize(10, 30);
    resize(10, 15);
    resize(20, 30);
    // The 10 by 15 corner survived, so 600 - 150 = 450 tiles are new.
    EXPECT_EQ(created.size(), 20u * 30 - 10 * 15);
    EXPECT_TRUE(std::ranges::is_sorted(created, std::less<>()));
    map->clearScene();
    resize(12, 12);
    EXPECT_TRUE(std::ranges::is_sorted(created, std::less<>()));
}

TEST_F(Tiles, CountZonesOfControl)
{
    // counts() writes the six neighbours' counts as digits in the order of direction. With the
    // centre on level 2, 111001 means that levels 1 to 3 are reached, level 0 in direction 3 is
    // not, and the obstacle in direction 4 keeps the zone out while the actor in direction 5 does
    // not. Removing a zone that was not added leaves 0. The steps end with two zones of faction 2
    // and one of faction 3, hence 3 for an empty exclusion list. The 300 additions must stop at
    // 255 instead of wrapping round to 44.
    runScript(R"(
        local centre = tile(5, 3)
        function counts(faction) {
            local text = ""
            for (local direction = 0; direction < 6; ++direction)
                text += centre.getNextTile(direction).getZoneOfControlCount(faction)
            return text
        }
        centre.Level = 2
        foreach (direction, level in [2, 3, 1, 0, 2, 2])
            centre.getNextTile(direction).Level = level
        spawnObstacle(4, 3)
        spawnActor(4, 4)

        foreach (step in [["add", 0, "000000"], ["add", 2, "111001"], ["add", 2, "222002"], ["remove", 2, "111001"],
                          ["remove", 3, "000000"], ["add", 3, "111001"], ["add", 15, "111001"],
                          ["remove", 15, "000000"], ["remove", 15, "000000"], ["add", 2, "222002"]]) {
            centre[step[0] + "ZoneOfControl"](step[1])
            assertEqual(counts(step[1]), step[2])
        }
        assertEqual(centre.getZoneOfControlCountOtherThan([]), 0)

        local held = tile(5, 4)
        foreach (query in [[[], 3], [[2], 1], [[3], 2], [[2, 3], 0], [null, 0]]) {
            assertEqual(held.getZoneOfControlCountOtherThan(query[0]), query[1])
            assertEqual(held.hasZoneOfControlOtherThan(query[0]), query[1] > 0)
        }

        for (local i = 0; i < 300; ++i)
            centre.addZoneOfControl(4)
        assertEqual(held.getZoneOfControlCount(4), 255)
        tile(0, 0).addZoneOfControl(1)
    )");
}

TEST_F(Tiles, HaveTacticalValues)
{
    // Each case gets a new map, so nothing carries over. The total is height plus terrain, and the
    // level disadvantage stays out of it. Standing one level above six neighbours gives a height
    // of 8, above the corner's two neighbours 4. Bad ground costs its own tile 6 and gives each
    // neighbour 1, so a spoilt tile in a spoilt ring has 6 - 6 = 0. In the last case the height
    // must end at the largest 32-bit integer and not overflow.
    runScript(R"(
        function ring(x, y, action) {
            for (local direction = 0; direction < 6; ++direction)
                action(tile(x, y).getNextTile(direction))
        }
        local spoil = function(ground) { ground.IsBadTerrain = true }
        local cases = [
            // What is done, the tile, and its height, terrain, level disadvantage and total.
            [function() { tile(5, 3).Level = 1 }, [5, 3], "8 0 0 8"],
            [function() { tile(5, 3).Level = 1 }, [5, 4], "-1 0 1 -1"],
            [function() { tile(5, 3).Level = 1; spawnActor(5, 3) }, [5, 4], "-1 0 0 -1"],
            [function() { tile(5, 3).Level = 2 }, [5, 4], "-2 0 0 -2"],
            [function() { tile(0, 0).Level = 1 }, [0, 0], "4 0 0 4"],
            [function() { spoil(tile(5, 3)) }, [5, 3], "0 -6 0 -6"],
            [function() { spoil(tile(5, 3)); ring(5, 3, spoil) }, [5, 3], "0 0 0 0"],
            [function() { spoil(tile(5, 4)); spawnObstacle(5, 4) }, [5, 3], "0 2 0 2"],
            [function() { spoil(tile(5, 4)); spawnActor(5, 4) }, [5, 3], "0 1 0 1"],
            [function() { tile(5, 3).Level = 0x7fffffff }, [5, 3], "2147483647 0 0 2147483647"]]
        foreach (entry in cases) {
            buildMap(12, 12)
            entry[0].call(this)
            Tactical.calculateTacticalValuesForTerrain()
            local t = tile(entry[1][0], entry[1][1])
            assertEqual(t.TVHeight + " " + t.TVTerrain + " " + t.TVLevelDisadvantage + " " + t.TVTotal, entry[2])
        }
    )");
}

TEST_F(Tiles, ShowEachDetailOnceOrOncePerMirroring)
{
    // A brush with mirrored variants may lie on a tile twice, once each way round. Without the
    // flag, as with red, asking for mirroring does not get a second copy accepted.
    world.addBrush("twig", makeQuarters(16), 1, {.flags = scene::BrushFlag::MirroredVariants});
    runScript(R"(
        local ground = tile(5, 3)
        assert(ground.spawnDetail("red") && !ground.spawnDetail("red", 0, true))
        assert(ground.spawnDetail("twig", 2, true) && !ground.spawnDetail("twig", 2, color(), 1.0, true))
        assert(ground.spawnDetail("twig", 2, false) && !ground.spawnDetail("twig"))
        assert(!ground.spawnDetail("nothing"))
        spawnActor(5, 3)
    )");
    EXPECT_EQ(log.take("Unknown Brush requested: nothing"), 1U);
    map->getActorLayer().add(tools::makeIntrusive<PoolSprite>(nullptr, map->getTile({5, 3}), 1.0F, 8U));
    // One red, two twigs, the actor and the pool.
    EXPECT_EQ(countOn({5, 3}), 5U);

    runScript("tile(5, 3).clear()");
    // The unmasked clear() takes the three details without waiting for a frame, and spares the
    // actor and the pool, which has the mask 8 that the next script clears.
    EXPECT_EQ(countOn({5, 3}), 2U);
    runScript("tile(5, 3).clear(8); Tactical.fillVisibility(1, true)");
    world.frame();
    EXPECT_EQ(countOn({5, 3}), 1U);
}

TEST_F(Tiles, VaryOnlyTheDetailsWhoseBrushAsksForIt)
{
    const render::Image image({8, 8}, kWhite);
    world.addBrush("plain", image);
    world.addBrush("turned", image, 1, {.flags = scene::BrushFlag::RandomRotation});
    world.addBrush("spinning", image, 1, {.spinSpeed = 90});
    world.addBrush("scaled", image, 1, {.flags = scene::BrushFlag::RandomScale});
    world.addBrush("mirrored", image, 1, {.flags = scene::BrushFlag::MirroredVariants});

    // Spawns the brush on each tile in turn and names the ways in which at least one copy varies.
    // The previous detail goes first, since a tile can refuse a second one of the same brush.
    const auto getVariety = [&](const char* brush) {
        bool turns = false;
        bool scales = false;
        bool mirrors = false;
        map->forEachTile([&](Tile& tile) {
            removeDetails(tile);
            spawnDetail(tile, brush, {.mask = 1});
            const scene::Sprite& sprite = findDetail(tile, 1)->getSprite();
            turns |= sprite.getRotation() != 0;
            scales |= sprite.getScale() != 1;
            mirrors |= sprite.hasFlag(scene::SpriteFlag::MirrorHorizontally);
        });
        return tools::concat(turns ? "turns" : "", scales ? "scales" : "", mirrors ? "mirrors" : "");
    };
    EXPECT_EQ(getVariety("plain"), "");
    EXPECT_EQ(getVariety("turned"), "turns");
    // No frame runs between spawning and reading, so this is the angle at which the detail starts
    // and not the result of its spinning.
    EXPECT_EQ(getVariety("spinning"), "turns");
    EXPECT_EQ(getVariety("scaled"), "scales");
    EXPECT_EQ(getVariety("mirrored"), "mirrors");

    std::set<float> scales;
    Tile& tile = map->getTile({5, 3});
    for (int i = 0; i < 2000; ++i) {
        removeDetails(tile);
        spawnDetail(tile, "scaled", {.mask = 1});
        scales.insert(findDetail(tile, 1)->getSprite().getScale());
    }
    // Steps of 0.01 from 0.6 to 1 make 41 values, and 2000 draws leave hardly any chance of
    // missing one.
    EXPECT_EQ(scales.size(), 41U);
    EXPECT_EQ(*scales.begin(), 0.6F);
    EXPECT_EQ(*scales.rbegin(), 1);
}

TEST_F(Tiles, FadeTheirDetailsInAndAwayAndGreyThemInTheFog)
{
    lookAt({5, 3});
    // The mask 6 is 4 + 2. The later clear(1) shares no bit with it and leaves the detail, while
    // clear(2) does and makes it fade.
    runScript(R"(
        Tactical.fillVisibility(1, true)
        camera.Level = 0
        tile(5, 3).spawnDetail("red", 6, color(), 1.0, false, true)
    )");
    EXPECT_THAT(pixelAt(world.frame(10ms), 0, 0), testing::Not(isColor(kRed, 100)));
    EXPECT_THAT(pixelAt(world.frame(100ms), 0, 0), isColor(kRed));

    runScript("Tactical.clearVisibility(); tile(5, 3).clear(1)");
    EXPECT_THAT(pixelAt(world.frame(1s), 0, 0), isColor({135, 51, 51}));

    runScript("tile(5, 3).clear(2)");
    world.frame(400ms);
    // Both frames add up to 501 ms and end the fade, yet the detail leaves the layer only with the
    // frame after that.
    world.frame(101ms);
    EXPECT_EQ(countOn({5, 3}), 1U);
    world.frame();
    EXPECT_EQ(countOn({5, 3}), 0U);
}

TEST_F(Tiles, ShowABagExactlyWhileTheyHoldItems)
{
    // A bag cannot be flipped before it exists, and asking for one twice must not add a second.
    // The operator <- puts ground into the root table for the later scripts, as a local would end
    // with this one.
    runScript(R"(
        Tactical.fillVisibility(1, true)
        ground <- tile(5, 3)
        ground.IsContainingItemsFlipped = true
        assert(!ground.IsContainingItemsFlipped)
        ground.IsContainingItems = true
        ground.IsContainingItems = true
        ground.IsContainingItemsFlipped = true
        assert(ground.IsContainingItems && ground.IsContainingItemsFlipped)
    )");
    EXPECT_EQ(countOn({5, 3}), 1U);

    // The new bag must not be refused for the one that is still fading.
    runScript("ground.IsContainingItems = false; ground.IsContainingItems = true");
    world.frame(1s);
    world.frame();
    EXPECT_EQ(countOn({5, 3}), 1U);

    runScript("ground.IsContainingItems = false");
    world.frame(1s);
    world.frame();
    EXPECT_EQ(countOn({5, 3}), 0U);
}

TEST_F(Tiles, PoolsSpreadDownwardsAndFootprintsTurnWithTheMap)
{
    map->fillVisibility(game::kPlayerFaction, true);
    Tile& tile = map->getTile({5, 3});
    const auto pool = tools::makeIntrusive<PoolSprite>(world.getSceneManager().getBrush("red"), tile, 0.5F, 0U);
    const auto footprint = tools::makeIntrusive<Footprint>(tile);
    map->getActorLayer().add(pool);
    map->getActorLayer().add(footprint);
    EXPECT_EQ(pool->getSprite().getAlpha(), 127);

    const vec2f start = pool->getPosition();
    const float startScale = pool->getSprite().getScale();
    world.frame();
    // The default frame covers a quarter of the spreading, so the full way is four times this
    // offset, roughly 15 to 25 long.
    const vec2f quarter = pool->getPosition() - start;
    EXPECT_LT(quarter.y, 0);
    EXPECT_NEAR(glm::length(quarter), 5, 1.26);
    // By 6 s the pool has arrived, and the further 20 s must neither move nor scale it.
    for (const auto wait : {6s, 20s}) {
        world.frame(wait);
        EXPECT_LT(glm::distance(pool->getWorldPosition(), tile.getPos() + start + quarter * 4.0F), 0.01F);
        EXPECT_FLOAT_EQ(pool->getSprite().getScale(), startScale + 0.2F);
    }

    for (const bool isFlipped : {true, false}) {
        map->getCamera().setFlipped(isFlipped);
        world.frame();
        EXPECT_EQ(footprint->getSprite().hasFlag(scene::SpriteFlag::MirrorVertically), isFlipped);
    }
}

} // namespace
} // namespace test
