/*
 * Draws small scenes through a Context and checks the pixels read back, the number of draw calls
 * or the errors raised. Quads gather in batches, and reading the screen also brings out those not
 * yet flushed. Positions count from the window's centre. Tests of other shaders replace m_context,
 * because drawAlone draws through that member.
 */
#include "engine/render/RenderTarget.h"
#include "engine/tools/Exception.h"
#include "engine/tools/Hash.h"
#include "tests/render/DrawingTest.h"

namespace kro::render {
namespace {

using namespace test;
using ContextTest = DrawingTest;

TEST_F(ContextTest, SpriteShadersTintDesaturateLightAndHighlight)
{
    TextureResource* orange = addTexture("orange.png", {{2, 2}, {200, 100, 0, 255}});
    const struct {
        const char* what;
        color tint;
        float saturation;
        color ambient;
        float highlightFactor;
        // Tint and ambient light multiply each channel: 200 * 128 / 255 = 100. The highlight mixes
        // towards blue, so a factor of 0.5 gives {100, 50, 128}. It comes after the ambient light:
        // in the last case black light would leave nothing of the sprite, yet full blue is
        // expected.
        color expected;
    } cases[] = {
        {"plain", kWhite, 1, kWhite, 0, {200, 100, 0, 255}},
        {"tinted", {128, 255, 255, 255}, 1, kWhite, 0, {100, 100, 0, 255}},
        {"translucent", {255, 255, 255, 128}, 1, kWhite, 0, {100, 50, 0, 128}},
        {"grey", kWhite, 0, kWhite, 0, {118, 118, 118, 255}},
        {"in dim light", kWhite, 1, {255, 128, 0, 255}, 0, {200, 50, 0, 255}},
        {"half highlighted", kWhite, 1, kWhite, 0.5F, {100, 50, 128, 255}},
        {"highlighted in the dark", kWhite, 1, kBlack, 1, kBlue},
    };
    for (const char* shaders : {"sprite", "sprite_dof"}) {
        m_context = makeContext("Test", shaders);
        for (const auto& [what, tint, saturation, ambient, highlightFactor, expected] : cases) {
            Quad quad = makeSquare({-8, -8}, 16, tint);
            quad.saturation = saturation;
            quad.highlight = kBlue;
            quad.highlightFactor = highlightFactor;
            m_context->ambientColor = ambient;
            EXPECT_THAT(drawAlone(quad, orange), isColor(expected)) << shaders << ", " << what;
        }
    }
}

TEST_F(ContextTest, BlendModes)
{
    // Source {200, 0, 0, 128} over {0, 0, 100, 100}. Alpha scales the source by 128 / 255 and the
    // ground by the rest: red 100, blue 50, but alpha 128 + 50 = 178, as the source's alpha is not
    // scaled by itself. Additive keeps the whole ground, with alpha 64 + 100 = 164; Premultiplied
    // leaves red at 200; AlphaAccumulate adds both alphas to 228.
    const std::pair<BlendMode, color> cases[] = {
        {BlendMode::Opaque, {200, 0, 0, 128}},           {BlendMode::Alpha, {100, 0, 50, 178}},
        {BlendMode::Additive, {100, 0, 100, 164}},       {BlendMode::Premultiplied, {200, 0, 50, 178}},
        {BlendMode::AlphaAccumulate, {100, 0, 50, 228}},
    };
    for (const auto& [mode, expected] : cases) {
        const Image picture = capture([&, mode = mode] {
            m_context->blendMode = BlendMode::Opaque;
            m_context->addQuad(makeSquare({0, 0}, 4, {0, 0, 100, 100}), m_white);
            // Draws the ground while Opaque is still set; the mode changes on the next line and
            // must not apply to it.
            m_context->flush();
            m_context->blendMode = mode;
            m_context->addQuad(makeSquare({0, 0}, 4, {200, 0, 0, 128}), m_white);
        });
        EXPECT_THAT(pixelAt(picture, 1, 1), isColor(expected)) << static_cast<int>(mode);
    }
}

TEST_F(ContextTest, ScissorLimitsDrawingButNotClearing)
{
    capture([&] { m_context->addQuad(makeSquare({-128, -128}, 256, kBlue), m_white); });
    m_context->scissor = {{128, 128}, {3, 2}};
    // The second round starts with the scissor that the first round's drawing used. Blue left over
    // from the full window would show that it had limited the clearing; red fills just the 3 by 2
    // pixels.
    for (int frame = 0; frame < 2; ++frame) {
        const Image picture = capture([&] { m_context->addQuad(makeSquare({-50, -50}, 100, kRed), m_white); });
        EXPECT_EQ(countPixels(picture, kRed), 6U);
        EXPECT_EQ(countPixels(picture, kBlue), 0U);
    }
}

TEST_F(ContextTest, SplitsWhatOverflowsTheStreamsAndDrawsAllOfIt)
{
    constexpr int kCount = 20000;
    // The two triangles of a quad, listed twice: twelve indices for four corners.
    constexpr std::array<std::uint16_t, 12> kTwiceAQuad{0, 1, 2, 2, 3, 0, 0, 1, 2, 2, 3, 0};
    getRenderer().clearScreen();
    // Three draws for 20000 quads mean that a full batch holds at least 6667 of them and fewer
    // than 10000.
    EXPECT_EQ(countDrawCalls([&] {
                  for (int number = 0; number < kCount; ++number)
                      m_context->addQuad(makePixel(number), m_white);
              }),
              3U);

    // These run out of indices before they run out of vertices.
    const auto simple = makeContext("Simple", "simple");
    // Numbers from 20000 to 39999 stay below the window's 65536 pixels, so no red pixel covers a
    // white one and a quad lost between two batches lowers a count.
    for (int number = kCount; number < 2 * kCount; ++number)
        simple->addShape(makePixel(number).corners, kTwiceAQuad, kRed);

    const Image picture = getRenderer().readScreen();
    EXPECT_EQ(countPixels(picture, kWhite), kCount);
    EXPECT_EQ(countPixels(picture, kRed), kCount);
    // A single shape is not split: one with too many corners for a batch is refused with an
    // exception.
    EXPECT_THROW(simple->addShape(std::vector<vec2f>(40000), kTwiceAQuad, kRed), tools::Exception);
}

TEST_F(ContextTest, NinthTextureStartsANewBatchAndEveryQuadKeepsItsOwn)
{
    const auto getShade = [](int number) { return color{static_cast<std::uint8_t>(20 * number), 0, 0, 255}; };
    std::vector<TextureResource*> textures;
    for (int number = 0; number < 9; ++number)
        textures.push_back(addTexture(tools::concat(number, ".png"), {{1, 1}, getShade(number)}));
    // The first nine places use eight textures, since the second 3 needs no new slot. The 8 is the
    // ninth texture and opens the second batch, where 0 must be bound again.
    const std::array order{0, 1, 2, 3, 4, 5, 6, 7, 3, 8, 0, 8};

    for (const char* shaders : {"sprite", "sprite_dof", "background"}) {
        m_context = makeContext("Test", shaders);
        getRenderer().clearScreen();
        EXPECT_EQ(countDrawCalls([&] {
                      for (int place = 0; place < std::ssize(order); ++place)
                          m_context->addQuad(makeSquare({place, 0}, 1), textures[order[place]]);
                  }),
                  2U);
        const Image picture = getRenderer().readScreen();
        for (int place = 0; place < std::ssize(order); ++place)
            EXPECT_THAT(pixelAt(picture, place, 0), isColor(getShade(order[place]))) << shaders << ' ' << place;
    }
}

TEST_F(ContextTest, InterleavedContextsDrawInTheOrderOfWriting)
{
    const Image picture = capture([&] {
        m_context->addQuad(makeSquare({0, 0}, 30, kRed), m_white);
        // This context is released at the end of the statement, right after its quad was added.
        // The green must still appear, above the red and below the blue.
        makeContext("Short-lived")->addQuad(makeSquare({0, 0}, 20, kGreen), m_white);
        m_context->addQuad(makeSquare({0, 0}, 10, kBlue), m_white);
    });
    EXPECT_EQ(pixelAt(picture, 25, 5), kRed);
    EXPECT_EQ(pixelAt(picture, 15, 5), kGreen);
    EXPECT_EQ(pixelAt(picture, 5, 5), kBlue);
}

TEST_F(ContextTest, CameraReachesTheShaderWhileTheContextStaysCurrent)
{
    // Writes the uniforms out as colour bytes, so that a pixel tells what the shader received.
    write("probe.fs", "uniform int u_level; uniform float u_factor; uniform vec2 u_translation;"
                      "void main() { gl_FragColor = vec4(u_level, u_factor, -u_translation.y, 255) / 255.0; }");
    m_context->passes[0].program = getRenderer().getProgram("shaders/simple.vs", "probe.fs");
    const auto drawFrame = [&] {
        m_context->addQuad(makeSquare({-40, -40}, 80), nullptr);
        return getRenderer().readScreen();
    };
    getRenderer().clearScreen();
    {
        FixedCamera camera;
        m_context->setCamera(&camera);
        EXPECT_EQ(countPixels(drawFrame(), {0, 1, 0, 255}), 80U * 80);

        // Changed in place without another setCamera, so the context must read the camera anew.
        // Zoom 2 halves the square's side from 80 to 40, and the offset of 10.5 arrives as 11.
        camera.level = 3;
        camera.zoom = 2;
        camera.position = {0, -10.5F};
        EXPECT_EQ(countPixels(drawFrame(), {3, 2, 11, 255}), 40U * 40);
    }
    // The camera was destroyed with its block. The context's own level counts again, with factor 1
    // and no translation.
    m_context->level = 7;
    EXPECT_EQ(pixelAt(drawFrame(), 0, 0), (color{7, 1, 0, 255})) << "the camera is gone";
}

TEST_F(ContextTest, DepthOfFieldBlursOnlyWhatLiesFarBelowTheCamera)
{
    // Stripes one texel high average to an even grey in the next smaller mipmap, so the contrast
    // between neighbouring rows collapses once a draw reads from there.
    Image stripes({32, 32}, kBlack);
    for (int y = 0; y < 32; y += 2)
        std::fill_n(&stripes.at(0, y), 32, kWhite);
    TextureResource* texture = addTexture("stripes.png", stripes, {TextureFlag::Mipmaps, TextureFlag::LinearFilter});
    FixedCamera camera;
    camera.level = 3;
    m_context = makeContext("Test", "sprite_dof");
    m_context->setCamera(&camera);

    const auto getContrast = [&](std::int8_t level) {
        Quad quad = makeSquare({0, 0}, 32);
        quad.level = level;
        const Image picture = capture([&] { m_context->addQuad(quad, texture); });
        return std::abs(pixelAt(picture, 8, 8).g - pixelAt(picture, 8, 9).g);
    };
    // With the camera at level 3, its own level and the one below stay sharp, as does a quad
    // without a level; blurring starts two levels down.
    for (const std::int8_t sharp : {kNoLevel, std::int8_t{3}, std::int8_t{2}})
        EXPECT_GT(getContrast(sharp), 240) << +sharp;
    for (const std::int8_t blurred : {1, 0, -1})
        EXPECT_LT(getContrast(blurred), 30) << +blurred;
}

TEST_F(ContextTest, RegistryKeepsTheFirstOfAName)
{
    const std::uint64_t key = tools::hashString("Test");
    getRenderer().addContext(m_context);
    getRenderer().addContext(makeContext("Test"));
    EXPECT_EQ(getRenderer().findContext(key), m_context.get());
    getRenderer().removeContext(key);
    EXPECT_EQ(getRenderer().findContext(key), nullptr);
    // The registry has dropped its reference, which leaves the one in m_context.
    EXPECT_EQ(m_context->getReferenceCount(), 1);
}

TEST_F(ContextTest, ProgramsAreSharedAndKnowWhatTheyLack)
{
    // makeContext built this program from the same two paths that are asked for below, so the same
    // object must come back.
    const ShaderProgram* program = m_context->passes[0].program;
    EXPECT_EQ(getRenderer().getProgram("shaders/sprite.vs", "shaders/sprite.fs"), program);
    EXPECT_EQ(program->getLocation(Uniform::Seed), ShaderProgram::kAbsent);
    EXPECT_NE(program->getLocation(Attribute::Saturation0), ShaderProgram::kAbsent);
}

TEST_F(ContextTest, BrokenShadersAreCriticalErrors)
{
    write("typo.fs", "void main() { nonsense; }");
    // Valid by itself, but its float input does not match what the vertex shader passes on, so the
    // error appears only at linking.
    write("misfit.fs", "in float v_color; void main() { gl_FragColor = vec4(v_color); }");
    const auto link = [&](const char* path) { std::ignore = getRenderer().getProgram("shaders/simple.vs", path); };
    EXPECT_CRITICAL_ERROR(link("absent.fs"), "Unable to open file \"absent.fs\".");
    EXPECT_CRITICAL_ERROR(link("typo.fs"), "Error compiling shader from \"typo.fs\":\n.*nonsense");
    EXPECT_CRITICAL_ERROR(link("misfit.fs"), "Shader linking failed for shaders/simple.vs && misfit.fs:\n\n.*v_color");
}

} // namespace
} // namespace kro::render
