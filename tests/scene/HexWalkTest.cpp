/*
 * Checks the walks over a hexagon grid: flood fills, and the field-of-view walk that runs in
 * chosen directions. A walk offers tiles to a callback, whose verdict says whether the tile is
 * taken and whether the walk goes on from it. fill() returns the tiles that were taken and look()
 * those that were offered, both relative to the start, so that paths can be written down as plain
 * offsets. Nothing is drawn; the overlay layer is here for its policy.
 */
#include "engine/scene/Scene.h"
#include "engine/scene/layer/HexOverlayTileLayer.h"
#include "tests/scene/support/Probe.h"
#include "tests/support/AllocationCounter.h"

#include <gmock/gmock.h>

namespace {

using namespace kro;
using namespace kro::scene;
using layer::policy::Spread;
using layer::policy::TileCallback;
using layer::policy::TileVerdict;
using testing::ElementsAre;
using Path = std::vector<vec2i>;

// Takes what lies in range and stops at the first tile beyond, so tiles up to range + 1 are
// offered.
auto within(int range)
{
    return [range](vec2i start, vec2i tile) {
        return hex::distance(start, tile) <= range ? TileVerdict::Take : TileVerdict::Stop;
    };
}

class HexWalkTest : public testing::Test {
protected:
    static constexpr vec2i kMiddle{10, 5};

    HexWalkTest()
    {
        m_scene.addLayer(m_layer, tools::makeIntrusive<Camera>(), "overlay");
        m_scene.setGridStride(hex::kGridStride);
        m_scene.resize(21, 21);
    }

    /// Relative to the start.
    Path fill(Spread spread, vec2i start, TileCallback callback, bool includeStart = false)
    {
        std::vector<ITile*> tiles;
        m_policy.floodFill(spread, start, tiles, callback, includeStart);
        Path path;
        // The pointers are followed only after the walk, so a walk whose grid was destroyed has to
        // return none.
        for (const ITile* tile : tiles)
            path.push_back(tile->getCoords() - start);
        return path;
    }

    /// What the field-of-view walk offers, relative to the middle.
    Path look(TileCallback callback, std::uint32_t directions = hex::kAllDirections)
    {
        Path path;
        const auto record = [&](vec2i start, vec2i tile) {
            // Recorded before the verdict, so refused tiles are in the path too.
            path.push_back(tile - start);
            return callback(start, tile);
        };
        m_policy.walkDirections(Spread::Cones, kMiddle, record, directions);
        return path;
    }

