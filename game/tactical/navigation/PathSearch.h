#pragma once

#include "engine/scene/Scene.h"
#include "game/tactical/navigation/Path.h"

#include <optional>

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
    void find(const kro::scene::Scene& scene, const Tile& start, const Tile& destination,
              const NavigationSettings& settings, std::int32_t range, Path& path);
    /// Copies what a search reads of the tile, unless the grid holds another tile at its place.
    void updateTile(const kro::scene::Scene& scene, const Tile& tile);

private:
    class Run;

    /// What a search reads of a tile, kept in the grid's order. Read from the tiles themselves, each of the thousands
    /// that one search looks at costs two or three cache lines, which other programs on the machine push out of the
    /// caches between searches; these take 16 bytes.
    struct Cell {
        const Entity* occupant = nullptr;
        std::int32_t level = 0;
        std::uint16_t zoneMask = 0;
        std::uint8_t type = 0;
        bool isDiscovered = false;
    };

    [[nodiscard]] static Cell makeCell(const Tile& tile);
    /// Copies every tile when the grid is not the one that the cells copy.
    void copyGrid(const kro::scene::Scene& scene);

    enum class State : std::uint8_t { Unseen, Open, Closed };

    /// Written when its tile is looked at, with all that is asked of the tile again.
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

    /// The grid's revision when it was copied; none before the first search.
    std::optional<std::uint32_t> m_cellsRevision;
    // All three in the order of the grid's cells.
    std::vector<Cell> m_cells;
    std::vector<State> m_states;
    std::vector<SearchNode> m_nodes;
    std::vector<OpenTile> m_open;
};

} // namespace game::tactical
