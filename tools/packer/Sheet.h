#pragma once

#include "tools/packer/Image.h"

#include <array>
#include <string>

namespace packer {

/// Everything that a sheet says about one brush. The frames are of one size.
struct BrushSource {
    std::string name;
    std::vector<Image> frames;
    std::string material = "Sprite";
    /// Terrain tops, sockets and highlights are stretched over a fixed rectangle, so they keep their empty margins.
    bool keepsMargins = false;
    /// The point of a frame, from its top left corner, that a sprite is placed by and turns around.
    std::array<std::int16_t, 2> anchor{};
    std::array<std::int16_t, 2> offset{};
    std::int8_t depth = 0;
    std::uint32_t frameTimeMs = 0;
    std::array<std::uint16_t, 2> pauseMs{};
    float spinDegreesPerSecond = 0;
    bool loops = false;
    bool mirrorsAtRandom = false;
    bool scalesAtRandom = false;
    bool turnsAtRandom = false;
};

struct PackedSheet {
    Image image;
    Bytes brushFile;
};

/// Lays all frames out on one image. `imagePath` is where the game will find that image in its data folder.
PackedSheet packSheet(const std::vector<BrushSource>& brushes, const std::string& imagePath);

} // namespace packer
