#pragma once

#include "engine/scene/Scene.h"
#include "game/tactical/navigation/Path.h"

namespace game::tactical {

/// An A* search in tenths of an action point. It runs no script, and allocates only for a map larger than any before.
///
/// Among equally good paths the order of the neighbours and the steps of the standard heap decide, so both are part
/// of the game's rules: a given map must always give the same path.
class PathSearch {
public:
    /// Whether a move can end on the tile at all, as far as that shows without a search.
    [[nodiscard]] static bool isPossibleEnd(const Tile& start, const Tile& destination,
                                            const NavigationSettings& settings);

    /// Fills an empty path, or leaves it so. It leads onto the destination, whatever that is like, or with a range
    /// above 0 onto the first tile that is so near it. The start tile does not count as near.
    void find(const kro::scene::Scene::Tiles& tiles, const Tile& start, const Tile& destination,
              const NavigationSettings& settings, std::int32_t range, Path& path);

private:
    class Run;

    enum class State : std::uint8_t { Unseen, Open, Closed };

    /// Written when its tile is looked at. Tiles lie scattered in memory, so it keeps all that is asked of one again.
    struct SearchNode {
        kro::vec2i coords{};
        std::int32_t level = 0;
        /// Of entering the tile, without the climb.
        std::int32_t entryCost = 0;
        /// Of the cheapest way so far, which comes from `parent` in `direction`.
        std::int32_t cost = 0;
        std::uint32_t parent = 0;
        kro::scene::hex::Direction direction{};
        bool isOccupied = false;
        /// Nobody passes two allies in a row.
        bool isPassableAfterAnother = false;
    };

    /// It carries its own key, so that the heap's steps stay within the heap's memory.
    struct OpenTile {
        std::int32_t estimate;
        std::uint32_t index;
    };

    // Both in the order of the grid's cells.
    std::vector<State> m_states;
    std::vector<SearchNode> m_nodes;
    std::vector<OpenTile> m_open;
};

} // namespace game::tactical
