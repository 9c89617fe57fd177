#pragma once

#include "game/tactical/tile/Tile.h"

#include <array>

namespace game::tactical {

/// The rules by which one unit moves. Scripts can put any number into it.
struct NavigationSettings {
    /// Tiles of a higher type are impassable.
    static constexpr std::size_t kTerrainTypeCount = 16;
    /// What it costs to enter a tile, by its type.
    using CostTable = std::array<std::int32_t, kTerrainTypeCount>;

    void reset() { *this = {}; }

    CostTable actionPointCosts{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    CostTable fatigueCosts{};
    /// How many action points one point of fatigue is worth to the search.
    float fatigueCostFactor = 0;
    // These two are paid for going down as for going up.
    std::int32_t actionPointCostPerLevel = 0;
    std::int32_t fatigueCostPerLevel = 0;
    std::uint8_t maxLevelDifference = 1;

    /// Otherwise a path can end in a hostile zone of control, but not lead through it.
    bool allowZoneOfControlPassing = true;
    /// Keeps the search to discovered tiles.
    bool isPlayer = false;
    /// In tenths of an action point for the search, but in whole ones when turns are counted.
    std::int32_t zoneOfControlCost = 0;
    /// In tenths, for each level of a tile above level 0. Only the search knows of it.
    std::int32_t heightLevelCost = 0;

    /// Units of this faction can be passed.
    std::int32_t faction = 0;
    FactionMask hostileFactionMask = 0;
    /// Can be passed whoever stands on it.
    kro::tools::WeakRef<Tile> tileToConsiderEmpty;
};

} // namespace game::tactical
