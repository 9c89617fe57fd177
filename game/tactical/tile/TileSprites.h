#pragma once

// Flat sprites that lie on a tile. They belong in the actor layer, and go with their tile.

#include "engine/scene/entity/Plane.h"
#include "engine/tools/Hash.h"
#include "engine/tools/ObjectPool.h"
#include "game/tactical/tile/Tile.h"

namespace game::tactical {

/// Its position is an offset from the tile's centre, and its level is the one the tile had when it was made.
class TileSprite : public kro::scene::entity::Plane {
public:
    /// Null once the tile is gone.
    [[nodiscard]] Tile* getTile() const final { return m_tile.get(); }
    [[nodiscard]] kro::vec2f getWorldPosition() const final;

protected:
    explicit TileSprite(Tile& tile);

private:
    kro::tools::WeakRef<Tile> m_tile;
};

/// A ground detail, greyed by the fog of war.
class Decal : public TileSprite, public kro::tools::Pooled<Decal, 600, 50> {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("Decal");

    /// The brush may be null. Scripts choose the details to clear by their masks.
    Decal(kro::scene::Brush* brush, Tile& tile, std::uint32_t detailMask);

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    /// It removes itself when it is drawn after the fade.
    void fadeAway();
    void draw(kro::render::Context& context) override;
};

/// A puddle of random size, angle and shade that spreads for some seconds.
class PoolSprite final : public Decal, public kro::tools::Pooled<PoolSprite, 25, 10> {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("PoolSprite");

    using Pooled<PoolSprite, 25, 10>::operator new;
    using Pooled<PoolSprite, 25, 10>::operator delete;

    /// The opacity goes from 0 to 1.
    PoolSprite(kro::scene::Brush* brush, Tile& tile, float opacity, std::uint32_t detailMask);

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    void draw(kro::render::Context& context) override;

private:
    void spread();

    float m_spawnSeconds;
    float m_spreadDistance;
    kro::vec2f m_baseOffset;
    float m_baseScale;
    bool m_isSpreadDone = false;
};

/// One step of a shown path. It turns with the map when the camera is flipped.
class Footprint final : public TileSprite, public kro::tools::Pooled<Footprint, 16, 2> {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("TacticalFootprint");

    explicit Footprint(Tile& tile) : TileSprite(tile) {}

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    void draw(kro::render::Context& context) override;
};

} // namespace game::tactical
