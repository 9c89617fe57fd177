/*
 * Puts an image on the graphics card and brings it back after unloads and graphics resets. load()
 * uses kept pixels or a kept compressed copy if there is one, else decodes the file, else the
 * fallback picture, and then has upload() run on the main thread. upload() works between
 * bindForUpload() and finishUpload(), which unbinds the texture, and drops the copy in main memory
 * unless keepsData() holds. On the way out, releaseGPU() may replace kept pixels by the card's
 * compressed version, which the next upload() sends as it is.
 */
#include "engine/render/TextureResource.h"

#include "engine/io/FileManager.h"
#include "engine/render/RenderManager.h"
#include "engine/resource/ResourceManager.h"
#include "engine/tools/Log.h"
#include "engine/tools/ScopeExit.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>

namespace kro::render {
namespace {

using resource::ResourceState;

constexpr std::string_view kLogTag = "Texture";
constexpr const char* kFallbackPath = "error.png";
constexpr std::size_t kKibibyte = 1024;
constexpr std::int32_t kMinTextureSide = 16;
constexpr std::int32_t kMaxRoundedSide = 4096;

// 100 becomes 128, 4096 stays, and 5000 is returned unrounded. The maximum is taken before the
// cast to unsigned, so 0 and negative sizes give 16.
std::int32_t computeTextureSide(std::int32_t pixels)
{
    if (pixels > kMaxRoundedSide)
        return pixels;
    return static_cast<std::int32_t>(std::bit_ceil(static_cast<std::uint32_t>(std::max(pixels, kMinTextureSide))));
}

/// Of the bound texture's full-size image.
std::uint32_t getImageParameter(GLenum name)
{
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
    return static_cast<std::uint32_t>(value);
}

} // namespace

vec2i computeTextureSize(vec2i pixels)
{
    return {computeTextureSide(pixels.x), computeTextureSide(pixels.y)};
}

// Levels 0 and 1 count however small they are; from level 2 on, a side below 16 ends the sum. For
// 64 by 64 with 4 channels and many levels, that is 4096 + 1024 + 256 = 5376 pixels, or 21504
// bytes.
std::size_t computeMipChainSize(vec2i size, std::size_t channels, std::uint32_t levels)
{
    std::size_t pixels = 0;
    for (std::uint32_t level = 0; level <= levels; ++level, size /= 2) {
        if (level > 1 && std::min(size.x, size.y) < kMinTextureSide)
            break;
        pixels += static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y);
    }
    return pixels * channels;
}

TextureResource::TextureResource(std::string name) : IResource(std::move(name))
{
}

TextureResource::TextureResource(InMemory tag) : IResource(tag)
{
}

void TextureResource::loadNow()
{
    // ensureOnDevice() comes here whenever there is no GL name, so without this check a texture
    // that failed would be loaded again at each use.
    if (getState() != ResourceState::Failed)
        resource::ResourceManager::instance().ensureLoaded(*this);
}

