#pragma once

#include "engine/tools/Hash.h"
#include "game/map/ScriptedEntity.h"
#include "game/tactical/tile/Tile.h"

namespace game::tactical {

class EntityOverlay;

/// A unit or an object that stands on a tile. ScriptedEntity tells how it ends, which also frees its tile.
///
/// Its position is an offset from the tile's centre, unless it has the flag AbsolutePosition.
class Entity final : public ScriptedEntity {
public:
    static constexpr std::uint64_t kClassKey = kro::tools::hashString("TacticalEntity");

    /// TacticalScene::spawnEntity makes them.
    Entity();
    ~Entity() override;

    [[nodiscard]] std::uint64_t getClassKey() const override { return kClassKey; }
    [[nodiscard]] kro::scene::Rect getBoundingBox() const override;
    [[nodiscard]] kro::vec2f getWorldPosition() const override;
    void draw(kro::render::Context& context) override;

    /// Null when it stands on none.
    [[nodiscard]] Tile* getTile() const override { return m_tile.get(); }
    /// Takes the tile's level, and becomes its occupant if it has none. Zones of control are the scripts' to move.
    void setTilePointer(Tile* tile);
    /// Throws outside the grid.
    void placeOnTile(kro::vec2i coords);

    /// Standing on a tile and not about to end. Any other entity must not be put into a layer again.
    [[nodiscard]] bool isOnMap() const { return isAlive() && getLayer() && getTile(); }

    /// A unit that moves and fights, as opposed to an obstacle: its script has an "onMovementStart".
    [[nodiscard]] bool isActor() const { return static_cast<bool>(m_callbacks.onMovementStart); }

    // The script's callbacks; one that is missing or fails answers false.

    void callOnMovementStart(const Tile& tile) const;
    [[nodiscard]] bool callOnMovementStep(const Tile& next, std::int32_t levelDifference) const;
    void callOnMovementFinish(const Tile& tile) const;
    [[nodiscard]] bool callOnMovementInZoneOfControl(const Entity& mover, bool isEntering) const;
    [[nodiscard]] bool callOnAttackOfOpportunity(const Entity& mover, bool isAtDestination) const;

    /// Adds to a faction's sight what can be seen from a tile. The player discovers the entities there; for any other
    /// faction, this entity hears of the actors. The caller keeps the entity alive.
    void updateVisibility(Tile& origin, std::int32_t range, std::int32_t faction);
    [[nodiscard]] bool blocksSight() const { return m_blocksSight; }
    void setBlockSight(bool blocksSight) { m_blocksSight = blocksSight; }
    [[nodiscard]] bool isHiddenToPlayer() const;
    /// Whether a cliff in front of it covers it.
    [[nodiscard]] bool isOccludedByTerrain() const;

    /// Whether the occluding sprites of the entities in front turn translucent for it.
    [[nodiscard]] bool preventsOcclusion() const { return m_preventsOcclusion; }
    void setPreventOcclusion(bool prevents) { m_preventsOcclusion = prevents; }
    void setSpriteOcclusion(std::string_view id, std::int32_t mode, std::int32_t maximum, std::int32_t minimum);

    /// Replaces the overlay. The setters do nothing without one, or once the entity is killed.
    void createOverlay();
    void setOverlayValues(float first, float second, float third);
    void setOverlayIcons(std::span<const std::string> brushNames);
    /// Null until it is created.
    [[nodiscard]] const EntityOverlay* getOverlay() const { return m_overlay.get(); }

private:
    struct Callbacks {
        kro::script::Function onAfterInit;
        kro::script::Function onMovementStart;
        kro::script::Function onMovementStep;
        kro::script::Function onMovementFinish;
        kro::script::Function onMovementInZoneOfControl;
        kro::script::Function onAttackOfOpportunity;
        kro::script::Function onDiscovered;
        kro::script::Function onActorSighted;
    };

    void registerScriptAPI(const kro::script::Table& table) override;
    void lookUpCallbacks(const kro::script::Table& table) override;
    void onAfterInit() override;
    void onDiscovered() override;
    void onFinished() override;

    void vacateTile();
    /// May run a script.
    void visitTileForVisibility(Tile& tile, std::int32_t distance, std::int32_t faction);

    kro::tools::WeakRef<Tile> m_tile;
    Callbacks m_callbacks;
    std::unique_ptr<EntityOverlay> m_overlay;
    bool m_hasOccludingSprites = false;
    bool m_preventsOcclusion = false;
    bool m_blocksSight = false;
};

using EntityPtr = kro::tools::TIntrusiveSmartPointer<Entity>;

/// Null unless the entity is still on the map.
[[nodiscard]] inline Entity* findOnMap(kro::tools::WeakRef<Entity> reference)
{
    Entity* entity = reference.get();
    return entity && entity->isOnMap() ? entity : nullptr;
}

} // namespace game::tactical
