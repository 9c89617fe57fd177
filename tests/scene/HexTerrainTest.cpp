/*
 * Draws a small hexagon map and compares single pixels of the picture with the colour they should
 * have: shading, shadows, transitions, fog, highlights, figures and overlay. A test sets up tiles
 * and figures, calls look() to choose the camera's level and draw, and then reads pixels at
 * offsets from a tile's top. Each test runs unflipped and flipped, with beside() turning screen
 * directions into grid ones. The last tests deal with large amounts, a change of video mode, and
 * the cost of a frame.
 */
#include "engine/scene/entity/Plane.h"
#include "engine/scene/layer/HexOverlayTileLayer.h"
#include "engine/scene/layer/QuadTreeEntityLayer.h"
#include "tests/scene/support/HexMap.h"
#include "tests/scene/support/Probe.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace kro;
using namespace kro::scene;
using namespace std::chrono_literals;
using layer::HexLayerFlag;
using layer::TileHighlight;
using test::HexMap;
using test::isColor;

// Fractions are cut off, so white at 0.7 gives 178. Alpha is not shaded.
color shaded(color fill, float share)
{
    return {std::uint8_t(fill.r * share), std::uint8_t(fill.g * share), std::uint8_t(fill.b * share), fill.a};
}

/// The parameter says whether the camera is flipped. Directions in these tests are those on the screen.
class HexTerrainTest : public testing::TestWithParam<bool>, public test::SceneWorld {
protected:
    static constexpr vec2i kMiddle{3, 1};

    HexTerrainTest() : SceneWorld(900, 700)
    {
        m_map.camera->setFlipped(GetParam());
        m_map.scene.addLayer(m_overlay, m_map.camera, "overlay");
    }

    static vec2i beside(hex::Direction direction, vec2i coords = kMiddle)
    {
        // A flipped camera shows the southern neighbour in the north, so the offset of the
        // opposite direction is taken.
        return coords + hex::kOffsets[GetParam() ? hex::opposite(direction) : direction];
    }

    /// A figure whose feet are on the centre of the tile's top.
    auto addFigure(vec2i coords, Brush* brush)
    {
        auto figure = tools::makeIntrusive<entity::Plane>();
        figure->getSprite().setBrush(brush);
        // Level and position are read from the tile once. A test therefore sets the tile's level
        // before it adds the figure, since a later change would leave the figure where it was.
        figure->setLevel(m_map.tile(coords).getLevel());
        figure->setPosition(m_map.policy().coordsToWorld(coords));
        m_map.actors->add(figure);
        return figure;
    }

    Brush* addFigureBrush(const std::string& name, color fill)
    {
        // The offset is half the height of 120, which puts the feet rather than the middle at the
        // figure's position.
        return addBrush(name, render::Image({20, 120}, fill), 1, {.offset = {0, 60}});
    }

    void look(int level)
    {
        m_map.camera->setLevel(level);
        m_map.draw();
    }

    test::LogCapture m_log;
    HexMap m_map{*this, {6, 6}};
    tools::TIntrusiveSmartPointer<layer::HexOverlayTileLayer> m_overlay = new layer::HexOverlayTileLayer(160, 80, 40);
};

INSTANTIATE_TEST_SUITE_P(Camera, HexTerrainTest, testing::Bool(),
                         [](const auto& each) { return each.param ? "Flipped" : "Unflipped"; });

