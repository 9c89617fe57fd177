#pragma once

// A path and what it costs, in whole points. Except for `isIntact`, all of this needs a path whose tiles exist and an
// entity that stands on a tile.

#include "game/tactical/navigation/NavigationSettings.h"

#include <span>
#include <vector>

namespace game::tactical {

struct PathStep {
    kro::tools::WeakRef<Tile> tile;
    /// Of the step that enters the tile.
    kro::scene::hex::Direction direction;
};

/// The start tile is no part of it.
using Path = std::vector<PathStep>;

struct Points {
    std::int64_t actionPoints = 0;
    std::int64_t fatigue = 0;
};

/// How far a budget takes an entity along a path.
struct PathCost {
    /// The steps that can be paid for.
    std::size_t affordableSteps = 0;
    /// As many of those as lead to a tile on which the entity can stay, and their price.
    std::size_t steps = 0;
    Points spent;
    /// For the whole path.
    Points required;
    bool isMissingActionPoints = false;
    bool isMissingFatigue = false;
};

/// A unit whose zone of control does not count, because it is the one that the path leads to.
struct IgnoredZone {
    const Tile& tile;
    std::int32_t faction;
};

/// Whether all its tiles still exist.
[[nodiscard]] bool isIntact(std::span<const PathStep> path);

/// The length of the path without the tiles at its end that others occupy.
[[nodiscard]] std::size_t countStepsToLastFreeTile(std::span<const PathStep> path, const Entity& entity);

/// No budget pays for a step onto a type of terrain that has no entry in the cost tables.
[[nodiscard]] PathCost getCostForPath(std::span<const PathStep> path, const Entity& entity,
                                      const NavigationSettings& settings, Points budget);

/// Counts action points and the hostile zones of control on the way. Not rounded, and not finite for 0 points a turn.
[[nodiscard]] float getTurnsRequiredForPath(std::span<const PathStep> path, const Entity& entity,
                                            const NavigationSettings& settings, std::int32_t actionPointsPerTurn,
                                            const IgnoredZone* ignored);

} // namespace game::tactical
