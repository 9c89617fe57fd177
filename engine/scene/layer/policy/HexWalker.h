#pragma once

#include "engine/scene/ITile.h"
#include "engine/scene/layer/policy/ICoordPolicy.h"

#include <optional>
#include <span>

namespace kro::scene {
class Scene;
}

namespace kro::scene::layer::policy {

/// One walk over a scene's hex grid. It keeps its way back in a list, not on the call stack, so no map is too large.
///
/// A walk that starts inside another one's callback puts the tiles' stamps back when it ends, so that the outer walk
/// still offers each tile once.
class HexWalker {
public:
    struct Step {
        vec2i coords;
        std::size_t nextDirection;
    };

    struct SavedMarks {
        ITile* tile;
        ITile::WalkMarks marks;
    };

    /// Shared by nested walks and kept from one walk to the next.
    struct Memory {
        std::vector<Step> steps;
        std::vector<SavedMarks> savedMarks;
        int runningWalks = 0;
    };

    /// Without a scene there is nothing to walk over.
    HexWalker(const Scene* scene, Memory& memory, vec2i start, TileCallback callback, std::uint32_t stamp);
    HexWalker(const HexWalker&) = delete;
    HexWalker& operator=(const HexWalker&) = delete;
    ~HexWalker();

    [[nodiscard]] std::uint32_t getStamp() const { return m_stamp; }

    void fill(Spread spread, std::vector<ITile*>& tiles, bool includeStart);
    void walk(Spread spread, std::uint32_t directionMask);

private:
    void fillAround(ITile& start, std::vector<ITile*>* tiles);
    void fillCone(hex::Direction direction, std::vector<ITile*>& tiles);
    void lookAlong(hex::Direction direction);

    template <class Offer>
    void descend(vec2i from, std::span<const hex::Direction> directions, Offer offer);

    [[nodiscard]] bool isGridIntact() const;
    /// Once the grid has changed there are no tiles, which ends the walk.
    [[nodiscard]] ITile* findTile(vec2i coords) const;
    /// Nothing when the callback changed the grid; the tile may then be gone.
    [[nodiscard]] std::optional<TileVerdict> ask(const ITile& tile) const;
    [[nodiscard]] bool isStamped(const ITile& tile) const { return tile.m_marks.visit == m_stamp; }
    void stamp(ITile& tile) { editMarks(tile).visit = m_stamp; }
    [[nodiscard]] ITile::WalkMarks& editMarks(ITile& tile);

    const Scene* m_scene;
    Memory& m_memory;
    vec2i m_start;
    TileCallback m_callback;
    std::uint32_t m_serial;
    std::uint32_t m_stamp;
    std::uint32_t m_gridRevision;
    std::size_t m_firstStep;
    std::size_t m_firstSavedMarks;
    bool m_restoresMarks;
};

} // namespace kro::scene::layer::policy
