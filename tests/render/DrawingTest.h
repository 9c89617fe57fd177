#pragma once

#include "engine/render/Context.h"
#include "tests/render/support/FixedCamera.h"
#include "tests/render/support/RenderWorld.h"
#include "tests/support/LogCapture.h"

namespace test {

/// A small window, a context with the sprite shaders, and a log in which no problem may go unnoticed.
class DrawingTest : public testing::Test, public RenderWorld {
protected:
    using ContextPointer = kro::tools::TIntrusiveSmartPointer<kro::render::Context>;

    static constexpr int kSide = 256;

    DrawingTest() : RenderWorld(kSide, kSide) {}

    [[nodiscard]] static ContextPointer makeContext(const std::string& name, const std::string& shaders = "sprite")
    {
        return kro::render::Context::createBlended(name, "shaders/" + shaders + ".vs", "shaders/" + shaders + ".fs", 1);
    }

    /// By its lower left corner.
    [[nodiscard]] static kro::render::Quad makeSquare(kro::vec2f corner, float side, kro::color tint = {})
    {
        using kro::render::Quad;
        return {Quad::makeCorners(corner.x, corner.x + side, corner.y, corner.y + side), {}, tint, tint};
    }

    /// Different pixels for all numbers below kSide * kSide.
    [[nodiscard]] static kro::render::Quad makePixel(int number)
    {
        return makeSquare(kro::vec2i(number % kSide, number / kSide) - kSide / 2, 1);
    }

    /// The colour in which a quad comes out at the window's centre.
    kro::color drawAlone(const kro::render::Quad& quad, kro::render::TextureResource* texture)
    {
        return pixelAt(capture([&] { m_context->addQuad(quad, texture); }), 0, 0);
    }

    kro::color drawAlone(kro::render::TextureResource* texture) { return drawAlone(makeSquare({-8, -8}, 16), texture); }

    LogCapture m_log;
    ContextPointer m_context = makeContext("Test");
    kro::render::TextureResource* m_white = addTexture("white.png", {{2, 2}, kWhite});
};

} // namespace test