TEST_P(HexTerrainTest, LevelsAreShadedStackedAndCutAtTheCamera)
{
    m_map.tile(kMiddle).setLevel(2);
    addFigure(kMiddle, addFigureBrush("figure", test::kGreen));
    // Level 2 lifts the top by 80 and the hexagon reaches 40 below its centre, so the column ends
    // at -120 and this is one pixel above.
    const vec2f foot(0, -119);

    look(3);
    // Each level below the camera costs a tenth: three levels leave 0.7, one leaves 0.9.
    EXPECT_THAT(m_map.pixelOn({0, 0}), isColor(shaded(test::kWhite, 0.7F)));
    EXPECT_THAT(m_map.pixelOn(kMiddle, {30, 0}), isColor(shaded(test::kWhite, 0.9F)));
    EXPECT_THAT(m_map.pixelOn(kMiddle, {0, 10}), isColor(test::kGreen));
    // A piece grows lighter towards its top edge: here a ninth of the way up, on levels 0 and 1.
    EXPECT_THAT(m_map.pixelOn(kMiddle, foot), isColor(shaded(HexMap::kSideColor, 0.7F + 0.26F * 0.11F)));
    // One piece of 40 higher, the side starts from the shade of level 1: 0.8 + 0.2 * 0.11 is about
    // 0.82, against 0.73 at the foot.
    EXPECT_THAT(m_map.pixelOn(kMiddle, foot + vec2f(0, 40)), isColor(shaded(HexMap::kSideColor, 0.8F + 0.2F * 0.11F)));
    // The shadows have the shade 0.9 of the hill that casts them, not the 0.7 of the ground
    // around. The figure stands in front of the northern one.
    for (const hex::Direction direction : {hex::NorthWest, hex::North, hex::NorthEast})
        EXPECT_THAT(m_map.pixelOn(kMiddle, HexMap::getShadowSpot(direction) + vec2f(-3, 0)),
                    isColor(direction == hex::North ? test::kGreen : shaded(HexMap::kShadowColor, 0.9F)));

    look(1);
    // Seen from level 1 the column is cut 40 below its real top, and the offset counts from that
    // real top. The pixel at 10 then lies above the cut, where the ground behind shows at 0.9, as
    // a figure on level 2 is not drawn either.
    EXPECT_THAT(m_map.pixelOn(kMiddle, {0, -40}), isColor(HexMap::kInsideColor));
    EXPECT_THAT(m_map.pixelOn(kMiddle, {0, 10}), isColor(shaded(test::kWhite, 0.9F))) << "neither top nor figure";
}

TEST_P(HexTerrainTest, ShadowsFallOnlyOnLowerTilesBehind)
{
    m_map.tile(kMiddle).setLevel(1);
    // Equal height takes no shadow, so the north-eastern spot stays white while the lower tile in
    // the north is darkened.
    m_map.tile(beside(hex::NorthEast)).setLevel(1);
    look(1);
    EXPECT_THAT(m_map.pixelOn(kMiddle, HexMap::getShadowSpot(hex::North)), isColor(HexMap::kShadowColor));
    EXPECT_THAT(m_map.pixelOn(kMiddle, HexMap::getShadowSpot(hex::NorthEast)), isColor(test::kWhite));
}

TEST_P(HexTerrainTest, TheHigherPriorityDrawsItsTransitionOnAllSides)
{
    m_map.drawable(kMiddle) = {.brush = m_map.markedGround, .tint = test::kBlue, .blendPriority = 200};
    m_map.terrain->setTransitions(m_map.markedGround, m_map.edges);
    const auto getEdge = [&](hex::Direction side) {
        // Reads the neighbour, at the spot next to the middle tile, where a transition drawn by
        // the middle tile would lie.
        return m_map.pixelOn(beside(side), HexMap::getSpot(hex::opposite(side)));
    };

    look(0);
    for (int side = 0; side < hex::kDirectionCount; ++side)
        EXPECT_THAT(getEdge(hex::Direction(side)), isColor(test::kBlue)) << side;

    // With equal priorities the middle tile no longer draws over these two neighbours.
    m_map.drawable(beside(hex::North)).blendPriority = 200;
    m_map.drawable(beside(hex::South)).blendPriority = 200;
    look(0);
    EXPECT_THAT(getEdge(hex::North), isColor(test::kWhite));
    EXPECT_THAT(getEdge(hex::South), isColor(test::kWhite));
}

