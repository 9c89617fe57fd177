/*
 * Checks that picking a tile from a point gives the tile that is seen there. lookAt() works out
 * from the shape of the columns alone which tile and colour belong to a pixel, and both the drawn
 * picture and pickTile() have to agree with it, for hills cut at several camera levels and for a
 * flipped camera. The remaining tests cover conversion between world and tile coordinates,
 * clamping of extreme points, and the messages for mask files that cannot be used.
 */
#include "engine/tools/Exception.h"
#include "tests/scene/support/HexMap.h"
#include "tests/scene/support/Probe.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <random>

namespace {

using namespace kro;
using namespace kro::scene;
using layer::policy::Clamp;
using test::HexMap;

constexpr int kLevelHeight = 40;

class HexPickingTest : public testing::Test, public test::SceneWorld {
protected:
    HexPickingTest() : SceneWorld(900, 700) {}

    // Without shading a drawn pixel has exactly the tint of its tile, so colours can be compared
    // for equality and tell which tile was drawn.
    static layer::HexTileLayerParams getUnshadedParams()
    {
        layer::HexTileLayerParams params = HexMap::kParams;
        params.levelShadeStep = 0;
        return params;
    }

    /// Random levels, and a tint for each tile that no other has.
    void buildHills(vec2i size)
    {
        m_map.resize(size);
        // The fixed seed gives the same hills in each run.
        std::minstd_rand random(7);
        std::uint8_t number = 0;
        for (const auto& tile : m_map.scene.getTiles()) {
            tile->setLevel(static_cast<int>(random() % 4));
            // The byte wraps, but as 7 and 256 share no factor it repeats only after 256 tiles.
            // The largest map here has 11 * 14 = 154.
            m_map.drawable(tile->getCoords()).tint = {number += 7, 200, 100, 255};
        }
    }

    // Where no column covers the pixel, the tile stays null and the fill stays the clear colour.
    struct Sight {
        const ITile* tile = nullptr;
        color fill = test::kClear;
    };

    /// Of the columns that cover a pixel, the one whose foot is lowest on the screen.
    Sight lookAt(vec2i pixel)
    {
        Sight sight;
        int lowestFoot = INT32_MAX;
        for (const auto& tile : m_map.scene.getTiles()) {
            // Mirroring comes before the step from the tile's centre to the lower left corner of
            // its 160 by 80 box, because that step is the same on the screen whether or not the
            // camera is flipped.
            const vec2i corner = m_map.camera->mirrorIfFlipped(m_map.policy().tileToGround(*tile)) - vec2f(80, 40);
            // A column is cut at the camera's level: level 3 seen from level 1 rises by min(3, 1)
            // * 40 = 40.
            const int raise = std::min(tile->getLevel(), m_map.camera->getLevel()) * kLevelHeight;
            if (corner.y > lowestFoot || !HexMap::isInColumn(pixel - corner, raise))
                continue;
            lowestFoot = corner.y;
            const bool isCut = tile->getLevel() > m_map.camera->getLevel();
            const color top = isCut ? HexMap::kInsideColor : m_map.drawable(tile->getCoords()).tint;
            // Moved down by its height, the top falls on the bare hexagon of a column of height 0.
            // What lies in the column but outside that hexagon is side.
            sight = {tile.get(), HexMap::isInColumn(pixel - corner - vec2i(0, raise), 0) ? top : HexMap::kSideColor};
        }
        return sight;
    }

    void expectPickingToMatchThePicture()
    {
        m_map.draw();
        const Rect view = m_map.camera->getViewRect();
        for (vec2i pixel(0, view.minY); pixel.y < view.maxY; pixel.y += 7) {
            for (pixel.x = static_cast<int>(view.minX); pixel.x < view.maxX; pixel.x += 7) {
                // The middle of the pixel, so that rounding cannot move the point to a neighbour.
                const vec2f point = vec2f(pixel) + 0.5F;
                const Sight sight = lookAt(pixel);
                ASSERT_EQ(m_map.pixelAt(point), sight.fill) << testing::PrintToString(pixel);
                if (sight.tile) {
                    ASSERT_EQ(m_map.policy().pickTile(point, Clamp::No), sight.tile->getCoords());
                }
            }
        }
    }

