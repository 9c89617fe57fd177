/*
 * Draws textures and reads the pixels back to check how they load, fail, unload and come back.
 * Textures load through handles or when drawn; dropping the last handle and updating the resources
 * releases the GL object, while a graphics reset rebuilds it from the file, from kept pixels or
 * from the error image. Most checks therefore compare a colour before or after such a step, or
 * look for the message it logs.
 */
#include "engine/render/ProceduralTextureResource.h"
#include "engine/render/RenderTarget.h"
#include "tests/render/DrawingTest.h"
#include "tests/support/Environment.h"

#include <epoxy/gl.h>

namespace kro::render {
namespace {

using namespace test;
using resource::ResourceState;
using TextureHandle = tools::Handle<TextureResource>;

class TextureTest : public DrawingTest {
protected:
    // Empties the caller's handle, then updates the resources until the texture has gone. It must
    // be the last handle, or the wait fails; that failure returns from this helper only, and the
    // calling test goes on.
    void unload(TextureHandle& handle)
    {
        const TextureResource* texture = handle.get();
        handle.reset();
        ASSERT_TRUE(waitUntil([&] {
            getResources().update();
            return texture->getState() == ResourceState::Unloaded;
        }));
        EXPECT_EQ(texture->getGlName(), 0U);
    }

