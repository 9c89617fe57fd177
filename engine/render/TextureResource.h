#pragma once

#include "engine/render/Image.h"
#include "engine/render/Outline.h"

#include "engine/resource/IResource.h"
#include <optional>

namespace kro::render {

/// The size of a texture that holds that many pixels: each side a power of two from 16 to 4096, or beyond that as it
/// is.
[[nodiscard]] vec2i computeTextureSize(vec2i pixels);

/// The bytes of an image and of up to `levels` of its mipmaps, leaving out the tiny ones.
[[nodiscard]] std::size_t computeMipChainSize(vec2i size, std::size_t channels, std::uint32_t levels);

enum class TextureFlag : std::uint32_t {
    Premultiply = 0x1,
    Bleed = 0x2,
    /// Keeps the pixels, so that loading again needs no file.
    KeepInMemory = 0x4,
    Mipmaps = 0x400,
    LinearFilter = 0x800,
    Compress = 0x1000,
    Rgba4 = 0x2000,
};

using TextureFlags = tools::Flags<TextureFlag>;

/// An image file on the graphics card. One that cannot be loaded is in the state Failed and shows "error.png".
///
/// It stays cached when it is unloaded, so a plain pointer to it lasts as long as the resource manager.
class TextureResource : public resource::IResource {
public:
    static constexpr std::uint32_t kDefaultMaxMipLevel = 1000;

    explicit TextureResource(std::string name);

    /// 0 while it is not on the graphics card. Never keep it: unloading and graphics resets change it.
    [[nodiscard]] std::uint32_t getGlName() const { return m_glName; }
    /// Of what was last put on the graphics card.
    [[nodiscard]] vec2i getSize() const { return m_size; }

    /// Waits for the texture unless it is on the graphics card already or is known to fail.
    void ensureOnDevice()
    {
        if (m_glName == 0)
            loadNow();
    }

    /// The coarsest mipmap level that drawing may read: 0 without mipmaps.
    [[nodiscard]] std::size_t getCoarsestSampledLevel() const;
    /// Of the pixels last put on the graphics card; null for a compressed texture, whose transparent texels may not
    /// stay so, and for one made by code.
    [[nodiscard]] const CoverageMask* getCoverage() const { return m_coverage ? &*m_coverage : nullptr; }
    /// Changes with every new coverage.
    [[nodiscard]] std::uint32_t getCoverageRevision() const { return m_coverageRevision; }

    [[nodiscard]] TextureFlags getTextureFlags() const { return m_flags; }
    /// A change of filter shows at once, everything else at the next load.
    void setTextureFlags(TextureFlags flags);
    void setMaxMipLevel(std::uint32_t level) { m_maxMipLevel = level; }

    [[nodiscard]] resource::ResourceFlags getFlags() const override { return resource::ResourceFlag::StaysCached; }
    resource::ResourceState load() override;
    void unload() override;
    void releaseData() override { freeData(); }
    void upload() override;
    void releaseDevice() override { releaseGPU(); }
    void restore() override;
    void reload() override;

protected:
    explicit TextureResource(InMemory tag);

    /// Binds the texture, after making one if there is none, for an image of that size.
    void bindForUpload(vec2i size);
    /// Makes the mipmaps, if the flags ask for them and there is a picture to make them of, sets the filters and
    /// unbinds.
    void finishUpload(bool hasPicture);
    void releaseGPU();
    void deleteGlTexture();

private:
    /// The picture as the graphics card compressed it, kept in place of the pixels.
    struct CompressedCopy {
        std::uint32_t format = 0;
        std::vector<std::uint8_t> bytes;
    };

    void loadNow();
    [[nodiscard]] bool decodeFile(const std::string& path);
    void loadFallback();
    [[nodiscard]] bool keepsData() const;
    void freeData();

    void applyFilter() const;
    void uploadPixels() const;
    void logVideoMemory() const;
    void saveCompressedCopy();

    // The main thread may change these while the loader reads them.
    std::atomic<TextureFlags> m_flags{TextureFlag::LinearFilter};
    std::atomic<std::uint32_t> m_maxMipLevel = kDefaultMaxMipLevel;

    // The main thread's.
    std::uint32_t m_glName = 0;
    vec2i m_size{0, 0};
    bool m_hasMipmaps = false;
    std::optional<CoverageMask> m_coverage;
    std::uint32_t m_coverageRevision = 0;

    // Whoever loads or unloads has these to itself.
    Image m_image;
    CompressedCopy m_compressed;
    bool m_showsFallback = false;
};

} // namespace kro::render
