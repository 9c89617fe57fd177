/*
 * Checks what the renderer reports to the log when it starts, when asked for its device and when
 * its world is torn down.
 */
#include "tests/render/support/RenderWorld.h"
#include "tests/support/LogCapture.h"

namespace kro::render {
namespace {

TEST(RenderManager, ReportsItsStreamsAndItsDevice)
{
    // Declared outside the inner scope to outlive the world, whose destruction logs the last
    // message.
    test::LogCapture log;
    {
        test::RenderWorld world;
        const RenderManager& renderer = world.getRenderer();
        renderer.logDeviceInfo();
        EXPECT_EQ(log.take("Allocated Renderbuffer in excess of 3072kb."), 1U);
        EXPECT_EQ(log.take("Device: " + renderer.getDeviceInfo().renderer), 1U);
        EXPECT_EQ(log.take("Framebuffer Support: Yes"), 1U);
        EXPECT_FALSE(renderer.hasExtension("GL_EXT_framebuffer")) << "only whole names count";
    }
    EXPECT_EQ(log.take("Deallocated Renderbuffer."), 1U);
}

} // namespace
} // namespace kro::render