    /// Names are small numbers, so trying them all finds every object.
    static std::array<int, 3> countGlObjects()
    {
        std::array<int, 3> counts{};
        for (GLuint name = 1; name < 1000; ++name) {
            // Each query returns 1 or 0, so adding them counts. GL reports a texture or
            // framebuffer name only once it has been bound.
            counts[0] += glIsTexture(name);
            counts[1] += glIsFramebuffer(name);
            counts[2] += glIsProgram(name);
        }
        return counts;
    }
};

TEST_F(TextureTest, ShowsTheImageUprightAndFiltersAsItsFlagsSay)
{
    TextureResource* texture = addTexture("quarters.png", makeQuarters(2));
    const auto draw = [&] { m_context->addQuad(makeSquare({-16, -16}, 32), texture); };
    const Image picture = capture(draw);
    EXPECT_EQ(pixelAt(picture, -1, 0), kRed);
    EXPECT_EQ(pixelAt(picture, 0, 0), kGreen);
    EXPECT_EQ(pixelAt(picture, -1, -1), kBlue);

    // Mipmaps that were never made must not be asked for.
    texture->setTextureFlags({TextureFlag::LinearFilter, TextureFlag::Mipmaps});
    // The centre blends all four quarters: red, green, blue and yellow average to 128, 128, 64. A
    // filter that wanted missing mipmaps would make the texture incomplete, and it would sample as
    // black.
    EXPECT_THAT(pixelAt(capture(draw), 0, 0), isColor({128, 128, 64, 255}, 16));
}

TEST_F(TextureTest, PreparesAndStoresPixelsAsItsFlagsSay)
{
    m_context->blendMode = BlendMode::Opaque;
    Image image({256, 256}, kClear);
    // The square starts at -129, so screen pixel 0, 0 shows texel 129, 127, the clear neighbour of
    // this green one. Bleeding gives it the green but leaves its alpha at 0; opaque blending lets
    // both reach the screen unchanged.
    image.at(128, 127) = kGreen;
    const auto drawWith = [&](const char* name, const Image& source, TextureFlags flags) {
        return drawAlone(makeSquare({-129, -128}, 256), addTexture(name, source, flags));
    };
    EXPECT_EQ(drawWith("bled.png", image, {TextureFlag::Bleed, TextureFlag::Mipmaps}), (color{0, 255, 0, 0}));
    // 256 * 256 * 4 bytes are 256kb, and the mipmaps add a third.
    EXPECT_EQ(m_log.take("Texture \"bled.png\" took up approximately 341kb in video memory."), 1U);

    image = {{256, 256}, {200, 100, 50, 128}};
    EXPECT_EQ(drawWith("premultiplied.png", image, TextureFlag::Premultiply), (color{100, 50, 25, 128}));
    // Four bits a channel leave steps of 17, so rounding is off by 9 at most; two bytes a pixel
    // make the 128kb below.
    EXPECT_THAT(drawWith("small.png", image, TextureFlag::Rgba4), isColor(image.at(0, 0), 9));
    EXPECT_EQ(m_log.take("Texture \"small.png\" took up approximately 128kb in video memory."), 1U);
}

TEST_F(TextureTest, FailedTextureShowsTheErrorImageUntilTheFileIsMended)
{
    write("damaged.png", "not an image");
    for (const auto& [name, complaint] : {std::pair{"absent.png", "Unable to open file \"absent.png\"."},
                                          {"damaged.png", "Failed to load texture from file \"damaged.png\"."}}) {
        // Fetched without loading so that the flags are set first; assigning the handle below
        // starts the load.
        auto* texture = static_cast<TextureResource*>(getResources().getResource(name, resource::LoadMode::NoLoad));
        texture->setTextureFlags(TextureFlag::KeepInMemory);
        TextureHandle handle = texture;
        EXPECT_EQ(texture->getState(), ResourceState::Failed);
        EXPECT_EQ(drawAlone(texture), kErrorColor);
        EXPECT_THAT(m_log.takeProblems(), testing::Contains(complaint));

        unload(handle);
        writeImage(name, {{2, 2}, kGreen});
        // No handle is left, so drawing alone has to load the texture again, and from the file:
        // the error image must not have been kept as its pixels.
        EXPECT_EQ(drawAlone(texture), kGreen);
    }
}

TEST_F(TextureTest, MissingErrorImageIsTriedOnceAndNotAgainEachFrame)
{
    std::filesystem::remove(getDataFolder() / "error.png");
    const auto texture = getResources().get<TextureResource>("absent.png");
    EXPECT_EQ(texture->getState(), ResourceState::Failed);
    EXPECT_EQ(texture->getGlName(), 0U);
    EXPECT_THAT(m_log.takeProblems(), testing::Contains("Unable to open file \"error.png\"."));
    drawAlone(texture.get());
}

TEST_F(TextureTest, KeptPixelsNeedNoFile)
{
    for (const bool compress : {false, true}) {
        const std::string name = tools::concat("kept", +compress, ".png");
        TextureFlags flags = TextureFlag::KeepInMemory;
        flags.set(TextureFlag::Compress, compress);
        TextureHandle handle = addTexture(name, {{16, 16}, kGreen}, flags);
        TextureResource* texture = handle.get();
        // From here on the pixels can come from memory only. They are restored twice, once for the
        // new handle and once after the reset.
        std::filesystem::remove(getDataFolder() / name);

        unload(handle);
        handle = texture;
        resetGraphics();
        EXPECT_THAT(drawAlone(texture), isColor(kGreen, 8));
        EXPECT_EQ(m_log.take("Restoring this texture from memory: " + name), 2U);
        m_log.take("Unable to compress"); // up to the driver
    }
}

TEST_F(TextureTest, PendingGeometryIsDrawnBeforeItsTextureGoes)
{
    TextureHandle handle = addTexture("green.png", {{2, 2}, kGreen});
    const Image picture = capture([&] {
        // The quad is only batched at this point, so unloading has to draw the batch before it
        // deletes the texture.
        m_context->addQuad(makeSquare({0, 0}, 4), handle.get());
        unload(handle);
    });
    EXPECT_EQ(pixelAt(picture, 0, 0), kGreen);
}

TEST_F(TextureTest, ProceduralTextureTakesTightRowsAndBgraUpdates)
{
    ProceduralTextureResource texture;
    // Two rows of three bytes without padding. With GL's default alignment of four, the second row
    // would be read from byte 4 instead of 3 and lose its green.
    const std::array<std::uint8_t, 6> rgb{255, 0, 0, 0, 255, 0};
    texture.setTextureFlags({});
    texture.setPixels(ProceduralTextureResource::Format::Rgb, rgb, {1, 2});
    EXPECT_EQ(drawAlone(makeSquare({0, 0}, 8), &texture), kGreen);
    changeVideoMode(kSide, kSide);
    // Moved down by 7, the square shows its upper row at pixel 0, 0, after the new video mode has
    // made the texture again.
    EXPECT_EQ(drawAlone(makeSquare({0, -7}, 8), &texture), kRed);

    // Blue comes first here; taken as RGBA, the pixel would be red.
    const std::array<std::uint8_t, 4> bgra{255, 0, 0, 255};
    texture.setPixels(ProceduralTextureResource::Format::Rgba, {}, {1, 1});
    const std::uint64_t uploads = getRenderer().getStatistics().textureUploads;
    texture.updatePixelsBgra(bgra.data(), {1, 1});
    EXPECT_EQ(drawAlone(&texture), kBlue);
    EXPECT_EQ(getRenderer().getStatistics().textureUploads, uploads + 1);
}

TEST_F(TextureTest, GraphicsResetsRestoreEverythingAndLeakNothing)
{
    const TextureHandle green = addTexture("green.png", {{2, 2}, kGreen});
    const auto failed = getResources().get<TextureResource>("absent.png");
    const auto fixed = tools::makeIntrusive<RenderTarget>();
    const auto following = tools::makeIntrusive<RenderTarget>(RenderTarget::Sizing::FollowsWindow);
    drawAlone(green.get());
    const std::array<int, 3> objects = countGlObjects();

    for (const bool newWindow : {false, true, true, false}) {
        // Each reset comes with a target still pushed and a quad pending, and no pop follows: the
        // reset itself must leave the screen ready to draw to.
        fixed->push();
        m_context->addQuad(makeSquare({-100, -100}, 200), failed.get());
        if (newWindow)
            changeVideoMode(300, 200);
        else
            resetGraphics();

        EXPECT_EQ(countPixels(capture([&] { m_context->addQuad(makeSquare({0, 0}, 10), green.get()); }), kGreen), 100U);
        EXPECT_EQ(drawAlone(failed.get()), kErrorColor);
        // Equal counts after every round mean that what was made anew replaced the old objects
        // instead of adding to them.
        EXPECT_EQ(countGlObjects(), objects);
    }
    EXPECT_EQ(following->getSize(), vec2i(300, 200));
    following->clearColor = kBlue;
    following->clear();
    EXPECT_EQ(countPixels(following->readImage(), kBlue), 300U * 200);
    EXPECT_EQ(fixed->getSize(), vec2i(512, 512));
    m_log.take("absent.png");
}

} // namespace
} // namespace kro::render
