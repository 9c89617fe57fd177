#include "engine/platform/WindowPlacement.h"

#include <algorithm>

namespace kro::platform {
namespace {

constexpr std::int64_t kMinSidePixels = 1;

/// One axis: the inside's length and where its frame begins.
struct Span {
    std::int64_t start;
    std::int64_t length;
};

Span placeSpan(std::uint32_t wanted, int areaStart, int areaLength, int frameBefore, int frameAfter)
{
    const std::int64_t frame = std::int64_t{frameBefore} + frameAfter;
    const std::int64_t length = std::max(kMinSidePixels, std::min<std::int64_t>(wanted, areaLength - frame));
    // Centred; a frame that is larger than the area keeps its start on the area, where the title bar is.
    const std::int64_t start = areaStart + std::max<std::int64_t>(0, (areaLength - frame - length) / 2);
    return {start, length};
}

} // namespace

WindowPlacement placeWindow(std::uint32_t width, std::uint32_t height, const ScreenArea& area,
                            const FrameExtents& frame)
{
    const Span across = placeSpan(width, area.x, area.width, frame.left, frame.right);
    const Span down = placeSpan(height, area.y, area.height, frame.top, frame.bottom);
    return {static_cast<int>(across.start), static_cast<int>(down.start), static_cast<std::uint32_t>(across.length),
            static_cast<std::uint32_t>(down.length)};
}

} // namespace kro::platform
