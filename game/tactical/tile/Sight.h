#pragma once

#include "engine/scene/layer/policy/ICoordPolicy.h"

namespace game::tactical {

class Tile;

/// How far one can see from a tile: the rule that fields of view and lines of sight share.
///
/// Sight reaches one tile further for each level that it looks down, and one less for each that it looks up. Cliffs
/// and entities that block sight end it, though they are seen themselves.
class Sight {
public:
    Sight(const Tile& origin, std::int32_t range);

    /// Whether a tile at that distance is too far to be seen from any height.
    [[nodiscard]] bool isBeyondHorizon(std::int32_t distance) const;
    /// `Take` when the sight goes on past the tile, else `Stop`.
    [[nodiscard]] kro::scene::layer::policy::TileVerdict judge(const Tile& tile, std::int32_t distance) const;

private:
    // Wide enough for differences of whatever scripts give.
    std::int64_t m_level;
    std::int64_t m_range;
};

} // namespace game::tactical
