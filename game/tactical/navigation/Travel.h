#pragma once

#include "game/tactical/navigation/Jumps.h"
#include "game/tactical/navigation/Path.h"

#include <memory>

namespace game::tactical {

/// Moves one entity at a time along a path. All steps are put to the scripts first; then the entity goes to the last
/// tile that they allowed in one hop, which is never a tile that another occupies.
class Travel {
public:
    /// The path is shortened and emptied here. Whoever else changes it calls `cancel` first.
    Travel(Path& path, const NavigationSettings& settings, Jumps& jumps)
        : m_path(path)
        , m_settings(settings)
        , m_jumps(jumps)
    {
    }

    /// Starts a move, or takes its hop further. True while there is more to come. Needs a path that is intact and
    /// not empty, and an entity that is on the map.
    bool advance(Entity& entity, Points budget);
    /// Empties the path. An entity that is under way is put down on its tile and hears nothing of it.
    void cancel();

    /// Whether the move has lost its entity or a tile, and needs to be cancelled.
    [[nodiscard]] bool isBroken() const;
    /// From the first of a move's callbacks to its last; null between moves.
    [[nodiscard]] const Entity* getMover() const { return m_move ? m_move->mover.get() : nullptr; }
    [[nodiscard]] bool isHopping() const { return m_move && m_move->hop; }

private:
    struct Move {
        kro::tools::WeakRef<Entity> mover;
        /// Where an attack of opportunity throws the mover back to.
        kro::tools::WeakRef<Tile> fallback;
        bool isStoppedInZoneOfControl = false;
        std::optional<Hop> hop;
    };

    using Question = bool (Entity::*)(const Entity& mover, bool) const;

    /// Whether no script has ended, replaced or broken the move. To be asked after each callback.
    [[nodiscard]] bool goesOn(const Move& move) const { return m_move.get() == &move && !isBroken(); }

    /// False when there is no hop to show.
    bool start(Move& move, Entity& mover, Points budget);
    /// How many steps the scripts allow.
    [[nodiscard]] std::size_t negotiateSteps(Move& move, const Entity& mover);
    void avoidOccupiedEnd(Move& move, const Entity& mover);
    void arriveAtOnce(Move& move, Entity& mover);
    bool fly(Move& move, Entity& mover);
    void arrive(Move& move, Entity& mover);
    /// Leaves the navigator idle, unless a callback has begun another move.
    void end(const Move& move);

    /// True when the mover may go on.
    [[nodiscard]] static bool askZoneOfControl(const Tile& tile, const Entity& mover, bool isEntering);
    /// True when somebody has attacked.
    [[nodiscard]] static bool askAttackOfOpportunity(const Tile& tile, const Entity& mover, bool isAtDestination);
    [[nodiscard]] static bool askNeighbours(const Tile& tile, const Entity& mover, Question question, bool detail);
    /// The tile to go back to, if an attack throws the mover there.
    [[nodiscard]] static Tile* askThrowBack(const Move& move, const Entity& mover);

    Path& m_path;
    const NavigationSettings& m_settings;
    Jumps& m_jumps;
    /// Shared with the call that works on it, because a callback may replace it.
    std::shared_ptr<Move> m_move;
};

} // namespace game::tactical
