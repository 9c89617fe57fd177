#include "game/tactical/tile/Sight.h"

#include "game/tactical/entity/Entity.h"

namespace game::tactical {

using kro::scene::layer::policy::TileVerdict;

namespace {

constexpr std::int64_t kMaxBonusTiles = 3;
/// Ground this far above the viewer ends the sight; an entity this far below is looked over.
constexpr std::int64_t kCliffLevels = 2;

} // namespace

Sight::Sight(const Tile& origin, std::int32_t range) : m_level(origin.getLevel()), m_range(range)
{
}

bool Sight::isBeyondHorizon(std::int32_t distance) const
{
    return distance - m_range > kMaxBonusTiles;
}

TileVerdict Sight::judge(const Tile& tile, std::int32_t distance) const
{
    const std::int64_t rise = tile.getLevel() - m_level;
    const bool isInReach = !isBeyondHorizon(distance) && distance < m_range - rise;
    const bool isScreened = !tile.isEmpty() && tile.getOccupant()->blocksSight() && rise > -kCliffLevels;
    return isInReach && !isScreened && rise < kCliffLevels ? TileVerdict::Take : TileVerdict::Stop;
}

} // namespace game::tactical
