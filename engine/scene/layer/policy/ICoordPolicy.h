#pragma once

#include "engine/scene/Hex.h"
#include "engine/tools/FunctionRef.h"

#include <cstdint>
#include <vector>

namespace kro::scene {
class Camera;
class ITile;
} // namespace kro::scene

namespace kro::scene::layer::policy {

/// What a walk does with a tile that it offered.
enum class TileVerdict { Stop, Take, Pass, TakeAndStop };

/// Is given the start and the coordinates of a tile that exists. It may run scripts and start further walks; when it
/// resizes or clears the scene, the walk ends.
using TileCallback = tools::FunctionRef<TileVerdict(vec2i start, vec2i candidate)>;

enum class Spread {
    /// From each tile to all its neighbours, so around obstacles too.
    AllNeighbours,
    /// In cones between two adjacent directions, so with each step further from the start.
    Cones,
};

/// Whether coordinates beside the grid become those of the nearest tile. An empty grid has none to give.
enum class Clamp { No, ToGrid };

/// Asks a walk to take a stamp of its own.
constexpr std::uint32_t kNewStamp = 0;

/// The geometry of a tile layer. Conversions take any value, never fail and allocate nothing.
class ICoordPolicy {
public:
    virtual ~ICoordPolicy() = default;

    /// For a policy that keeps something for each tile.
    virtual void resize(vec2i /*size*/, std::int32_t /*stride*/) {}
    /// Without a camera the map counts as unflipped and as seen from level 0.
    virtual void setCamera(Camera* camera) = 0;

    /// The tile that would show at a point if the whole map lay on `level`.
    [[nodiscard]] virtual vec2i worldToTile(vec2f point, std::int32_t level, Clamp clamp) const = 0;
    /// The tile that shows at a point, raised tiles and the camera's level considered.
    [[nodiscard]] virtual vec2i pickTile(vec2f point, Clamp clamp) const = 0;

    /// Where a tile's centre shows: mirrored by a flipped camera, then raised by its level.
    [[nodiscard]] virtual vec2f tileToWorld(const ITile& tile) const = 0;
    /// The same; outside the grid, on level 0.
    [[nodiscard]] virtual vec2f coordsToWorld(vec2i coords) const = 0;
    /// A tile's centre, neither mirrored nor raised.
    [[nodiscard]] virtual vec2f tileToGround(const ITile& tile) const = 0;
    [[nodiscard]] virtual float getLevelOffset(const ITile& tile) const = 0;

    [[nodiscard]] virtual std::int32_t distance(vec2i a, vec2i b) const = 0;

    // Both walks go depth first, stamp the tiles they reach and return the stamp; the stamp of an earlier walk
    // continues that one. From a start outside the grid they reach nothing. Once warm they allocate nothing.

    /// Appends the tiles that the callback takes, in the order of reaching them; none if the grid changes meanwhile.
    virtual std::uint32_t floodFill(Spread spread, vec2i start, std::vector<ITile*>& tiles, TileCallback callback,
                                    bool includeStart = false, std::uint32_t stamp = kNewStamp) = 0;

    /// In cones this is the walk of a field of view: it sets out in the directions of the mask, and only `Take` lets
    /// it go on from the start's own neighbours.
    virtual std::uint32_t walkDirections(Spread spread, vec2i start, TileCallback callback,
                                         std::uint32_t directionMask = hex::kAllDirections,
                                         std::uint32_t stamp = kNewStamp) = 0;
};

} // namespace kro::scene::layer::policy
