#pragma once

#include "engine/scene/Brush.h"

namespace kro::io {
class IStream;
}

namespace kro::scene {

/// How a sheet wants its texture loaded.
struct BrushSheetSettings {
    render::TextureFlags textureFlags;
    std::uint32_t maxMipLevel = render::TextureResource::kDefaultMaxMipLevel;
};

/// The contents of a ".brush" file. Reading one touches nothing else, so it may be done on any thread.
struct BrushSheet {
    /// Throws a tools::Exception, which names `path`, for anything but a complete sheet of the current layout.
    [[nodiscard]] static BrushSheet read(io::IStream& stream, const std::string& path);

    std::string texturePath;
    BrushSheetSettings settings;
    std::vector<BrushRecord> brushes;
};

} // namespace kro::scene