void TextureResource::setTextureFlags(TextureFlags flags)
{
    const TextureFlags previous = m_flags.exchange(flags);
    // The filter is a parameter of the existing texture and can change in place. The other flags
    // shape the pixels, their format or the mipmaps, which takes a new upload.
    if (m_glName != 0 && previous.has(TextureFlag::LinearFilter) != flags.has(TextureFlag::LinearFilter)) {
        glBindTexture(GL_TEXTURE_2D, m_glName);
        applyFilter();
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

ResourceState TextureResource::load()
{
    m_showsFallback = false;
    if (!m_image.isEmpty() || !m_compressed.bytes.empty())
        tools::logDebug(kLogTag, "Restoring this texture from memory: ", getName());
    else if (!decodeFile(getName()))
        loadFallback();

    runOnMainThread([this] { upload(); });
    // Failed is returned even when the fallback picture was uploaded and can be drawn.
    return m_showsFallback ? ResourceState::Failed : ResourceState::Loaded;
}

// The name check keeps error.png from being decoded a second time when it is itself the texture
// that failed.
void TextureResource::loadFallback()
{
    m_showsFallback = true;
    // Should this fail as well, the texture stays without an image.
    if (getName() != kFallbackPath)
        std::ignore = decodeFile(kFallbackPath);
}

bool TextureResource::decodeFile(const std::string& path)
{
    const io::FilePointer file = io::FileManager::instance().openFile(io::OpenMode::Read, path);
    if (!file) {
        tools::logError(kLogTag, "Unable to open file \"", path, "\".");
        return false;
    }

    std::optional<Image> image;
    try {
        // Gives the read buffer back however the block is left, by an exception too, but only
        // after decoding has finished with it. That is why the image is declared outside the
        // block.
        const tools::ScopeExit release([this] { releaseWorkingData(); });
        const std::span<std::uint8_t> buffer = getReadBuffer(file->getLength());
        image = Image::decode(buffer.first(file->read(buffer.data(), buffer.size())));
    } catch (const std::bad_alloc&) {
        tools::logError(kLogTag, "Out of memory while allocating reading buffer for file \"", path, "\".");
        return false;
    }
    if (!image) {
        tools::logError(kLogTag, "Failed to load texture from file \"", path, "\".");
        return false;
    }

    m_image = std::move(*image);
    // One copy of the atomic flags, so that a change from the main thread cannot fall between the
    // two tests.
    const TextureFlags flags = m_flags;
    if (flags.has(TextureFlag::Bleed))
        m_image.bleed();
    if (flags.has(TextureFlag::Premultiply))
        m_image.premultiply();
    return true;
}

void TextureResource::upload()
{
    if (!m_compressed.bytes.empty()) {
        // The compressed copy has no size of its own. Unloading does not reset m_size, so it still
        // holds the size of the upload from which the copy was taken.
        bindForUpload(m_size);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, m_compressed.format, m_size.x, m_size.y, 0,
                               static_cast<GLsizei>(m_compressed.bytes.size()), m_compressed.bytes.data());
        // Compressed pixels are not read back, so no outline of an earlier picture may stand for them.
        m_coverage.reset();
        ++m_coverageRevision;
    } else if (!m_image.isEmpty()) {
        bindForUpload(m_image.getSize());
        uploadPixels();
        if (getTextureFlags().has(TextureFlag::Compress))
            m_coverage.reset();
        else
            m_coverage.emplace(m_image);
        ++m_coverageRevision;
    } else {
        return;
    }

    // The coverage mask is built from m_image above, so the pixels may be freed only from here on.
    if (keepsData())
        tools::logDebug(kLogTag, "Keeping this texture in memory for future use: ", getName());
    else
        freeData();
    // The texture must still be bound for both calls: the log queries the bound texture, and
    // finishUpload() sets its parameters before unbinding it.
    logVideoMemory();
    finishUpload(true);
}

// A 256 by 64 texture has levels 0 to 8, as bit_width(256) is 9. With the default limit of 1000
// the result is 8, with a limit of 3 it is 3.
std::size_t TextureResource::getCoarsestSampledLevel() const
{
    if (!m_hasMipmaps)
        return 0;
    const auto levels =
        static_cast<std::size_t>(std::bit_width(static_cast<unsigned>(std::max(m_size.x, m_size.y)))) - 1;
    return std::min<std::size_t>(m_maxMipLevel, levels);
}

void TextureResource::uploadPixels() const
{
    const TextureFlags flags = m_flags;
    GLint format = flags.has(TextureFlag::Rgba4) ? GL_RGBA4 : GL_RGBA;
    // Tested last, so Compress wins over Rgba4 when both are set.
    if (flags.has(TextureFlag::Compress)) {
        glHint(GL_TEXTURE_COMPRESSION_HINT, GL_NICEST);
        format = GL_COMPRESSED_RGBA;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, format, m_size.x, m_size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 m_image.getPixels().data());
}

void TextureResource::bindForUpload(vec2i size)
{
    if (m_glName == 0)
        glGenTextures(1, &m_glName);
    glBindTexture(GL_TEXTURE_2D, m_glName);
    m_size = size;
    if (RenderManager* renderer = RenderManager::find())
        ++renderer->getStatistics().textureUploads;
}

void TextureResource::finishUpload(bool hasPicture)
{
    // Remembers what this upload made, not what the flags say later. A mipmap filter on a texture
    // without its mipmaps would make it incomplete, and applyFilter() can run again long after the
    // flag has changed.
    m_hasMipmaps = hasPicture && getTextureFlags().has(TextureFlag::Mipmaps);
    if (m_hasMipmaps) {
        // Set before the mipmaps are generated, since GL makes none beyond this level.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(m_maxMipLevel));
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    applyFilter();
    glBindTexture(GL_TEXTURE_2D, 0);
}

void TextureResource::applyFilter() const
{
    const bool isLinear = getTextureFlags().has(TextureFlag::LinearFilter);
    const GLint filter = isLinear ? GL_LINEAR : GL_NEAREST;
    const GLint mipmapFilter = isLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_hasMipmaps ? mipmapFilter : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void TextureResource::logVideoMemory() const
{
    const TextureFlags flags = m_flags;
    if (!flags.has(TextureFlag::Compress)) {
        // Four bits per channel instead of eight, so half the bytes.
        const std::size_t bytesPerPixel = flags.has(TextureFlag::Rgba4) ? sizeof(color) / 2 : sizeof(color);
        const std::uint32_t levels = flags.has(TextureFlag::Mipmaps) ? m_maxMipLevel.load() : 0;
        // Only an estimate from size and flags; the driver is not asked.
        tools::logDebug(kLogTag, "Texture \"", getName(), "\" took up approximately ",
                        computeMipChainSize(m_size, bytesPerPixel, levels) / kKibibyte, "kb in video memory.");
    } else if (getImageParameter(GL_TEXTURE_COMPRESSED) != 0) {
        tools::logDebug(kLogTag, "Compressed texture \"", getName(), "\" from ",
                        computeMipChainSize(m_size, sizeof(color), 0) / kKibibyte, "kb to ",
                        getImageParameter(GL_TEXTURE_COMPRESSED_IMAGE_SIZE) / kKibibyte, "kb.");
    } else {
        tools::logWarning(kLogTag, "Unable to compress texture from file \"", getName(), "\".");
    }
}

void TextureResource::unload()
{
    runOnMainThread([this] { releaseGPU(); });
    if (!keepsData())
        freeData();
}

// A kept fallback would pass for the real image at the next load.
bool TextureResource::keepsData() const
{
    return getTextureFlags().has(TextureFlag::KeepInMemory) && !m_showsFallback;
}

void TextureResource::freeData()
{
    m_image = {};
    m_compressed = {};
}

void TextureResource::releaseGPU()
{
    // Geometry that waits to be drawn may still need the texture.
    if (RenderManager* renderer = RenderManager::find())
        renderer->flush();
    // Pixels that are still here mean that no compressed copy has been taken yet. Once there is
    // one, m_image is empty and the copy is not read back again.
    if (m_glName != 0 && !m_image.isEmpty() && keepsData())
        saveCompressedCopy();
    deleteGlTexture();
}

// If the driver left the texture uncompressed, the pixels stay as they are. Only level 0 is read
// back, since finishUpload() generates the mipmaps anew. The texture stays bound, but
// deleteGlTexture() follows, and deleting a bound texture unbinds it.
void TextureResource::saveCompressedCopy()
{
    glBindTexture(GL_TEXTURE_2D, m_glName);
    if (getImageParameter(GL_TEXTURE_COMPRESSED) == 0)
        return;
    m_image = {};
    m_compressed.format = getImageParameter(GL_TEXTURE_INTERNAL_FORMAT);
    m_compressed.bytes.resize(getImageParameter(GL_TEXTURE_COMPRESSED_IMAGE_SIZE));
    glGetCompressedTexImage(GL_TEXTURE_2D, 0, m_compressed.bytes.data());
}

void TextureResource::deleteGlTexture()
{
    if (m_glName != 0)
        glDeleteTextures(1, &m_glName);
    // The 0 is what makes ensureOnDevice() load the texture again.
    m_glName = 0;
}

// The new context shares the old texture, which would leak if it were only forgotten.
void TextureResource::restore()
{
    deleteGlTexture();
    // load() only returns the new state, so it has to be stored here.
    setState(load());
}

// Unlike restore(), this goes through unload(), so waiting geometry is drawn with the old texture
// first.
void TextureResource::reload()
{
    unload();
    setState(load());
}

} // namespace kro::render
