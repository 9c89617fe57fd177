#pragma once

#include "engine/tools/Hash.h"
#include "game/map/ScriptedEntity.h"
#include "game/strategic/WorldTile.h"

namespace game::strategic {

/// Stands anywhere on the world map, not on a tile's centre.
class StrategicEntity final : public ScriptedEntity {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("StrategicEntity");

    StrategicEntity();

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    /// It does not follow the position, which keeps the entity in its layer's root and so in every view.
    [[nodiscard]] kro::scene::Rect getBoundingBox() const override;
    /// The tile under it at its last move, the nearest one beside the map. Null before the first move, and once that
    /// tile is gone.
    [[nodiscard]] WorldTile* getTile() const override { return m_tile.get(); }

private:
    void registerScriptAPI(const kro::script::Table& table) override;
    void onPositionChanged() override;

    kro::tools::WeakRef<WorldTile> m_tile;
};

} // namespace game::strategic
