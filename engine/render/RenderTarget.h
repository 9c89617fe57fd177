#pragma once

#include "engine/render/Image.h"
#include "engine/tools/ReferenceCounter.h"

#include <memory>

namespace kro::tools {
class ByteBuffer;
}

namespace kro::render {

class ProceduralTextureResource;
class RenderManager;

/// An off-screen picture. It covers the lower left corner of textures whose sides are powers of two.
///
/// Hold it through a TIntrusiveSmartPointer. A graphics reset rebuilds it, without its picture.
class RenderTarget final : public tools::ReferenceCounter {
public:
    enum class Sizing : std::uint8_t {
        /// 512 by 512 until it is given another size.
        Fixed,
        FollowsWindow,
    };

    explicit RenderTarget(Sizing sizing = Sizing::Fixed);
    ~RenderTarget();

    [[nodiscard]] vec2i getSize() const { return m_size; }
    /// Sets the size in use. The textures are made anew only when they are too small, so they never shrink.
    void fit(vec2i size);

    [[nodiscard]] ProceduralTextureResource& getColorTexture() const { return *m_colorTexture; }
    [[nodiscard]] bool hasDepth() const { return m_depthTexture != nullptr; }

    /// Drawing goes here until RenderManager::popRenderTarget.
    void push();
    void clear();

    [[nodiscard]] Image readImage() const;
    /// The picture as a PNG file; no bytes when the size in use is empty.
    [[nodiscard]] std::vector<std::uint8_t> readPixels() const;
    /// The same into a buffer that grows when it must. Returns the file's length.
    std::size_t readPixelsInto(tools::ByteBuffer& buffer) const;

    color clearColor{0, 0, 0, 0};
    /// Clears whenever the target becomes the top of the stack: when it is pushed, and when the one above is popped.
    bool clearOnBind = false;
    /// As it is after blending onto transparent black. A PNG file holds plain colours, so they are divided again.
    bool isPremultiplied = false;

private:
    friend RenderManager;

    void create(vec2i size, bool depth);
    void deleteFramebuffer();

    Sizing m_sizing;
    vec2i m_size{0, 0};
    std::uint32_t m_framebuffer = 0;
    std::unique_ptr<ProceduralTextureResource> m_colorTexture;
    std::unique_ptr<ProceduralTextureResource> m_depthTexture;
};

} // namespace kro::render
