#pragma once

#include "engine/tools/Color.h"
#include "engine/tools/Flags.h"

#include <cstdint>

namespace kro::io {
class IStream;
}

namespace kro::scene {
class Brush;
}

namespace kro::scene::layer {

/// The values are stored in files.
enum class TileVariant : std::uint8_t { Mirrored = 2 };

enum class TileHighlight : std::uint8_t { None, ZoneOfControl, Range, Target };

/// How the terrain layer draws one tile.
struct DrawableTile {
    /// Without one the tile is a hole, and nothing that stands on it is drawn.
    const Brush* brush = nullptr;
    color tint;
    /// Of two neighbours on one level, the higher priority draws its transition onto the other.
    std::uint8_t blendPriority = 0;
    tools::Flags<TileVariant> variant{};
    /// Not stored.
    TileHighlight highlight = TileHighlight::None;

    void serialize(io::IStream& stream) const;
    void deserialize(io::IStream& stream);
};

} // namespace kro::scene::layer