    // Declared before the map, so it is constructed first and destroyed last.
    test::LogCapture m_log;
    HexMap m_map{*this, {6, 5}, getUnshadedParams()};
};

TEST_F(HexPickingTest, PickingAgreesWithThePictureAtEveryLevel)
{
    // lookAt() knows nothing of shadows, so none may be drawn.
    for (const auto role :
         {layer::SpecialBrush::ShadowNorthWest, layer::SpecialBrush::ShadowNorth, layer::SpecialBrush::ShadowNorthEast})
        m_map.terrain->setSpecialBrush(role, nullptr);

    // An odd width does not map onto itself when it is turned over. The large map is cut off by the view.
    for (const vec2i size : {vec2i(6, 5), {5, 5}, {11, 14}}) {
        buildHills(size);
        for (const bool isFlipped : {false, true}) {
            m_map.camera->setFlipped(isFlipped);
            // The hills have levels 0 to 3, so this runs from everything cut to nothing cut.
            for (int level = 0; level <= 3; ++level) {
                SCOPED_TRACE(tools::concat("width ", size.x, ", flipped ", isFlipped, ", level ", level));
                m_map.camera->setLevel(level);
                expectPickingToMatchThePicture();
            }
        }
    }
}

TEST_F(HexPickingTest, WorldAndTileCoordinatesConvertBothWays)
{
    auto& policy = m_map.policy();
    m_map.tile({3, 1}).setLevel(2);
    // Both results follow x = 80 + 120 * 3 = 440 and y = 40 + 80 * 1 + 40 * 3 = 240. The ground
    // leaves out the tile's level, while coordsToWorld() adds 2 * 40.
    EXPECT_EQ(policy.tileToGround(m_map.tile({3, 1})), vec2f(440, 240));
    EXPECT_EQ(policy.coordsToWorld({3, 1}), vec2f(440, 320));
    EXPECT_EQ(policy.coordsToWorld({-2, -2}), vec2f(-160, -200));
    m_map.camera->setFlipped(true);
    // The ground is turned over within the map's 760 by 440, but the height of 80 is added
    // afterwards, so hills still rise up the screen.
    EXPECT_EQ(policy.tileToWorld(m_map.tile({3, 1})), vec2f(760 - 440, 440 - 240 + 80));

    for (const vec2i size : {vec2i(6, 5), {5, 5}}) {
        buildHills(size);
        for (const bool isFlipped : {false, true}) {
            m_map.camera->setFlipped(isFlipped);
            for (const auto& tile : m_map.scene.getTiles()) {
                // The centre and points close to the rim, where a small error would already pick
                // the neighbour.
                for (const vec2f offset : {vec2f(0, 0), {75, 0}, {-75, 0}, {38, 38}, {-38, -38}, {58, -18}}) {
                    EXPECT_EQ(policy.worldToTile(policy.tileToWorld(*tile) + offset, tile->getLevel(), Clamp::No),
                              tile->getCoords());
                }
            }
        }
    }
}

TEST_F(HexPickingTest, AnyPointClampsToATile)
{
    // The far corner is {5, 2} and not {5, 4}, as columns further right begin at a lower y.
    EXPECT_EQ(m_map.policy().pickTile({5000, 9000}, Clamp::ToGrid), vec2i(5, 2));
    EXPECT_FALSE(m_map.scene.getTile(m_map.policy().pickTile({5000, 9000}, Clamp::No)));

    // A level times 40 would not fit an integer here, and the points below include NaN and
    // infinity. Each still has to clamp to a tile, and rendering from there has to come to an end.
    m_map.tile({0, 0}).setLevel(INT32_MIN);
    m_map.tile({0, 1}).setLevel(INT32_MAX);
    for (const bool isFlipped : {false, true}) {
        m_map.camera->setFlipped(isFlipped);
        for (const float x : {NAN, INFINITY, -3e38F, 50.0F}) {
            for (const float y : {NAN, -INFINITY, 3e38F, 50.0F}) {
                EXPECT_TRUE(m_map.scene.getTile(m_map.policy().pickTile({x, y}, Clamp::ToGrid)));
                EXPECT_TRUE(m_map.scene.getTile(m_map.policy().worldToTile({x, y}, INT32_MIN, Clamp::ToGrid)));
                m_map.camera->setPosition({x, y});
                m_map.scene.render();
            }
        }
    }
}

TEST_F(HexPickingTest, BadMasksAreReported)
{
    // Gives the message of the exception, or an empty string when loading succeeds.
    const auto load = [&](const char* name, int highestLevel) -> std::string {
        try {
            m_map.policy().loadMasks(name, highestLevel);
            return "";
        } catch (const tools::Exception& error) {
            return error.getMessage();
        }
    };
    // Files are named by level and loaded upwards until one is missing, here that of level 4.
    EXPECT_EQ(load(HexMap::kMaskName, INT32_MAX), "Unable to open file \"gfx/masks/hex_mask.4\".");
    write("text.0", "no image");
    EXPECT_EQ(load("text", 0), "Unable to load tile mask from file \"text.0\".");
    m_log.takeProblems();

    writeImage("small.0", {{4, 4}, test::kBlack});
    writeImage("small.1", {{4, 4}, test::kBlack});
    // Masks of the wrong size are logged, not refused. Picking still finds the tile at whose
    // centre, x = 80 and y = 40 + 80, the point lies.
    EXPECT_EQ(load("small", 1), "");
    EXPECT_EQ(m_log.take("Mask Image Width and TileWidth differ!"), 2);
    EXPECT_EQ(m_log.take("Mask Image Height and TileHeight differ!"), 1);
    EXPECT_EQ(m_map.policy().pickTile({80, 120}, Clamp::No), vec2i(0, 1));
}

} // namespace
