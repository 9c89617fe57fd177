#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kro::browser {

/// A view's picture: BGRA bytes with **premultiplied** alpha, top row first, rows of exactly `getWidth() * 4` bytes.
class BitmapSurface {
public:
    static constexpr int kBytesPerPixel = 4;

    /// Transparent and dirty.
    BitmapSurface(int width, int height) : m_width(width), m_height(height), m_pixels(offsetOf(0, height)) {}

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    [[nodiscard]] const std::uint8_t* getBuffer() const { return m_pixels.data(); }
    [[nodiscard]] std::uint8_t* getBuffer() { return m_pixels.data(); }

    /// Set whenever the page has been painted; whoever uploads the pixels clears it.
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty) { m_dirty = dirty; }

    /// 0 outside the surface.
    [[nodiscard]] std::uint8_t getAlphaAt(int x, int y) const
    {
        const bool inside = x >= 0 && y >= 0 && x < m_width && y < m_height;
        return inside ? m_pixels[offsetOf(x, y) + kAlphaByte] : std::uint8_t{0};
    }

private:
    static constexpr std::size_t kAlphaByte = 3;

    std::size_t offsetOf(int x, int y) const
    {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) *
               kBytesPerPixel;
    }

    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
    bool m_dirty = true;
};

} // namespace kro::browser
