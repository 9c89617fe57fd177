#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kro::platform::os {

struct CursorFrame {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    int delayMilliseconds = 0;
    /// Premultiplied ARGB, top row first.
    std::vector<std::uint32_t> pixels;
};

/// The frames of a ".cur" or ".ani" file; none when the bytes are neither.
[[nodiscard]] std::vector<CursorFrame> decodeCursorFile(std::string_view bytes);

} // namespace kro::platform::os
