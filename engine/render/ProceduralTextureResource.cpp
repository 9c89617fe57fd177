/*
 * Builds a GL texture from pixels held in main memory. setPixels() stores format, size and a copy
 * of the pixels, and upload() works from these three alone, so restore() can make the texture
 * again. updatePixelsBgra() overwrites texels in place and needs an earlier setPixels() with Rgba
 * and at least its size.
 */
#include "engine/render/ProceduralTextureResource.h"

#include "engine/render/RenderManager.h"

#include <epoxy/gl.h>

#include <cassert>

namespace kro::render {
namespace {

using Format = ProceduralTextureResource::Format;

GLenum toGlFormat(Format format)
{
    switch (format) {
    case Format::Depth:
        return GL_DEPTH_COMPONENT;
    case Format::LuminanceAlpha:
        return GL_LUMINANCE_ALPHA;
    case Format::Rgb:
        return GL_RGB;
    case Format::Rgba:
        break;
    }
    // Unsized on purpose: Mesa then takes BGRA pixels many times faster.
    return GL_RGBA;
}

} // namespace

ProceduralTextureResource::ProceduralTextureResource() : TextureResource(InMemory{})
{
}

ProceduralTextureResource::~ProceduralTextureResource()
{
    releaseGPU();
}

void ProceduralTextureResource::setPixels(Format format, std::span<const std::uint8_t> pixels, vec2i size)
{
    // Except for Depth, whose pixels are one float, the format's value serves as its bytes per
    // pixel.
    [[maybe_unused]] const std::size_t pixelBytes = format == Format::Depth ? sizeof(float) : std::size_t(format);
    assert(pixels.empty() || pixels.size() == computeMipChainSize(size, pixelBytes, 0));

    RenderManager::instance().flush();
    m_format = format;
    m_pixelSize = size;
    m_pixels.assign(pixels.begin(), pixels.end());
    upload();
}

void ProceduralTextureResource::updatePixelsBgra(const std::uint8_t* pixels, vec2i size)
{
    assert(m_format == Format::Rgba && size.x <= m_pixelSize.x && size.y <= m_pixelSize.y);
    RenderManager::instance().flush();
    bindForUpload(m_pixelSize);
    // Goes straight to the texture: m_pixels stays as setPixels() left it, and a later upload()
    // sends that.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.x, size.y, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    finishUpload(true);
}

void ProceduralTextureResource::upload()
{
    const GLenum format = toGlFormat(m_format);
    bindForUpload(m_pixelSize);
    // Rows are packed tightly: three Rgb pixels take 9 bytes, where GL's default alignment of 4
    // would step 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Without pixels, the null pointer reserves storage whose contents are undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), m_pixelSize.x, m_pixelSize.y, 0, format,
                 m_format == Format::Depth ? GL_FLOAT : GL_UNSIGNED_BYTE, m_pixels.empty() ? nullptr : m_pixels.data());
    finishUpload(!m_pixels.empty());
    setState(resource::ResourceState::Loaded);
}

void ProceduralTextureResource::unload()
{
    releaseGPU();
    m_pixels = {};
}

void ProceduralTextureResource::restore()
{
    // Must be read before the name is deleted.
    const bool wasOnDevice = getGlName() != 0;
    deleteGlTexture();
    if (wasOnDevice && recreateOnRestore)
        upload();
}

} // namespace kro::render
