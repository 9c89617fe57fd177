#pragma once

#include "engine/scene/layer/policy/HexMask.h"
#include "engine/scene/layer/policy/HexProjection.h"
#include "engine/scene/layer/policy/HexWalker.h"
#include "engine/scene/layer/policy/ICoordPolicy.h"
#include "engine/tools/WeakRef.h"

#include <string_view>

namespace kro::scene::layer::policy {

/// Flat-topped hexagons in columns. A tile's box is its width by its height, the box of (0, 0) starts at the origin,
/// and each column lies three quarters of a width to the right of the last and half a height above it.
class HexCoordPolicy final : public ICoordPolicy {
public:
    explicit HexCoordPolicy(const ITileLayer& owner) : m_owner(owner) {}

    /// Replaces the masks by the images "<name>.0" to "<name>.<highestLevel>". Throws when one cannot be read.
    void loadMasks(std::string_view name, std::int32_t highestLevel);

    void setCamera(Camera* camera) override;

    [[nodiscard]] vec2i worldToTile(vec2f point, std::int32_t level, Clamp clamp) const override;
    [[nodiscard]] vec2i pickTile(vec2f point, Clamp clamp) const override;

    [[nodiscard]] vec2f tileToWorld(const ITile& tile) const override;
    [[nodiscard]] vec2f coordsToWorld(vec2i coords) const override;
    [[nodiscard]] vec2f tileToGround(const ITile& tile) const override;
    [[nodiscard]] float getLevelOffset(const ITile& tile) const override;

    [[nodiscard]] std::int32_t distance(vec2i a, vec2i b) const override { return hex::distance(a, b); }

    std::uint32_t floodFill(Spread spread, vec2i start, std::vector<ITile*>& tiles, TileCallback callback,
                            bool includeStart = false, std::uint32_t stamp = kNewStamp) override;
    std::uint32_t walkDirections(Spread spread, vec2i start, TileCallback callback,
                                 std::uint32_t directionMask = hex::kAllDirections,
                                 std::uint32_t stamp = kNewStamp) override;

private:
    [[nodiscard]] HexProjection project() const;
    [[nodiscard]] const ITile* findTile(vec2i coords) const;
    [[nodiscard]] HexMask::Region getRegion(vec2f offsetInBox, std::int32_t level) const;
    /// Where a point lies in the box of a tile as far as the camera shows it; `None` when there is no such tile.
    [[nodiscard]] HexMask::Region getRegionOfTile(const HexProjection& projection, vec2i shown, vec2f point) const;
    [[nodiscard]] vec2i applyClamp(vec2i coords, Clamp clamp) const;

    const ITileLayer& m_owner;
    tools::WeakRef<Camera> m_camera;
    /// One for each level, from 0.
    std::vector<HexMask> m_masks;
    HexWalker::Memory m_walkMemory;
};

} // namespace kro::scene::layer::policy
