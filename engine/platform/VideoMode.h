#pragma once

#include <cstdint>
#include <string>

namespace kro {

struct VideoMode {
    static constexpr std::uint32_t kDefaultRefreshRate = 60;
    static constexpr std::uint32_t kDefaultFrameRateLimit = 300;
    /// No display is larger, and no driver promises a larger texture for the HTML view.
    static constexpr std::uint32_t kMaxSidePixels = 16384;
    static constexpr std::uint32_t kMaxPixelCount = 8192 * 8192;

    VideoMode() = default;
    VideoMode(std::uint32_t widthPixels, std::uint32_t heightPixels, std::uint32_t bits, bool isFullscreen,
              bool hasVSync, bool isLimited);

    [[nodiscard]] bool hasUsableSize() const;

    friend bool operator==(const VideoMode&, const VideoMode&) = default;

    std::uint32_t width = 1024;
    std::uint32_t height = 768;
    std::uint32_t colorBits = 32;
    std::uint32_t depthBits = 0;
    /// These two are kept for the scripts; nothing applies them.
    float gamma = 1;
    float brightness = 1;
    std::uint32_t refreshRate = kDefaultRefreshRate;
    std::uint32_t antialiasingLevel = 0;
    std::uint32_t frameRateLimit = kDefaultFrameRateLimit;
    bool fullscreen = false;
    bool borderless = false;
    bool vsync = true;
    /// Overrides `vsync`.
    bool limitFrameRate = false;
    bool depthOfField = false;
};

/// As in "1024 x 768 x 32".
[[nodiscard]] std::string formatVideoMode(const VideoMode& mode);

} // namespace kro
