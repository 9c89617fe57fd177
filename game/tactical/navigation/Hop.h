#pragma once

#include "game/tactical/entity/Entity.h"

#include <optional>

namespace game::tactical {

/// An entity's flight from its tile to another, on the virtual clock: it lifts, crosses in an arc above all tiles, and
/// lands. It changes tiles where the arc begins; should the target be taken by then, it comes down where it stands.
/// Nothing here runs a script.
class Hop {
public:
    /// The pace of the arc.
    static constexpr float kSecondsPerTile = 0.22F;

    enum class Phase { Lift, Arc, Land, Done };

    /// For a hop across the edge of what the player sees.
    struct Fades {
        std::uint32_t outMs = 0;
        std::uint32_t inMs = 0;
    };

    /// Whether the player would see either end of such a hop.
    [[nodiscard]] static bool isSeen(const Entity& entity, const Tile& target);

    /// The entity must be on the map.
    Hop(Entity& entity, Tile& target, std::optional<Fades> fades);

    /// Null once it has left the map.
    [[nodiscard]] Entity* getEntity() const;
    /// Whether the entity and both tiles are still there. Only `abandon` does without that.
    [[nodiscard]] bool isIntact() const { return getEntity() && m_from && m_to; }
    [[nodiscard]] Phase getPhase() const { return m_phase; }
    [[nodiscard]] bool isTargetSeen() const { return m_to.get()->isVisibleForPlayer(); }

    /// Only during the lift.
    void redirect(Tile& target, Fades fades);
    /// Puts the former entity down and goes on with this one.
    void setEntity(Entity& entity);

    /// Moves on by at most one phase. True when the entity has just come down where the player sees it.
    bool advance();
    /// Puts the entity, if it is still there, down on its tile at once.
    void abandon();

private:
    void lift(Entity& entity);
    void takeOff(Entity& entity);
    void cross(Entity& entity);
    void land(Entity& entity);

    void begin(Phase phase);
    /// From 0 to 1, for a phase of that length.
    [[nodiscard]] float getProgress(float seconds) const;

    kro::tools::WeakRef<Entity> m_entity;
    kro::tools::WeakRef<Tile> m_from;
    kro::tools::WeakRef<Tile> m_to;
    std::optional<Fades> m_fades;
    Phase m_phase = Phase::Lift;
    float m_phaseStartSeconds = 0;
};

} // namespace game::tactical
