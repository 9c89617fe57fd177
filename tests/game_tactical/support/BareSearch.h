#pragma once

#include "game/tactical/TacticalScene.h"

namespace test {

/// The path search written down as plainly as it goes, on a copy of the map in one array. The game's own must find the
/// same paths, and is timed against it. For sane costs and terrain types only.
class BareSearch {
public:
    struct Step {
        kro::vec2i coords;
        int direction;

        friend bool operator==(const Step&, const Step&) = default;
    };

    explicit BareSearch(const game::tactical::TacticalScene& map);

    /// Empty when there is none. Good until the next search.
    const std::vector<Step>& find(kro::vec2i start, kro::vec2i destination,
                                  const game::tactical::NavigationSettings& settings, int range);

private:
    struct Cell {
        int level;
        int faction;
        std::uint32_t zones;
        std::uint8_t type;
        bool isOccupied;
        bool isDiscovered;
    };

    struct Node {
        int f;
        int g;
        int level;
        kro::vec2i coords;
        const Node* parent;
        std::uint8_t direction;
        bool isOccupied;
    };

    [[nodiscard]] std::size_t toIndex(kro::vec2i coords) const
    {
        return static_cast<std::size_t>(coords.x * m_size.y + coords.y + coords.x / 2);
    }

    kro::vec2i m_size;
    std::vector<Cell> m_cells;
    std::vector<Node> m_nodes;
    std::vector<std::uint8_t> m_isOpen;
    std::vector<std::uint8_t> m_isClosed;
    std::vector<Node*> m_open;
    std::vector<Step> m_path;
};

/// The navigator's path in the same form.
[[nodiscard]] std::vector<BareSearch::Step> getSteps(game::tactical::Navigator& navigator);

} // namespace test
