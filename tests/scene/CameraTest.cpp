/*
 * Tests the scene camera in a window of 1280 by 720, on which most expected numbers rest. Time
 * passes through runFrame, which steps the world and then updates the camera with the same
 * duration. The tests cover zooming, moving, quakes, bounds, conversion between screen and world,
 * flipping, levels and extreme input.
 */
#include "engine/scene/Camera.h"

#include "tests/scene/support/Probe.h"
#include "tests/scene/support/SceneWorld.h"

#include <cmath>

namespace {

using namespace kro;
using namespace kro::scene;
using namespace std::chrono_literals;

class CameraTest : public testing::Test, public test::SceneWorld {
protected:
    CameraTest() : SceneWorld(1280, 720) {}

    void runFrame(std::chrono::milliseconds duration)
    {
        // The step begins a new frame; without it the camera ignores a further update, as the zoom
        // test shows.
        step(duration);
        m_camera.update(std::chrono::duration<float>(duration).count());
    }

    Camera m_camera;
};

TEST_F(CameraTest, ZoomApproachesItsTargetWithinItsRange)
{
    m_camera.setTargetZoom(2);
    runFrame(100ms);
    // A tenth of a second covers 80 percent of the way from 1 to 2.
    EXPECT_FLOAT_EQ(m_camera.getZoom(), 1.8F);
    m_camera.update(0.1F);
    EXPECT_FLOAT_EQ(m_camera.getZoom(), 1.8F) << "a second update in one frame";
    runFrame(1s);
    EXPECT_EQ(m_camera.getZoom(), 2);

    m_camera.setTargetZoom(20);
    runFrame(1s);
    EXPECT_EQ(m_camera.getZoom(), 16);
    m_camera.setZoom(0.2F);
    EXPECT_EQ(m_camera.getZoom(), 1);
    m_camera.setZoom(1.337F);
    // 1280 * 1.337 is 1711.36 and 720 * 1.337 is 962.64; both are rounded to whole units.
    EXPECT_EQ(m_camera.getViewSize(), vec2f(1711, 963));
}

TEST_F(CameraTest, MovesWithEasingAndArrivesExactly)
{
    // The first argument is a speed in units per second: 1024 * 0.016 gives the 16.384 expected
    // below.
    EXPECT_TRUE(m_camera.moveTo(1024, {1000, 0}));
    runFrame(16ms);
    EXPECT_FLOAT_EQ(m_camera.getPosition().x, 16.384F);

    m_camera.setPosition({0, 0});
    m_camera.moveTo(1024, {60, -80});
    runFrame(16ms);
    // The way is 100 long, so y takes -0.8 of each step, and the easing slows this one to about a
    // quarter.
    EXPECT_NEAR(m_camera.getPosition().y, -0.8 * 16.384 * 0.2477, 0.01);
    for (int frame = 0; frame < 5; ++frame)
        runFrame(1s);
    EXPECT_EQ(m_camera.getPosition(), vec2f(60, -80));
    EXPECT_FALSE(m_camera.isMoving());

    EXPECT_FALSE(m_camera.moveTo(0, {60, -80}));
    // Speed 0 jumps to the target at once, and the result is false if the camera is already there.
    EXPECT_TRUE(m_camera.moveTo(0, {5, 5}));
    EXPECT_EQ(m_camera.getPosition(), vec2f(5, 5));

    m_camera.moveTo(1024, {900, 5});
    m_camera.cancelMovement();
    runFrame(1s);
    EXPECT_EQ(m_camera.getPosition(), vec2f(5, 5));
}

TEST_F(CameraTest, QuakeGoesOutAndBackUnlessAMoveRuns)
{
    m_camera.quake({0, 1}, 100, 0.1F, 0.2F);
    // The way out takes 0.1 s and the way back 0.2 s. After 50 ms it is halfway out; after 200 ms,
    // halfway back, so y is 50 both times. At 250 ms a quarter is left, and at 310 ms nothing.
    for (const auto& [duration, y] : {std::pair(50ms, 50), {150ms, 50}, {50ms, 25}, {60ms, 0}}) {
        runFrame(duration);
        EXPECT_NEAR(m_camera.getPosition().y, y, 0.01);
        EXPECT_TRUE(m_camera.isMoving());
    }

    // Two durations of zero must not lead to a division by zero.
    m_camera.quake({0, 1}, 100, 0, 0);
    runFrame(0ms);
    EXPECT_EQ(m_camera.getPosition(), vec2f(0, 0));

    m_camera.moveTo(100, {500, 0});
    m_camera.quake({0, 1}, 100, 1, 1);
    runFrame(500ms);
    // Half a second at speed 100 makes 50, and y stays 0 because the quake was refused.
    EXPECT_EQ(m_camera.getPosition(), vec2f(50, 0));
}

TEST_F(CameraTest, BoundsHoldTheViewAndLimitTheZoom)
{
    m_camera.setBounds({0, 3840, 0, 1440});
    m_camera.setBoundsEnabled(true);
    EXPECT_EQ(m_camera.getPosition(), vec2f(640, 360));
    // The map is 3 views wide but just 2 high, and the smaller ratio counts.
    EXPECT_EQ(m_camera.getMaximumZoom(), 2);
    EXPECT_TRUE(m_camera.isNear({0, 0}, 3));
    // The point is first moved into the bounds: (0, 0) becomes (640, 360), where the camera is,
    // while (644, 0) becomes (644, 360), which is 4 away.
    EXPECT_FALSE(m_camera.isNear({644, 0}, 3));
    m_camera.moveTo(100, {9000, 9000});
    EXPECT_EQ(m_camera.getDestination(), vec2f(3200, 1080));

    // A map smaller than the window pushes the maximum below the minimum; the zoom must not jump between the two.
    m_camera.setBounds({0, 640, 0, 720});
    // The maximum is now 640 / 1280 = 0.5 and wins over the usual minimum of 1.
    m_camera.setZoom(0.1F);
    for (int frame = 0; frame < 3; ++frame) {
        runFrame(16ms);
        EXPECT_EQ(m_camera.getZoom(), 0.5F);
    }

    changeVideoMode(320, 240);
    // In the smaller window the maximum is 640 / 320 = 2, so the minimum applies again and lifts
    // the zoom from 0.5 to 1.
    EXPECT_EQ(m_camera.getViewSize(), vec2f(320, 240));
    EXPECT_EQ(m_camera.getMaximumZoom(), 2);
}

TEST_F(CameraTest, ConvertsBetweenScreenAndWorldAndFlips)
{
    m_camera.setZoom(2);
    m_camera.setPosition({1000, 500});
    // At zoom 2 the view is 2560 by 1440, so its upper left corner is (1000 - 1280, 500 + 720).
    EXPECT_EQ(m_camera.screenToWorld({0, 0}), vec2f(-280, 1220));
    EXPECT_EQ(m_camera.getViewCorners()[0], vec2f(-280, 1220));
    EXPECT_EQ(m_camera.worldToScreen(m_camera.screenToWorld({77, 701})), vec2i(77, 701));

    m_camera.setFlipExtent({1200, 800});
    m_camera.setFlipped(true);
    // Flipping mirrors the position within the extent: 1200 - 1000 and 800 - 500. Each call with
    // true mirrors again, so the second one leads back.
    EXPECT_EQ(m_camera.getPosition(), vec2f(200, 300));
    m_camera.setFlipped(true);
    EXPECT_EQ(m_camera.getPosition(), vec2f(1000, 500));

    m_camera.setLevelRange(1, 3);
    EXPECT_EQ(m_camera.getLevel(), 1);
    // Adding this to the level would overflow 32 bits, yet the result has to stop at the end of
    // the range.
    EXPECT_EQ(m_camera.changeLevel(INT32_MAX), 3);
    EXPECT_EQ(m_camera.changeLevel(INT32_MIN), 1);
}

TEST_F(CameraTest, StaysFiniteWhateverItIsGiven)
{
    for (const float value : {NAN, INFINITY, -INFINITY, 3e38F, -3e38F, 3e38F}) {
        m_camera.moveBy({value, value});
        // The second move matters: 3e38 twice exceeds the largest float, about 3.4e38, and would
        // become infinite.
        m_camera.moveBy({value, value});
        m_camera.setZoom(value);
        m_camera.quake({1, 0}, value, 1, value);
        runFrame(500ms);
        m_camera.moveTo(value, {-value, -value});
        m_camera.setTargetZoom(value);
        runFrame(500ms);
        const vec2f position = m_camera.getPosition();
        EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(m_camera.getZoom()));
        // The results are not compared; the calls just have to cope. Casting a float to an integer
        // that cannot hold it is undefined.
        std::ignore = m_camera.worldToScreen({value, -value});
        std::ignore = m_camera.screenToWorld({INT32_MIN, INT32_MAX});
    }
}

} // namespace
