/*
 * Sets up a window, a resource manager and a renderer over a data folder, and offers ways to draw
 * and measure. Images go through PNG files in that folder, so textures take the normal loading
 * path. A recreated window leads back to resetGraphics.
 */
#include "tests/render/support/RenderWorld.h"

#include "tests/support/Environment.h"

#include <epoxy/gl.h>

namespace test {

using namespace kro;

RenderWorld::RenderWorld(std::uint32_t width, std::uint32_t height) : OpenWindow(width, height)
{
    copy(getSourceFolder() / "data/shaders", "shaders");
    writeImage("error.png", {{2, 2}, kErrorColor});
    // The call is virtual, so a derived world that overrides resetGraphics gets its own version
    // run after a video mode change.
    getPlatform().setWindowRecreatedCallback([this] { resetGraphics(); });
}

RenderWorld::~RenderWorld()
{
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

void RenderWorld::writeImage(const std::string& path, const render::Image& image)
{
    const std::vector<std::uint8_t> png = image.encodePng();
    write(path, std::string(png.begin(), png.end()));
}

render::TextureResource* RenderWorld::addTexture(const std::string& path, const render::Image& image,
                                                 render::TextureFlags flags)
{
    writeImage(path, image);
    // NoLoad hands out the texture without reading it, which leaves room to set the flags before
    // the first load.
    auto* texture = static_cast<render::TextureResource*>(m_resources.getResource(path, resource::LoadMode::NoLoad));
    texture->setTextureFlags(flags);
    return texture;
}

render::Image RenderWorld::capture(const std::function<void()>& draw)
{
    m_renderer.clearScreen();
    draw();
    return m_renderer.readScreen();
}

std::uint64_t RenderWorld::countDrawCalls(const std::function<void()>& draw)
{
    // Draws still pending from earlier would otherwise be counted as the caller's; the second
    // flush brings in those that `draw` left pending.
    m_renderer.flush();
    const std::uint64_t before = m_renderer.getStatistics().drawCalls;
    draw();
    m_renderer.flush();
    return m_renderer.getStatistics().drawCalls - before;
}

void RenderWorld::changeVideoMode(std::uint32_t width, std::uint32_t height)
{
    // The old context is about to go, and its errors with it, so they are checked first.
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    VideoMode mode = getPlatform().getVideoMode();
    mode.width = width;
    mode.height = height;
    getPlatform().setVideoMode(mode);
}

void RenderWorld::resetGraphics()
{
    m_resources.reloadAll();
    m_renderer.reset();
}

} // namespace test
