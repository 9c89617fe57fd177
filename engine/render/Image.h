#pragma once

#include "engine/tools/Color.h"
#include "engine/tools/Vector.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kro::render {

/// RGBA pixels in main memory, the top row first.
class Image {
public:
    /// Files that claim a longer side are refused: no graphics card would take them.
    static constexpr std::int32_t kMaxSide = 16384;

    Image() = default;
    Image(vec2i size, color fill);

    /// From the bytes of a PNG, TGA or JPEG file; nothing when they are damaged.
    [[nodiscard]] static std::optional<Image> decode(std::span<const std::uint8_t> file);
    /// An 8-bit RGBA file; no bytes for an empty image.
    [[nodiscard]] std::vector<std::uint8_t> encodePng() const;

    [[nodiscard]] vec2i getSize() const { return m_size; }
    [[nodiscard]] bool isEmpty() const { return m_pixels.empty(); }
    [[nodiscard]] std::span<color> getPixels() { return m_pixels; }
    [[nodiscard]] std::span<const color> getPixels() const { return m_pixels; }

    /// The pixel must lie in the image.
    [[nodiscard]] color& at(int x, int y) { return m_pixels[getIndex(x, y)]; }
    [[nodiscard]] color at(int x, int y) const { return m_pixels[getIndex(x, y)]; }

    void flipRows();
    void premultiply();
    void unpremultiply();
    /// Gives transparent pixels the colour of their surroundings, so that filtering draws no dark fringe.
    void bleed();

    friend bool operator==(const Image&, const Image&) = default;

private:
    [[nodiscard]] std::size_t getIndex(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_size.x) + static_cast<std::size_t>(x);
    }

    vec2i m_size{0, 0};
    std::vector<color> m_pixels;
};

} // namespace kro::render
