/*
 * Turns a mask image into a table with one region for each pixel, so that a lookup needs no file
 * and no colour comparison. The constructor reads and decodes the file, then translates each pixel
 * through a fixed colour legend. getRegion afterwards only checks the bounds and indexes that
 * table.
 */
#include "engine/scene/layer/policy/HexMask.h"

#include "engine/io/FileManager.h"
#include "engine/render/Image.h"
#include "engine/tools/String.h"

#include <algorithm>
#include <array>

namespace kro::scene::layer::policy {

namespace {

using Region = HexMask::Region;

Region toRegion(color pixel)
{
    static constexpr std::array<std::pair<color, Region>, 5> kLegend{{
        {{0, 0, 0, 255}, Region::Inside},
        {{0, 0, 255, 255}, Region::UpperRight},
        {{255, 255, 255, 255}, Region::LowerRight},
        {{0, 255, 0, 255}, Region::LowerLeft},
        {{255, 0, 0, 255}, Region::UpperLeft},
    }};
    // The whole colour must match: a shade between legend colours, such as (0, 0, 128, 255), gives
    // `None` and not the nearest region.
    const auto entry = std::ranges::find(kLegend, pixel, &std::pair<color, Region>::first);
    return entry == kLegend.end() ? Region::None : entry->second;
}

} // namespace

HexMask::HexMask(const std::string& path)
{
    const io::FilePointer file = io::FileManager::instance().openFile(io::OpenMode::Read, path);
    if (!file)
        throw tools::Exception(kMaskLogTag, tools::concat("Unable to open file \"", path, "\"."));

    const std::string bytes = file->readAll();
    const auto image = render::Image::decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    if (!image)
        throw tools::Exception(kMaskLogTag, tools::concat("Unable to load tile mask from file \"", path, "\"."));

    m_size = image->getSize();
    // The table needs its full length first, because transform writes through the iterator and
    // does not grow the vector.
    m_regions.resize(image->getPixels().size());
    std::ranges::transform(image->getPixels(), m_regions.begin(), toRegion);
}

Region HexMask::getRegion(vec2i pixel) const
{
    // Each axis is checked by itself: in a mask 64 wide, (64, 0) would otherwise give index 64,
    // which belongs to (0, 1).
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= m_size.x || pixel.y >= m_size.y)
        return Region::None;
    return m_regions[static_cast<std::size_t>(pixel.y) * static_cast<std::size_t>(m_size.x) +
                     static_cast<std::size_t>(pixel.x)];
}

} // namespace kro::scene::layer::policy
