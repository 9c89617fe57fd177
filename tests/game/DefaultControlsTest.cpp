// What keys, wheel and pointer do when no script takes them.

#include "engine/input/InputManager.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIView.h"
#include "game/tactical/TacticalScene.h"
#include "tests/game/support/Game.h"
#include "tests/platform/support/RealInput.h"

namespace {

using namespace kro;
using namespace kro::input;
using namespace std::chrono_literals;

struct DefaultControlsTest : testing::Test, test::Game {
    void SetUp() override
    {
        start();
        // Large enough for the tile coordinates that the tests name, such as {21, 10}.
        test::runScript("Tactical.resizeScene(40, 40)");
    }

    // Sends only the release, without a press before it, and runs one frame so that the effect can
    // be checked on return.
    void release(Key::Code key, Key::Modifiers modifiers = {})
    {
        InputManager::instance().pushKeyEvent({key, Key::State::Up, modifiers});
        step();
    }

    static game::tactical::TacticalScene& map() { return game::tactical::TacticalScene::instance(); }
};

TEST_F(DefaultControlsTest, KeysActOnRelease)
{
    scene::Camera& camera = map().getCamera();
    camera.setLevel(0);
    InputManager::instance().pushKeyEvent({Key::Code::Add, Key::State::Down});
    step();
    EXPECT_EQ(camera.getLevel(), 0);
    // Return without a modifier raises the level just as Add does: 0 goes to 1, 2 and 3, and
    // Subtract brings it back to 2.
    for (const Key::Code key : {Key::Code::Add, Key::Code::Return, Key::Code::Return, Key::Code::Subtract})
        release(key);
    EXPECT_EQ(camera.getLevel(), 2);

    release(Key::Code::F5);
    EXPECT_TRUE(map().getTerrainLayer().hasFlag(scene::layer::HexLayerFlag::DepthOfField));
    release(Key::Code::F1, Key::Modifier::Shift);
    EXPECT_FALSE(ui::UIManager::instance().getView().isShown());

    // With Shift, the key that raised the level above switches full screen instead. The second
    // release switches back, and the camera must have followed the window's new size.
    release(Key::Code::Return, Key::Modifier::Shift);
    EXPECT_TRUE(getPlatform().getVideoMode().fullscreen);
    release(Key::Code::Return, Key::Modifier::Shift);
    EXPECT_EQ(getPlatform().getVideoMode(), VideoMode(1440, 900, 32, false, true, false));
    EXPECT_EQ(camera.getWindowSize(), vec2i(1440, 900));
}

TEST_F(DefaultControlsTest, WheelZoomsWithinTheCamerasLimits)
{
    // Gives the zoom that the camera is heading for after one wheel event in a frame of the given
    // length.
    const auto turn = [this](Pointer::State direction, std::chrono::milliseconds frameTime) {
        InputManager::instance().pushPointerEvent({Pointer::Button::Wheel, direction, 5, 5});
        step(frameTime);
        return map().getCamera().getTargetZoom();
    };
    // Until the page has been painted it takes everything.
    ASSERT_TRUE(runUntil([&] {
        turn(Pointer::State::WheelUp, 20ms);
        return !ui::UIManager::instance().getView().isPointerOverUI();
    }));
    // Turning up lowers the value, and 1 is the least it can reach. The step depends on the frame
    // time: about a second runs into either limit, while 50 ms takes just 0.9 off the maximum.
    EXPECT_EQ(turn(Pointer::State::WheelUp, 1s), 1);
    EXPECT_FLOAT_EQ(turn(Pointer::State::WheelDown, 1001ms), map().getCamera().getMaximumZoom());
    EXPECT_FLOAT_EQ(turn(Pointer::State::WheelUp, 50ms), map().getCamera().getMaximumZoom() - 0.9F);
}

TEST_F(DefaultControlsTest, DiscoveredTileUnderThePointerIsLit)
{
    // A reference to the layer's own list, so the checks below see each change without fetching it
    // again.
    const auto& lit = map().getOverlayLayer().getAdditiveTiles();
    ASSERT_TRUE(runUntil([] {
        InputManager::instance().pushPointerEvent({Pointer::Button::Pointer, Pointer::State::Moved, 100, 200});
        return map().getHoveredTile() && !ui::UIManager::instance().getView().isPointerOverUI();
    }));
    // The pointer is over a tile already, but one that is not discovered stays unlit.
    EXPECT_TRUE(lit.empty());

    map().getHoveredTile()->setDiscovered(true);
    run(40ms);
    ASSERT_EQ(lit.size(), 1U);
    EXPECT_EQ(lit[0].coords, map().getHoveredTile()->getCoords());

    // Painting the body puts the page under the pointer. The pointer keeps its position, yet the
    // tile must lose its light because the page now covers it.
    test::runScript(R"(UI.connect("RootScreen", "").call("run", "document.body.style.background = 'red'"))");
    EXPECT_TRUE(runUntil([&lit] {
        InputManager::instance().pushPointerEvent({Pointer::Button::Pointer, Pointer::State::Moved, 100, 200});
        return lit.empty();
    }));
}

TEST_F(DefaultControlsTest, TheRealPointerLightsUpARaisedTileFromBothSides)
{
    test::runScript("Tactical.fillVisibility(1, true); Tactical.setVisible(true)");
    // The same brush everywhere leaves the raised level as what sets the hill apart from its
    // neighbours.
    map().forEachTile([](game::tactical::Tile& tile) { tile.setBrush("moss_1"); });
    game::tactical::Tile& hill = map().getTile({21, 10});
    hill.setLevel(2);
    // This test moves the system's pointer instead of pushing events, so the window has to be in
    // front to receive it.
    test::focusGameWindow();

    // Moves the pointer to where the camera draws the tile and waits until the map finds that same
    // tile under it, which checks both directions of the conversion. The extra 40 ms let the light
    // appear before a screenshot is taken.
    const auto pointAt = [this](const game::tactical::Tile& tile) {
        const vec2i pixel = map().getCamera().worldToScreen(tile.getPos());
        test::movePointer(pixel.x, pixel.y);
        EXPECT_TRUE(runUntil([&] { return map().getHoveredTile() == &tile; }));
        run(40ms);
        return pixel;
    };
    for (const bool isFlipped : {false, true}) {
        if (isFlipped)
            map().getCamera().setFlipped(true);
        // Points at another tile first, so that the hill is unlit in the first screenshot. In the
        // second pass this also takes the light off the hill that the first pass left on.
        pointAt(map().getTile({19, 10}));
        const render::Image before = takeScreenshot();
        const vec2i pixel = pointAt(hill);
        const color unlit = before.at(pixel.x, pixel.y);
        // The light adds 0x33, or 51, to green: an unlit 80 must become 131, give or take 2. The
        // ground must not be too bright for this, as a green above 204 would pass 255.
        EXPECT_NEAR(takeScreenshot("lit_tile").at(pixel.x, pixel.y).g, unlit.g + 0x33, 2);
    }
}

} // namespace