TEST_P(HexTerrainTest, TransitionsClimbAColumnOnlyWhenTheyBlendIntoSockets)
{
    m_map.drawable(kMiddle) = {.brush = m_map.markedGround, .tint = test::kBlue};
    m_map.tile(beside(hex::North)).setLevel(1);
    const auto showsOnFoot = [&](bool blendsIntoSockets, int level) {
        // The changed flag is handed over again before each picture.
        m_map.edges.blendsIntoSockets = blendsIntoSockets;
        m_map.terrain->setTransitions(m_map.markedGround, m_map.edges);
        look(level);
        // The pixel lies 80 up, on the southern part of the northern neighbour at ground height,
        // which is the foot of its column once that rises. No red there means the blue transition,
        // in whatever shade.
        return m_map.pixelOn(kMiddle, vec2f(0, 80) + HexMap::getSpot(hex::South)).r == 0;
    };
    EXPECT_TRUE(showsOnFoot(true, 1));
    EXPECT_FALSE(showsOnFoot(false, 1));
    // From level 0 the neighbour is cut at the ground, so there is no side to climb.
    EXPECT_FALSE(showsOnFoot(true, 0));
}

TEST_P(HexTerrainTest, FogGreysTilesAndUndiscoveredOnesAreHoles)
{
    const vec2i fogged = beside(hex::SouthWest);
    const vec2i hidden = beside(hex::SouthEast);
    for (const vec2i coords : {kMiddle, fogged}) {
        m_map.tile(coords).setDiscovered(true);
        m_map.drawable(coords).tint = test::kRed;
    }
    // The fogged tile is discovered but keeps its fog, and the hidden one is left undiscovered.
    m_map.tile(kMiddle).setFogged(false);
    m_map.drawable(fogged).highlight = TileHighlight::Range;
    addFigure(hidden, addFigureBrush("figure", test::kGreen));

    look(0);
    // Until the flags are set, fog and discovery make no difference to the picture.
    EXPECT_THAT(m_map.pixelOn(fogged, {30, 0}), isColor(test::kRed));
    EXPECT_THAT(m_map.pixelOn(hidden, {0, 10}), isColor(test::kGreen));

    m_map.terrain->setFlag(HexLayerFlag::FogShading);
    m_map.terrain->setFlag(HexLayerFlag::HideUndiscovered);
    // With a fog shade of 0 only the loss of colour is left: full red becomes the grey 0.3 * 255,
    // cut to 76.
    m_map.terrain->setFogShade(0);
    look(0);
    EXPECT_THAT(m_map.pixelOn(kMiddle), isColor(test::kRed));
    EXPECT_THAT(m_map.pixelOn(fogged, {30, 0}), isColor({76, 76, 76, 255}));
    EXPECT_THAT(m_map.pixelOn(fogged), isColor(test::kBlue)) << "highlights keep their colour";
    // The figure goes with its tile, so nothing at all is drawn here.
    EXPECT_EQ(m_map.pixelOn(hidden, {0, 10}), test::kClear);
}

TEST_P(HexTerrainTest, HighlightsVariantsAndAmbientLight)
{
    m_map.drawable({0, 1}).highlight = TileHighlight::ZoneOfControl;
    m_map.drawable({1, 1}).highlight = TileHighlight::Range;
    m_map.drawable({2, 1}).highlight = TileHighlight::Target;
    m_map.drawable({3, 1}).brush = m_map.markedGround;
    m_map.drawable({4, 1}) = {.brush = m_map.markedGround, .variant = layer::TileVariant::Mirrored};
    look(0);
    // The columns were given their highlights in the order of the expected colours.
    for (int column = 0; column < 3; ++column)
        EXPECT_THAT(m_map.pixelOn({column, 1}), isColor(HexMap::kHighlightColors[column]));
    // The ground's red mark is left of the centre. Mirroring moves it to the other side, so the
    // same spot is white on the next tile.
    EXPECT_THAT(m_map.pixelOn({3, 1}, {-30, 0}), isColor(test::kRed));
    EXPECT_THAT(m_map.pixelOn({4, 1}, {-30, 0}), isColor(test::kWhite));

    m_map.terrain->setFlag(HexLayerFlag::DepthOfField);
    m_map.scene.setAmbientColor({255, 128, 255, 255});
    look(0);
    EXPECT_THAT(m_map.pixelOn({0, 0}), isColor({255, 128, 255, 255}));
    // Three quarters blue over a quarter of the tinted ground: 255 / 4 gives 63 and 128 / 4 gives
    // 32.
    EXPECT_THAT(m_map.pixelOn({1, 1}), isColor({63, 32, 255, 255})) << "the range is translucent";
    EXPECT_EQ(getContext(material::kSprite).ambientColor, m_map.scene.getAmbientColor());
}

