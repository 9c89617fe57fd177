/*
 * Reads PNG and SVG files into one form, straight RGBA from the top row down, and cuts, joins,
 * measures and encodes such pictures. Both loaders build their result through the constructor,
 * which thereby checks the sides of every image, cropped ones included. Errors of the C libraries
 * become exceptions that name the file.
 */
#include "tools/packer/Image.h"

#include <librsvg/rsvg.h>
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace packer {
namespace {

static_assert(sizeof(Pixel) == 4, "pixels are handed to LodePNG as plain bytes");

// Ties a C object to its release function, so that it is freed when an exception leaves the
// function too.
template <auto Release, typename T>
auto own(T* object)
{
    return std::unique_ptr<T, decltype(Release)>(object, Release);
}

[[noreturn]] void failToLoad(const std::filesystem::path& file, const std::string& reason)
{
    throw std::runtime_error("cannot load \"" + file.string() + "\": " + reason);
}

[[noreturn]] void failToLoad(const std::filesystem::path& file, GError* error)
{
    // Takes over `error`: the message is copied into the exception before the error is freed.
    failToLoad(file, own<g_error_free>(error)->message);
}

/// Cairo keeps premultiplied ARGB words.
Pixel fromCairo(std::uint32_t argb)
{
    const std::uint32_t alpha = argb >> 24;
    // A clear pixel has no colour to recover, and the division below would be by zero.
    if (alpha == 0)
        return {};
    const auto channel = [&](int shift) {
        // Undoes the premultiplication, rounding to the nearest: 64 at alpha 128 gives (64 * 255 +
        // 64) / 128 = 128. The limit catches a channel greater than its alpha, which would not fit
        // a byte.
        return static_cast<std::uint8_t>(std::min(255u, (((argb >> shift) & 0xFF) * 255 + alpha / 2) / alpha));
    };
    return {channel(16), channel(8), channel(0), static_cast<std::uint8_t>(alpha)};
}

Image renderSvg(const std::filesystem::path& file)
{
    GError* error = nullptr;
    const auto document = own<g_object_unref>(rsvg_handle_new_from_file(file.c_str(), &error));
    if (!document)
        failToLoad(file, error);

    RsvgRectangle viewport{};
    if (!rsvg_handle_get_intrinsic_size_in_pixels(document.get(), &viewport.width, &viewport.height))
        failToLoad(file, "the document states no width and height");
    // Capped before the conversion, since a huge length would not fit an int. One pixel above the
    // limit is kept, so that the constructor refuses the image instead of quietly shrinking it.
    const auto side = [](double length) { return static_cast<int>(std::lround(std::min(length, kMaxSidePx + 1.0))); };
    Image image(side(viewport.width), side(viewport.height));

    const auto surface =
        own<cairo_surface_destroy>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height()));
    const auto canvas = own<cairo_destroy>(cairo_create(surface.get()));
    if (!rsvg_handle_render_document(document.get(), canvas.get(), &viewport, &error))
        failToLoad(file, error);
    // Drawing may still be pending; Cairo asks for a flush before its pixels are read directly.
    cairo_surface_flush(surface.get());

    const unsigned char* row = cairo_image_surface_get_data(surface.get());
    // Cairo may pad its rows, so the step is its stride and not the width times four.
    for (int y = 0; y < image.height(); ++y, row += cairo_image_surface_get_stride(surface.get()))
        for (int x = 0; x < image.width(); ++x)
            image.at(x, y) = fromCairo(reinterpret_cast<const std::uint32_t*>(row)[x]);
    return image;
}

Image decodePng(const std::filesystem::path& file)
{
    Bytes rgba;
    unsigned width = 0;
    unsigned height = 0;
    if (const unsigned error = lodepng::decode(rgba, width, height, file.string()))
        failToLoad(file, lodepng_error_text(error));
    Image image(static_cast<int>(width), static_cast<int>(height));
    // LodePNG decodes to four bytes per pixel here, so both buffers have the same size and layout.
    std::memcpy(&image.at(0, 0).r, rgba.data(), rgba.size());
    return image;
}

} // namespace

Image::Image(int width, int height) : m_width(width), m_height(height)
{
    if (std::min(width, height) < 1 || std::max(width, height) > kMaxSidePx)
        throw std::runtime_error("the sides of an image must lie between 1 and " + std::to_string(kMaxSidePx));
    // A zeroed pixel is transparent black.
    m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

Image Image::load(const std::filesystem::path& file)
{
    // The comparison minds the case: ".PNG" is refused.
    if (file.extension() == ".svg")
        return renderSvg(file);
    if (file.extension() == ".png")
        return decodePng(file);
    failToLoad(file, "neither SVG nor PNG");
}

Image Image::crop(const Area& area) const
{
    // An empty or negative size passes this test but fails in the constructor below.
    if (area.x < 0 || area.y < 0 || area.x + area.width > m_width || area.y + area.height > m_height)
        throw std::runtime_error("the cell lies outside the source image");
    Image part(area.width, area.height);
    for (int y = 0; y < area.height; ++y)
        std::copy_n(&at(area.x, area.y + y), area.width, &part.at(0, y));
    return part;
}

void Image::paste(const Image& source, int x, int y)
{
    // Copies whole rows, with no check against the bounds of this image.
    for (int row = 0; row < source.height(); ++row)
        std::copy_n(&source.at(0, row), source.width(), &at(x, y + row));
}

Area Image::visibleArea() const
{
    // Starts with the bounds crossed, so the first visible pixel sets all four. If `right` is
    // still -1 at the end, there was none.
    int left = m_width;
    int top = m_height;
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            if (at(x, y).a == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    // Both bounds are inclusive, hence the + 1: a lone visible pixel at (3, 5) gives {3, 5, 1, 1}.
    return right < 0 ? Area{0, 0, 1, 1} : Area{left, top, right - left + 1, bottom - top + 1};
}

Bytes Image::encodePng() const
{
    Bytes png;
    if (const unsigned error =
            lodepng::encode(png, &m_pixels.front().r, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height)))
        throw std::runtime_error(lodepng_error_text(error));
    return png;
}

} // namespace packer
