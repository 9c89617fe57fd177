#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace packer {

using Bytes = std::vector<std::uint8_t>;

struct Pixel {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Pixel&) const = default;
};

/// A rectangle of pixels; y counts down from the top row.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The longest side of any image: what every OpenGL 3.0 card in use takes as a texture.
constexpr int kMaxSidePx = 4096;

/// RGBA pixels with straight (not premultiplied) alpha, top row first. Failures throw std::runtime_error.
class Image {
public:
    /// Starts transparent. Each side must lie between 1 and kMaxSidePx.
    Image(int width, int height);

    /// Decodes a ".png" file, or renders an ".svg" file at the size that the document states.
    static Image load(const std::filesystem::path& file);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Pixel& at(int x, int y) { return m_pixels[index(x, y)]; }
    const Pixel& at(int x, int y) const { return m_pixels[index(x, y)]; }

    /// The area must lie inside the image.
    Image crop(const Area& area) const;
    /// Replaces pixels without blending. The caller sees to it that `source` fits.
    void paste(const Image& source, int x, int y);
    /// The smallest area that holds every visible pixel; a single pixel when there is none.
    Area visibleArea() const;

    Bytes encodePng() const;

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
    }

    int m_width;
    int m_height;
    std::vector<Pixel> m_pixels;
};

} // namespace packer
