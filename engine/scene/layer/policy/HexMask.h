#pragma once

#include "engine/tools/Vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kro::scene::layer::policy {

constexpr const char* kMaskLogTag = "HexCoordPolicy";

/// Says for each pixel of a tile's box whose it is. The box of a raised tile reaches from its foot to its top.
///
/// The image's first row is the bottom of the box. Black is the tile; blue, white, green and red are the corners.
class HexMask {
public:
    enum class Region : std::uint8_t { None, Inside, UpperRight, LowerRight, LowerLeft, UpperLeft };

    /// Throws when the file cannot be opened or decoded.
    explicit HexMask(const std::string& path);

    [[nodiscard]] vec2i getSize() const { return m_size; }
    /// From the lower left corner; `None` outside the image.
    [[nodiscard]] Region getRegion(vec2i pixel) const;

private:
    vec2i m_size{};
    std::vector<Region> m_regions;
};

} // namespace kro::scene::layer::policy
