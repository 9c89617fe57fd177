#pragma once

#include "engine/tools/ObjectPool.h"
#include "game/map/Faction.h"
#include "game/map/MapTile.h"

#include <array>

namespace game::tactical {

class Entity;

/// How good a tile is to stand on, for the scripts' opponents.
struct TacticalValues {
    std::int32_t height = 0;
    std::int32_t terrain = 0;
    /// How many free neighbours lie one level higher. It is no part of the total.
    std::int32_t levelDisadvantage = 0;
    std::int32_t total = 0;
};

/// Tiles come from a pool of their own, so that a grid's tiles can lie in one block in the grid's order: walks over
/// the whole grid, such as the path search's copy of it, read thousands of them, and scattered among the heap's other
/// objects each would be a miss of the caches and of the address translation, which a busy neighbour makes dearer.
class Tile final : public MapTile, public kro::tools::Pooled<Tile, 0, 256> {
public:
    /// Zones of control are counted for the factions below this.
    static constexpr std::int32_t kZoneFactionCount = 16;

    /// Before a grid makes `count` tiles in its order: they then lie in rising address order, as far as may be in
    /// one block.
    static void prepareForGrid(std::size_t count) { getPool().prepareRun(count); }

    explicit Tile(MapScene& map);

    /// Null beyond the map's edge.
    [[nodiscard]] Tile* getNeighbour(kro::scene::hex::Direction direction) const
    {
        return static_cast<Tile*>(MapTile::getNeighbour(direction));
    }

    /// The first of the entities that were placed here. Null when the tile is free.
    [[nodiscard]] Entity* getOccupant() const { return m_occupant; }
    [[nodiscard]] bool isEmpty() const { return m_occupant == nullptr; }
    [[nodiscard]] bool isOccupiedByActor() const;
    /// Occupied by an entity that is no actor.
    [[nodiscard]] bool isObstructed() const { return !isEmpty() && !isOccupiedByActor(); }
    /// Whether something is here that the entities in front should not hide.
    [[nodiscard]] bool hasVisibleContent() const;
    /// Only an entity's placement calls these two. Requires that the entity stands on this tile now: it becomes the
    /// occupant of a free tile, and stands beside the occupant on a taken one.
    void enter(Entity& entity);
    /// Frees the tile when the entity is its occupant, even while others still stand here; otherwise does nothing.
    void leave(const Entity& entity);

    // Sight.

    [[nodiscard]] bool isVisibleFor(std::int32_t faction) const { return (m_seenBy & toFactionMask(faction)) != 0; }
    [[nodiscard]] bool isVisibleForPlayer() const { return isVisibleFor(kPlayerFaction); }
    /// Whether the latest field of view saw the tile.
    [[nodiscard]] bool isVisibleForEntity() const;
    /// Marks the tile as seen by the latest field of view, until the next one begins.
    void markVisibleForEntity();
    /// For the player these also lift and lower the fog; the first discovers the tile, but not its occupant.
    void addVisibilityForFaction(std::int32_t faction);
    void removeVisibilityForFaction(std::int32_t faction);
    void clearVisibility();
    [[nodiscard]] bool hasLineOfSightTo(const Tile& target, std::int32_t range) const;

    // Zones of control. A single faction outside 0 to 15 throws, and faction 0 exerts none.

    /// Counts the faction in on each neighbour that is at most one level away and not obstructed.
    void addZoneOfControl(std::int32_t faction);
    /// Counts it out on the neighbours that are so now.
    void removeZoneOfControl(std::int32_t faction);
    /// The factions whose count is not 0.
    [[nodiscard]] FactionMask getZoneOfControlMask() const { return m_zoneMask; }
    [[nodiscard]] bool hasZoneOfControlOtherThan(FactionMask factions) const { return (m_zoneMask & ~factions) != 0; }
    [[nodiscard]] std::int32_t getZoneOfControlCount(std::int32_t faction) const;
    [[nodiscard]] std::int32_t countZoneOfControlOf(FactionMask factions) const;
    [[nodiscard]] std::int32_t countZoneOfControlExcept(FactionMask factions) const
    {
        return countZoneOfControlOf(~factions);
    }

    [[nodiscard]] const TacticalValues& getTacticalValues() const { return m_tacticalValues; }
    void calculateTacticalValues();

    [[nodiscard]] bool isContainingItems() const { return m_isContainingItems; }
    /// A change drops a bag on the tile or fades it away.
    void setContainingItems(bool isContainingItems);

    bool isBadTerrain = false;
    /// A field of view sees such a tile only from next to it.
    bool isHidingEntity = false;
    bool hasFootprint = false;

private:
    void onScriptLoaded(kro::script::ScriptBridge& bridge) override;
    /// Brings the navigator's copy of what a path search reads up to date.
    void onChanged() override;
    void changeZoneOfControl(std::int32_t faction, int change);

    bool m_isContainingItems = false;
    Entity* m_occupant = nullptr;
    FactionMask m_zoneMask = 0;
    FactionMask m_seenBy = 0;
    std::uint32_t m_sightStamp = 0;
    std::array<std::uint8_t, kZoneFactionCount> m_zoneCounts{};
    TacticalValues m_tacticalValues;
};

} // namespace game::tactical
