/*
 * Decodes picture files into RGBA pixels, encodes them as PNG and edits them in place. Bleeding
 * goes block by block: a survey sums the colours of the clearly visible pixels, and their average
 * is written under the fully transparent ones, whose alpha stays 0. Input that cannot be decoded
 * gives no image, and a failed encoding gives an empty vector.
 */
#include "engine/render/Image.h"

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <lodepng.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace kro::render {
namespace {

constexpr int kBleedBlockSide = 16;
/// Fainter pixels have no colour worth spreading.
constexpr std::uint8_t kMaxFaintAlpha = 16;

/// The pixels from `begin` up to but not including `end`.
struct Area {
    vec2i begin;
    vec2i end;
};

template <class Visit>
void forEachPixel(Image& image, Area area, Visit visit)
{
    for (int y = area.begin.y; y < area.end.y; ++y) {
        for (int x = area.begin.x; x < area.end.x; ++x)
            visit(image.at(x, y));
    }
}

struct Survey {
    glm::uvec3 sum{0, 0, 0};
    unsigned solidCount = 0;
    bool hasTransparent = false;
};

Survey survey(Image& image, Area area)
{
    Survey result;
    forEachPixel(image, area, [&result](color pixel) {
        if (pixel.a > kMaxFaintAlpha) {
            result.sum += glm::uvec3(pixel.r, pixel.g, pixel.b);
            ++result.solidCount;
        }
        result.hasTransparent |= pixel.a == 0;
    });
    return result;
}

void bleedBlock(Image& image, Area block)
{
    Survey found = survey(image, block);
    if (!found.hasTransparent)
        return;
    // Blocks are visited rightwards and downwards, so a whole neighbour with solid pixels of its
    // own later replaces the colour spilled into it here.
    if (found.solidCount == 0) {
        // Reaching on to the right and down also fills the strips that no whole block covers.
        block.end = glm::min(block.end + kBleedBlockSide, image.getSize());
        found = survey(image, {glm::max(block.begin - kBleedBlockSide, 0), block.end});
    }
    // With no solid pixel in reach the sum is 0, and dividing by 1 gives black.
    const glm::vec<3, std::uint8_t> average(found.sum / std::max(found.solidCount, 1U));
    forEachPixel(image, block, [average](color& pixel) {
        if (pixel.a == 0)
            pixel = {average.x, average.y, average.z, 0};
    });
}

} // namespace

Image::Image(vec2i size, color fill) : m_size(size), m_pixels(getIndex(0, size.y), fill)
{
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> file)
{
    if (file.empty() || file.size() > std::numeric_limits<int>::max())
        return std::nullopt;
    const auto length = static_cast<int>(file.size());

    vec2i size{0, 0};
    // Only the picture's properties are read here, so one with too long a side is refused before
    // its pixels are decoded.
    const bool isImage = stbi_info_from_memory(file.data(), length, &size.x, &size.y, nullptr) != 0;
    if (!isImage || size.x > kMaxSide || size.y > kMaxSide)
        return std::nullopt;

    // Four channels are asked for whatever the file holds, which makes the byte count match the
    // image's in the copy below.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(file.data(), length, &size.x, &size.y, nullptr, STBI_rgb_alpha), &stbi_image_free);
    if (!pixels || size.x <= 0 || size.y <= 0)
        return std::nullopt;

    Image image(size, {});
    const std::span<std::byte> bytes = std::as_writable_bytes(image.getPixels());
    std::memcpy(bytes.data(), pixels.get(), bytes.size());
    return image;
}

std::vector<std::uint8_t> Image::encodePng() const
{
    if (isEmpty())
        return {};
    lodepng::State state;
    // Left to itself, the encoder would pick a palette or drop the alpha channel.
    state.encoder.auto_convert = 0;
    std::vector<std::uint8_t> png;
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_pixels.data());
    if (lodepng::encode(png, bytes, static_cast<unsigned>(m_size.x), static_cast<unsigned>(m_size.y), state) != 0)
        return {};
    return png;
}

void Image::flipRows()
{
    const auto getRow = [this](int y) { return m_pixels.data() + getIndex(0, y); };
    for (int upper = 0, lower = m_size.y - 1; upper < lower; ++upper, --lower)
        std::swap_ranges(getRow(upper), getRow(upper + 1), getRow(lower));
}

void Image::premultiply()
{
    constexpr int kRange = 256;
    for (color& pixel : m_pixels) {
        // Adding half the divisor rounds to the nearest value: 200 at alpha 128 gives 25728 / 256,
        // which is stored as 100.
        for (std::uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b})
            *channel = static_cast<std::uint8_t>((*channel * pixel.a + kRange / 2) / kRange);
    }
}

void Image::unpremultiply()
{
    for (color& pixel : m_pixels) {
        if (pixel.a == 0)
            continue;
        // A channel above its alpha would overflow a byte: 200 at alpha 100 comes to 510 and is
        // capped at 255.
        for (std::uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b})
            *channel =
                static_cast<std::uint8_t>(std::min<int>((*channel * color::kMax + pixel.a / 2) / pixel.a, color::kMax));
    }
}

void Image::bleed()
{
    // Only whole blocks are visited. In a picture 40 pixels wide they start at 0 and 16, and the
    // last 8 columns are reached only from a block without solid pixels.
    for (int x = 0; x + kBleedBlockSide <= m_size.x; x += kBleedBlockSide) {
        for (int y = 0; y + kBleedBlockSide <= m_size.y; y += kBleedBlockSide)
            bleedBlock(*this, {{x, y}, vec2i(x, y) + kBleedBlockSide});
    }
}

} // namespace kro::render
