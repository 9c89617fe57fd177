/*
 * Draws into off-screen targets and reads them back to check their size, orientation, clearing and
 * depth testing. Quads go to the target on top of the renderer's stack, or to the screen once the
 * stack is empty, so a target must be popped before the screen can be drawn to again.
 */
#include "engine/render/RenderTarget.h"

#include "engine/render/ProceduralTextureResource.h"
#include "engine/tools/ByteBuffer.h"
#include "tests/render/DrawingTest.h"

namespace kro::render {
namespace {

using namespace test;

class RenderTargetTest : public DrawingTest {
protected:
    tools::TIntrusiveSmartPointer<RenderTarget> m_target = tools::makeIntrusive<RenderTarget>();
};

TEST_F(RenderTargetTest, ReadsBackTheUsedAreaUprightAsPng)
{
    TextureResource* texture = addTexture("quarters.png", makeQuarters(2));
    m_target->clearOnBind = true;
    getRenderer().clearScreen();
    tools::ByteBuffer buffer;

    for (const vec2i size : {vec2i(600, 90), vec2i(20, 30)}) {
        m_target->fit(size);
        m_target->push();
        m_context->addQuad(makeSquare({-8, -8}, 16), texture);
        getRenderer().popRenderTarget(*m_target);

        const std::size_t length = m_target->readPixelsInto(buffer);
        const Image picture = Image::decode({buffer.data(), length}).value();
        EXPECT_EQ(picture.getSize(), size);
        EXPECT_EQ(pixelAt(picture, -8, 7), kRed);
        EXPECT_EQ(pixelAt(picture, 7, -8), kYellow);
        EXPECT_EQ(countPixels(picture, kClear), size.x * size.y - 16 * 16);
        // From 512 by 512, a width of 600 grows the texture to 1024 while 90 rows still fit. The
        // picture read back has the fitted size, not the texture's.
        EXPECT_EQ(m_target->getColorTexture().getSize(), vec2i(1024, 512)) << "it grows and never shrinks";
    }
    EXPECT_EQ(countPixels(getRenderer().readScreen(), kClear), kSide * kSide);

    m_target->fit({0, -5});
    EXPECT_EQ(m_target->readPixelsInto(buffer), 0U);
}

TEST_F(RenderTargetTest, StackBindsWhatIsOnTopAndClearsOnEveryBind)
{
    const auto upper = tools::makeIntrusive<RenderTarget>();
    const auto drawRed = [&] { m_context->addQuad(makeSquare({0, 0}, 4, kRed), m_white); };
    m_target->clearColor = kBlue;
    m_target->clearOnBind = true;

    m_target->push();
    drawRed();
    upper->push();
    // Reading does not count as a bind: the red quad is still there, while the pop below binds the
    // target again and clears it.
    EXPECT_EQ(pixelAt(m_target->readImage(), 0, 0), kRed);
    getRenderer().popRenderTarget(*upper);
    EXPECT_EQ(pixelAt(m_target->readImage(), 0, 0), kBlue);

    upper->push();
    getRenderer().popRenderTarget(*m_target);
    drawRed();
    EXPECT_EQ(pixelAt(upper->readImage(), 0, 0), kRed) << "a target can leave from the middle";

    getRenderer().popRenderTarget(*upper);
    // The second pop finds the target already gone and must change nothing; the 16 pixels are the
    // 4 by 4 square on the screen.
    getRenderer().popRenderTarget(*upper);
    EXPECT_EQ(countPixels(capture(drawRed), kRed), 16U);
}

TEST_F(RenderTargetTest, DepthModesWorkOnATargetWithDepth)
{
    write("depth.vs", "uniform vec3 u_seed; in vec4 a_vertexColor0; out vec4 v_color;"
                      "void main() { gl_Position = vec4(a_position.xy, u_seed.z, 1); v_color = a_vertexColor0; }");
    m_context->passes[0].program = getRenderer().getProgram("depth.vs", "shaders/simple.fs");
    getRenderer().createRenderTarget(*m_target, {8, 8}, true);
    // The depth buffer has to survive the reset: without one, the second step's quad at 0.5 would
    // cover the red one.
    resetGraphics();
    m_target->push();
    m_target->clear();

    // Smaller z is nearer, and equal z passes. The third step draws at -0.5 but stores nothing, so
    // the fourth still passes against the 0 of the first. Write then stores 0.9 untested, which
    // lets 0.5 pass after it, and Off draws at 0.9 although 0.5 is stored.
    const struct {
        DepthMode mode;
        float z;
        color tint;
        color expected;
    } steps[] = {
        {DepthMode::TestAndWrite, 0, kRed, kRed}, {DepthMode::Test, 0.5F, kGreen, kRed},
        {DepthMode::Test, -0.5F, kGreen, kGreen}, {DepthMode::Test, 0, kBlue, kBlue},
        {DepthMode::Write, 0.9F, kRed, kRed},     {DepthMode::TestAndWrite, 0.5F, kGreen, kGreen},
        {DepthMode::Off, 0.9F, kBlue, kBlue},
    };
    for (const auto& [mode, z, tint, expected] : steps) {
        m_context->depthMode = mode;
        m_context->seed.z = z;
        m_context->addQuad(makeSquare({-1, -1}, 2, tint), nullptr);
        EXPECT_EQ(pixelAt(m_target->readImage(), 0, 0), expected) << static_cast<int>(mode) << " at " << z;
    }
}

TEST_F(RenderTargetTest, ImpossibleSizeIsACriticalError)
{
    EXPECT_CRITICAL_ERROR(getRenderer().createRenderTarget(*m_target, {1 << 20, 16}, false),
                          "Failed to create FrameBuffer!");
}

} // namespace
} // namespace kro::render
