/*
 * Builds a video mode from its main settings, checks its size against the limits and formats it as
 * text.
 */
#include "engine/platform/VideoMode.h"

#include "engine/tools/String.h"

namespace kro {

// Fields without a parameter, such as refreshRate, keep the defaults from their declarations.
VideoMode::VideoMode(std::uint32_t widthPixels, std::uint32_t heightPixels, std::uint32_t bits, bool isFullscreen,
                     bool hasVSync, bool isLimited)
    : width(widthPixels)
    , height(heightPixels)
    , colorBits(bits)
    , fullscreen(isFullscreen)
    , vsync(hasVSync)
    , limitFrameRate(isLimited)
{
}

bool VideoMode::hasUsableSize() const
{
    // The sides are checked first, which keeps the product within 32 bits: at most 16384 * 16384 =
    // 268435456. A mode of 16384 x 4096 just passes.
    return width > 0 && width <= kMaxSidePixels && height > 0 && height <= kMaxSidePixels &&
           width * height <= kMaxPixelCount;
}

std::string formatVideoMode(const VideoMode& mode)
{
    return tools::concat(mode.width, " x ", mode.height, " x ", mode.colorBits);
}

} // namespace kro
