/*
 * Covers the slanted tile grid, resizing of a scene's tiles, and the frame loop of controllers,
 * layers and cameras. Controllers and probes write letters into a string, so one comparison shows
 * both what ran and in which order. Several callbacks call back into the scene that is running
 * them, which must neither recurse nor upset the work in progress.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/layer/QuadTreeEntityLayer.h"
#include "engine/tools/Exception.h"
#include "tests/scene/support/Probe.h"
#include "tests/time/support/ManualClock.h"

#include <gmock/gmock.h>

namespace {

using namespace kro;
using namespace kro::scene;
using namespace std::chrono_literals;
using test::Probe;

std::unique_ptr<ITile> makeTile()
{
    return std::make_unique<ITile>();
}

TEST(TileGridTest, ColumnsStartLowerWithEveryStride)
{
    // With stride 2, column x starts at -(x / 2): column 9 holds rows -4 to 3 and column 1 holds 0
    // to 7.
    const layer::TileGrid<int> grid({10, 8}, 2);
    for (const vec2i coords : {vec2i(0, 0), {9, -4}, {9, 3}, {1, 7}}) {
        EXPECT_TRUE(grid.isValid(coords));
        EXPECT_EQ(grid.toCoords(grid.toIndex(coords)), coords);
    }
    // The extreme values would overflow if the column's shift were added to the row unchecked.
    for (const vec2i coords : {vec2i(9, 4), {9, -5}, {1, 8}, {-1, 0}, {10, 0}, {9, INT32_MAX}, {INT32_MIN, INT32_MIN}})
        EXPECT_EQ(grid.find(coords), nullptr);
    EXPECT_EQ(grid.clamp({50, 50}), vec2i(9, 3));
    EXPECT_EQ(grid.clamp({4, -9}), vec2i(4, -2));
    // A stride of 0 means no slant, and must not be divided by.
    EXPECT_TRUE(layer::TileGrid<int>({10, 8}, 0).isValid({9, 7}));
}

TEST(SceneTest, ResizingKeepsTheTilesThatRemain)
{
    Scene scene(makeTile);
    scene.setGridStride(2);
    scene.resize(4, 4);
    const tools::WeakRef<ITile> kept = scene.getTile({2, 1});
    const tools::WeakRef<ITile> cut = scene.getTile({3, 0});

    // Column 3 is dropped and the columns grow, so the surviving tiles get new indices but keep
    // their coordinates.
    scene.resize(3, 6);
    EXPECT_EQ(scene.getTile({2, 1}), kept.get());
    EXPECT_FALSE(cut);
    scene.resize(4, 4);
    for (const auto& tile : scene.getTiles())
        EXPECT_EQ(scene.getTile(tile->getCoords()), tile.get());
    EXPECT_EQ(scene.getTile({3, -1})->getCoords(), vec2i(3, -1));

    for (const vec2i size : {vec2i(-1, 4), {4, INT32_MIN}, {INT32_MAX, INT32_MAX}, {4096, 4096}})
        EXPECT_THROW(scene.resize(size.x, size.y), tools::Exception);
    // A refused size leaves the existing tiles alone.
    EXPECT_TRUE(kept);

    scene.clear();
    EXPECT_FALSE(kept);
    EXPECT_EQ(scene.getTiles().getSize(), vec2i(0, 0));
    // Clearing drops the tiles but not the stride.
    EXPECT_EQ(scene.getTiles().getStride(), 2);
}

TEST(SceneTest, ANewTileMayClearTheSceneThatIsBeingResized)
{
    // The first resize makes 9 tiles, so the 12th is the third new one of the second resize. The
    // counter then runs below zero, so the scene is cleared once.
    int tilesUntilClearing = 12;
    Scene scene([&] {
        if (--tilesUntilClearing == 0)
            scene.clear();
        return makeTile();
    });
    scene.resize(3, 3);
    scene.resize(5, 5);
    EXPECT_THAT(scene.getTiles().getCellCount(), 25);
    for (const auto& tile : scene.getTiles())
        EXPECT_TRUE(tile);
}

struct Deed final : controller::IController {
    explicit Deed(std::function<void()> deed) : act(std::move(deed)) {}
    void update(float /*seconds*/) override { act(); }

    std::function<void()> act;
};

TEST(SceneTest, ControllersRunInOrderAndJoinOrLeaveBetweenFrames)
{
    Scene first(makeTile);
    Scene second(makeTile);
    std::string trace;
    const auto runFrame = [&] {
        first.update(1);
        // Letters before the bar come from the first scene, those after it from the second.
        trace += '|';
        second.update(1);
        return std::exchange(trace, {});
    };
    const auto late = tools::makeIntrusive<Deed>([&] { trace += 'c'; });
    const auto traveller = tools::makeIntrusive<Deed>([&] { trace += 'a'; });
    first.addController(traveller);
    first.addController(tools::makeIntrusive<Deed>([&] {
        trace += 'b';
        first.addController(late);
        // The nested update must run nothing, or letters would repeat.
        first.update(1);
    }));
    first.setVisible(false);
    // The controller added during the frame waits for the next one; being invisible does not stop
    // controllers.
    EXPECT_EQ(runFrame(), "ab|");
    // It is added again in each frame, yet runs once.
    EXPECT_EQ(runFrame(), "abc|");

    traveller->leaveScene(&second);
    EXPECT_EQ(runFrame(), "bc|") << "it arrives disabled";
    EXPECT_EQ(traveller->getOwner(), &second);
    traveller->setEnabled(true);
    EXPECT_EQ(runFrame(), "bc|a");

    first.addController(traveller);
    // Adding it to the first scene takes it from the second and puts it last.
    EXPECT_EQ(runFrame(), "bca|");
    traveller->leaveScene();
    EXPECT_EQ(runFrame(), "bc|");
    EXPECT_EQ(traveller->getReferenceCount(), 1);
    first.setActive(false);
    EXPECT_EQ(runFrame(), "|");
}

TEST(SceneTest, UpdatesAndRendersOnlyWhatIsActiveAndVisible)
{
    test::SteppedTime time;
    Scene scene(makeTile);
    const auto camera = tools::makeIntrusive<Camera>();
    std::string shown;
    for (const char* name : {"a", "b"}) {
        // Empty bounds and a single level leave just the root, whose entities show from anywhere.
        const auto layer = tools::makeIntrusive<layer::QuadTreeEntityLayer>(Rect{}, 1);
        const auto probe = Probe::at({0, 0});
        probe->onShown = [&, name] {
            shown += name;
            // Rendering from within a rendering must do nothing, or the names would appear more
            // than once.
            scene.render();
        };
        layer->add(probe);
        scene.addLayer(layer, camera, name);
    }
    // At 100 units a second the camera gains 100 a frame, not 200, although two layers share it.
    camera->moveTo(100, {1000, 0});
    const auto runFrame = [&] {
        shown.clear();
        time.step(1s);
        scene.update(1);
        scene.render();
        return std::pair(shown, camera->getPosition().x);
    };

    EXPECT_THAT(runFrame(), testing::Pair("ab", 100));
    scene.getLayers()[0].layer->setVisible(false);
    EXPECT_THAT(runFrame(), testing::Pair("b", 200));
    scene.setVisible(false);
    // An invisible scene still moves its camera; an inactive one neither moves nor draws.
    EXPECT_THAT(runFrame(), testing::Pair("", 300));
    scene.setVisible(true);
    scene.setActive(false);
    EXPECT_THAT(runFrame(), testing::Pair("", 300));
}

} // namespace