TEST_P(HexTerrainTest, EntitiesStandBetweenTheRows)
{
    m_map.tile(beside(hex::North)).setLevel(3);
    m_map.tile(beside(hex::South)).setLevel(2);
    addFigure(kMiddle, addFigureBrush("figure", test::kGreen));
    look(2);
    // The southern tile's centre is 80 lower and its level lifts it by 80, so its top covers the
    // figure up to 40 above the feet.
    EXPECT_THAT(m_map.pixelOn(kMiddle, {0, 20}), isColor(test::kWhite)) << "the hill in front hides its feet";
    EXPECT_THAT(m_map.pixelOn(kMiddle, {0, 110}), isColor(test::kGreen)) << "it hides the hill behind";

    // Its tile lies below the view, its head inside.
    m_map.tile(beside(hex::South)).setLevel(0);
    // Half the view is 350 high, so its lower edge is 115 above the tile's centre. Only the last 5
    // pixels of the 120 high figure are inside, and the entity must not be dropped along with its
    // tile.
    m_map.camera->setPosition(m_map.policy().coordsToWorld(kMiddle) + vec2f(0, 350 + 115));
    look(0);
    EXPECT_THAT(m_map.pixelOn(kMiddle, {0, 118}), isColor(test::kGreen));
}

TEST_P(HexTerrainTest, OverlayHexagonsLieOnTheVisibleTopsForOneFrame)
{
    // There is no tile at this place, yet its hexagon is drawn, at ground height.
    const vec2i offMap{-1, 3};
    m_map.tile(kMiddle).setLevel(3);
    m_map.drawable({1, 1}).tint = test::kRed;
    m_map.camera->setZoom(2);
    m_overlay->getBlendedTiles() = {{kMiddle, test::kBlue}, {offMap, test::kGreen}, {{INT32_MAX, INT32_MIN}, {}}};
    m_overlay->getAdditiveTiles() = {{{1, 1}, test::kGreen}};
    look(1);
    // From level 1 the visible top is (3 - 1) * 40 = 80 below the real one. The first pixel is
    // close to the right corner of that hexagon, the next is 44 above its centre and so just
    // outside.
    EXPECT_THAT(m_map.pixelOn(kMiddle, {74, -80}), isColor(test::kBlue));
    EXPECT_THAT(m_map.pixelOn(kMiddle, {0, -36}), testing::Not(isColor(test::kBlue)));
    EXPECT_THAT(m_map.pixelOn(offMap), isColor(test::kGreen));
    // The red ground is one level below the camera, 0.9 * 255 = 229, and the green is added to it.
    EXPECT_THAT(m_map.pixelOn({1, 1}), isColor({229, 255, 0, 255}));
    // Additive drawing must not leave its blend mode behind for whatever is drawn next.
    EXPECT_EQ(getContext(material::kSimple).blendMode, render::BlendMode::Alpha);

    m_overlay->setClearsAfterDrawing(false);
    m_overlay->getBlendedTiles() = {{kMiddle, test::kBlue}};
    look(1);
    EXPECT_EQ(m_map.pixelOn(offMap), test::kClear);
    // With clearing switched off, the list still holds its hexagon after the frame.
    EXPECT_EQ(m_overlay->getBlendedTiles().size(), 1);
}

TEST_P(HexTerrainTest, MoreThanTheStreamsAndTheTextureTableHoldIsAllDrawn)
{
    m_map.resize({100, 100});
    m_map.camera->setZoom(15);
    for (int i = 0; i < 20; ++i)
        addFigure({50, 15 + i}, addBrush(tools::concat("figure", i), test::kGreen, {60, 60}));
    for (const auto& tile : m_map.scene.getTiles()) {
        // Columns 0 to 40 get two hexagons a tile, 41 * 100 * 2 = 8200 in all. The figures stand
        // in column 50, where no hexagon can cover them, and each has a brush of its own.
        if (tile->getCoords().x > 40)
            continue;
        m_overlay->getBlendedTiles().insert(m_overlay->getBlendedTiles().end(), 2, {tile->getCoords(), test::kRed});
    }

    look(0);
    for (const auto& tile : m_map.scene.getTiles()) {
        const vec2i coords = tile->getCoords();
        const color bare = m_map.actors->getEntities(coords).empty() ? test::kWhite : test::kGreen;
        ASSERT_EQ(m_map.pixelOn(coords), coords.x <= 40 ? test::kRed : bare) << testing::PrintToString(coords);
    }
}

