#pragma once

#include "engine/render/TextureResource.h"

namespace kro::render {

/// A texture whose pixels come from code. It belongs to its maker, or to the handles once one has been taken.
class ProceduralTextureResource final : public TextureResource {
public:
    /// The values are the number of channels. Depth is one float, the others have a byte for each channel.
    enum class Format : std::uint8_t { Depth = 1, LuminanceAlpha = 2, Rgb = 3, Rgba = 4 };

    ProceduralTextureResource();
    ~ProceduralTextureResource() override;

    /// Makes the texture anew. Pixels are copied and come back after a graphics reset; without any, the content is
    /// undefined. Rows are tightly packed.
    void setPixels(Format format, std::span<const std::uint8_t> pixels, vec2i size);
    /// Replaces the corner at (0, 0) of an Rgba texture. These pixels are not kept for a graphics reset.
    void updatePixelsBgra(const std::uint8_t* pixels, vec2i size);

    resource::ResourceState load() override { return resource::ResourceState::Unloaded; }
    void unload() override;
    void upload() override;
    void restore() override;
    void reload() override { restore(); }

    /// Off for an owner that makes the texture anew by itself after a graphics reset.
    bool recreateOnRestore = true;

private:
    Format m_format = Format::Rgba;
    vec2i m_pixelSize{0, 0};
    std::vector<std::uint8_t> m_pixels;
};

} // namespace kro::render
