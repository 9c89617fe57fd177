#pragma once

#include <cstdint>

namespace kro::platform {

/// A part of the screen, in pixels from the screen's top left corner.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

/// What the window manager draws around a window: borders and the title bar, in pixels.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

/// Where a window goes: the top left corner of its frame, and the size of its inside.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

/// A window keeps its size where it fits in `area` with its frame; where it does not, it shrinks to what the area
/// leaves beside the frame, never below one pixel. The framed window is centred in the area.
[[nodiscard]] WindowPlacement placeWindow(std::uint32_t width, std::uint32_t height, const ScreenArea& area,
                                          const FrameExtents& frame);

} // namespace kro::platform