TEST_P(HexTerrainTest, ThePictureIsTheSameAfterAChangeOfVideoMode)
{
    Brush* figure = addFigureBrush("figure", test::kGreen);
    m_map.terrain->setFlag(HexLayerFlag::FogShading);
    m_map.terrain->setTransitions(m_map.ground, m_map.edges);
    for (const auto& tile : m_map.scene.getTiles()) {
        const vec2i coords = tile->getCoords();
        const bool isMoss = (coords.x + coords.y) % 3 != 0;
        // A hill of level 3 in the middle, falling by one level with each step.
        tile->setLevel(std::max(0, 3 - hex::distance(coords, kMiddle)));
        tile->setFogged(coords.x == 0);
        m_map.drawable(coords) = {m_map.ground, isMoss ? color{90, 170, 70, 255} : color{220, 200, 130, 255}, isMoss};
        // Rows can be negative, and & 3 still gives 0 to 3: -2 becomes 2.
        m_map.drawable(coords).highlight = TileHighlight(coords.x == 5 ? coords.y & 3 : 0);
        if (coords.x % 3 == 1 && coords.y % 2 == 0)
            addFigure(coords, figure);
    }
    m_map.camera->setLevel(2);
    const render::Image before = m_map.draw();
    test::saveScreenshot(before, GetParam() ? "terrain_flipped" : "terrain");

    changeVideoMode(1000, 800);
    const render::Image& after = m_map.draw();
    ASSERT_EQ(after.getSize(), vec2i(1000, 800));
    for (int y = 0; y < 700; ++y) {
        for (int x = 0; x < 900; ++x) {
            // The view grows by 100 each way around the same centre, so the old picture starts 50
            // further in. Comparing directly first spares the matcher for the many equal pixels.
            if (after.at(x + 50, y + 50) != before.at(x, y)) {
                ASSERT_THAT(after.at(x + 50, y + 50), isColor(before.at(x, y))) << x << ", " << y;
            }
        }
    }
}

TEST_P(HexTerrainTest, ASteadyFrameTakesOneDrawCallNoMemoryAndOnlyTheTilesInView)
{
    m_map.resize({256, 256});
    m_map.camera->setZoom(2);
    const auto effects = tools::makeIntrusive<layer::QuadTreeEntityLayer>(m_map.terrain->getBounds(), 5);
    m_map.scene.addLayer(effects, m_map.camera, "effects");
    effects->add(test::Probe::at(m_map.camera->getPosition()));

    Brush* brush = addFigureBrush("figure", test::kGreen);
    // All 60 figures share one brush, as one draw call has to do for the whole frame.
    for (int i = 0; i < 60; ++i)
        addFigure({124 + i % 8, 60 + i / 8}, brush);
    int visits = 0;
    for (const auto& tile : m_map.scene.getTiles()) {
        const auto probe = test::Probe::at(m_map.policy().tileToWorld(*tile));
        // A probe on each tile counts how many tiles' entities are rendered.
        probe->onShown = [&] { ++visits; };
        m_map.actors->add(probe);
    }
    const std::function<void()> runFrame = [&] {
        step(16ms);
        m_map.scene.update(0.016F);
        m_map.scene.render();
    };
    // The first frame may still allocate. The visits are checked before a second frame adds to
    // them.
    runFrame();
    // At zoom 2 the view spans 1800 by 1400, which is 15 columns of 120 and 18 rows of 80. The
    // upper bound leaves room for tiles that only reach into the view.
    EXPECT_THAT(visits, testing::AllOf(testing::Ge(15 * 18), testing::Le(18 * 24)));

    const test::AllocationCounter allocations;
    EXPECT_EQ(countDrawCalls(runFrame), 1);
    EXPECT_EQ(allocations.getCount(), 0);
}

} // namespace
