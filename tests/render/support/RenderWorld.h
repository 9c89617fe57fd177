#pragma once

#include "engine/render/RenderManager.h"
#include "engine/render/TextureResource.h"
#include "engine/resource/ResourceManager.h"
#include "tests/platform/support/OpenWindow.h"
#include "tests/render/support/Pixels.h"

namespace test {

/// The engine up to the renderer. The data folder holds the real shaders and an "error.png" of kErrorColor.
class RenderWorld : public OpenWindow {
public:
    static constexpr kro::color kErrorColor{255, 0, 255, 255};

    explicit RenderWorld(std::uint32_t width = 640, std::uint32_t height = 480);
    virtual ~RenderWorld();

    [[nodiscard]] kro::resource::ResourceManager& getResources() { return m_resources; }
    [[nodiscard]] kro::render::RenderManager& getRenderer() { return m_renderer; }

    void writeImage(const std::string& path, const kro::render::Image& image);
    /// Writes the image and returns its texture, not loaded yet. By default its pixels stay sharp.
    kro::render::TextureResource* addTexture(const std::string& path, const kro::render::Image& image,
                                             kro::render::TextureFlags flags = {});

    /// Clears the window, runs `draw` and returns the picture. See `pixelAt` and `saveScreenshot`.
    kro::render::Image capture(const std::function<void()>& draw);
    /// How many draw calls `draw` makes.
    std::uint64_t countDrawCalls(const std::function<void()>& draw);

    /// A new window and OpenGL context, followed by `resetGraphics`.
    void changeVideoMode(std::uint32_t width, std::uint32_t height);
    /// The engine core's graphics reset, as far as this world has the parts.
    virtual void resetGraphics();

private:
    kro::resource::ResourceManager m_resources;
    kro::render::RenderManager m_renderer;
};

/// Expects `statement` to end the program by a critical error that matches `pattern`. The statement runs in a new
/// process, in which the test starts from its beginning.
#define EXPECT_CRITICAL_ERROR(statement, pattern) EXPECT_EXIT(statement, testing::ExitedWithCode(1), pattern)

} // namespace test
