#pragma once

// Placing and removing the Decals of a tile. A detail that is fading away no longer counts as being there.

#include "engine/tools/Color.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace game::tactical {

class Decal;
class Tile;

/// The bit of a detail mask that stands for the items lying on a tile.
constexpr std::uint32_t kItemsDetailMask = 1;

struct DetailOptions {
    std::uint32_t mask = 0;
    kro::color tint;
    float saturation = 1;
    /// Without a value, a brush that has mirrored variants is mirrored at random.
    std::optional<bool> isMirrored;
    bool fadesIn = false;
};

/// False when there is no such brush, and when the tile shows it already and this would be no mirrored variant.
bool spawnDetail(Tile& tile, std::string_view brushName, const DetailOptions& options);

/// The hindmost detail whose mask shares a bit with this one, or null.
[[nodiscard]] Decal* findDetail(const Tile& tile, std::uint32_t mask);

/// At once, whatever their masks; pools stay.
void removeDetails(const Tile& tile);
/// Those whose mask shares a bit with this one, pools included.
void fadeDetailsAway(const Tile& tile, std::uint32_t mask);

} // namespace game::tactical