    Scene m_scene{[] { return std::make_unique<ITile>(); }};
    tools::TIntrusiveSmartPointer<layer::HexOverlayTileLayer> m_layer = new layer::HexOverlayTileLayer(160, 80, 40);
    // Refers into the layer, which has to be declared above it to be constructed first.
    layer::policy::HexCoordPolicy& m_policy = m_layer->getPolicy();
};

TEST_F(HexWalkTest, EachWalkKeepsItsOrder)
{
    // The start, then its neighbours clockwise from the north.
    EXPECT_EQ(fill(Spread::AllNeighbours, kMiddle, within(1), true),
              (Path{{0, 0}, {0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}}));
    // One direction is finished before the next begins: three tiles for each of six, 18 in all.
    EXPECT_EQ(fill(Spread::Cones, kMiddle, within(2)), (Path{{0, 1},
                                                             {0, 2},
                                                             {1, 1},
                                                             {1, 0},
                                                             {2, 0},
                                                             {2, -1},
                                                             {1, -1},
                                                             {1, -2},
                                                             {2, -2},
                                                             {0, -1},
                                                             {0, -2},
                                                             {-1, -1},
                                                             {-1, 0},
                                                             {-2, 1},
                                                             {-2, 0},
                                                             {-1, 1},
                                                             {-1, 2},
                                                             {-2, 2}}));
    // Sight goes deep first and spreads to both sides of its direction. Tiles such as {3, 0} and
    // {1, 2} are at distance 3: they are offered and refused.
    EXPECT_EQ(look(within(2), 1U << hex::NorthEast),
              (Path{{1, 0}, {2, 0}, {3, 0}, {3, -1}, {2, -1}, {3, -2}, {1, 1}, {1, 2}, {2, 1}}));
}

TEST_F(HexWalkTest, VerdictsDecideWhatIsTakenAndWhereTheWalkGoesOn)
{
    const auto ring = [](vec2i start, vec2i tile) {
        return hex::distance(start, tile) < 3 ? TileVerdict::Pass : TileVerdict::TakeAndStop;
    };
    // Pass goes on without taking, so the two inner rings are crossed and only the third, with 6 *
    // 3 = 18 tiles, is taken.
    EXPECT_EQ(fill(Spread::AllNeighbours, kMiddle, ring).size(), 18);
    EXPECT_EQ(fill(Spread::Cones, kMiddle, ring).size(), 18);
    EXPECT_EQ(look(ring).size(), 6) << "sight leaves the first ring only on Take";
    // The neighbours are refused, which leaves the start alone.
    EXPECT_THAT(fill(Spread::AllNeighbours, kMiddle, within(0), true), ElementsAre(vec2i(0, 0)));
    // A start outside the grid gives an empty result, even when the start is to be included.
    EXPECT_TRUE(fill(Spread::Cones, {INT32_MAX, INT32_MIN}, within(9), true).empty());

    // The tile two steps north is seen but blocks the view: {0, 3} behind it is not offered, while
    // {1, 2} is reached past its side.
    const Path seen =
        look([](vec2i start,
                vec2i tile) { return tile - start == vec2i(0, 2) ? TileVerdict::TakeAndStop : within(4)(start, tile); },
             1U << hex::North);
    EXPECT_THAT(seen, testing::Contains(vec2i(1, 2)));
    EXPECT_THAT(seen, testing::Not(testing::Contains(vec2i(0, 3))));

    std::vector<ITile*> tiles;
    const std::uint32_t stamp = m_policy.floodFill(Spread::Cones, kMiddle, tiles, within(1));
    // The stamp marks what the first fill took. Handing it back lets the second go on through
    // those 6 tiles and append only the 12 of the next ring to the same list.
    EXPECT_EQ(m_policy.floodFill(Spread::Cones, kMiddle, tiles, within(2), false, stamp), stamp);
    EXPECT_EQ(tiles.size(), 18) << "a continued fill takes no tile again";
}

TEST_F(HexWalkTest, FillsReachEveryTileInRangeFromEveryStart)
{
    constexpr int kRange = 4;
    // On narrow grids the edge cuts off the straight way to some tiles, and a fill has to get
    // there by another.
    for (const vec2i size : {vec2i(8, 6), {7, 1}, {1, 7}, {9, 2}}) {
        m_scene.resize(size.x, size.y);
        for (const auto& start : m_scene.getTiles()) {
            // Worked out by distance alone, without a walk. The start is left out, as fill() does
            // not include it by default.
            Path expected;
            for (const auto& tile : m_scene.getTiles()) {
                if (tile != start && hex::distance(start->getCoords(), tile->getCoords()) <= kRange)
                    expected.push_back(tile->getCoords() - start->getCoords());
            }
            for (const Spread spread : {Spread::Cones, Spread::AllNeighbours})
                EXPECT_THAT(fill(spread, start->getCoords(), within(kRange)),
                            testing::UnorderedElementsAreArray(expected));
        }
    }
}

TEST_F(HexWalkTest, WalksCoverAHugeGridOnceWithoutRecursionOrAllocation)
{
    constexpr int kSide = 512;
    m_scene.resize(kSide, kSide);
    std::vector<ITile*> tiles;
    int offers = 0;
    // Take and Pass take turns, and both let the walk go on, so it has to cover the whole grid.
    const auto count = [&](vec2i, vec2i) { return ++offers % 2 != 0 ? TileVerdict::Take : TileVerdict::Pass; };
    const auto walkEveryWay = [&] {
        for (const Spread spread : {Spread::Cones, Spread::AllNeighbours}) {
            offers = 0;
            tiles.clear();
            m_policy.floodFill(spread, kMiddle, tiles, count);
            // One offer for each tile but the start: 512 * 512 - 1 = 262143.
            EXPECT_EQ(offers, kSide * kSide - 1);
            // The range of 1024 exceeds every distance on this grid, so only the edges end the
            // walk.
            m_policy.walkDirections(spread, kMiddle, within(2 * kSide));
        }
    };
    // The first round lets the buffers grow. clear() keeps the capacity of the list, so the second
    // round can do without any allocation.
    walkEveryWay();
    const test::AllocationCounter allocations;
    walkEveryWay();
    EXPECT_EQ(allocations.getCount(), 0);
}

TEST_F(HexWalkTest, ACallbackMayStartAWalkOrEndTheGrid)
{
    const Path undisturbed = look(within(5));
    EXPECT_EQ(undisturbed, look([&](vec2i start, vec2i tile) {
                  // The outer walk offers tiles up to distance 6 and the edge is 10 away, so a
                  // fill of range 2 finds all its 18 tiles. It must not disturb the marks of the
                  // walk around it.
                  EXPECT_EQ(fill(Spread::Cones, tile, within(2)).size(), 18);
                  return within(5)(start, tile);
              }));

    // The grid is lost at the very first offer, and once when the walk is already under way.
    for (const int fatalOffer : {1, 4}) {
        int offers = 0;
        const auto rebuild = [&](vec2i, vec2i) {
            if (++offers == fatalOffer) {
                // The new grid has the same coordinates but other tiles. The walk has to notice
                // this and end at once, although the verdict is Take.
                m_scene.clear();
                m_scene.resize(21, 21);
            }
            return TileVerdict::Take;
        };
        // Coordinates recorded before the end remain valid, while a fill drops its pointers, that
        // of the included start as well.
        EXPECT_EQ(look(rebuild).size(), fatalOffer);
        for (const Spread spread : {Spread::Cones, Spread::AllNeighbours}) {
            offers = 0;
            EXPECT_TRUE(fill(spread, kMiddle, rebuild, true).empty());
            EXPECT_EQ(offers, fatalOffer);
        }
    }
}

} // namespace
