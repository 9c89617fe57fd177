/*
 * Finds paths over a hex map with an A* search on a flat copy of the tiles, which the constructor
 * takes once, so later changes to the map go unseen. Each search resets the flags, the path and
 * the open heap, then expands the cheapest open node until a neighbour qualifies as the end. Heap
 * entries and parent links point into m_nodes, which must therefore not be resized after
 * construction.
 */
#include "tests/game_tactical/support/BareSearch.h"

namespace test {

using namespace kro;
using namespace game::tactical;

BareSearch::BareSearch(const TacticalScene& map) : m_size(map.getScene().getTiles().getSize())
{
    map.forEachTile([this](const Tile& tile) {
        // toIndex() counts column by column, so the tiles have to arrive in that order, rows
        // ascending. The faction of an empty tile is a filler, read only behind isOccupied.
        m_cells.push_back({tile.getLevel(), tile.isEmpty() ? 0 : tile.getOccupant()->getFaction(),
                           tile.getZoneOfControlMask(), tile.getType(), !tile.isEmpty(), tile.isDiscovered()});
    });
    m_nodes.resize(m_cells.size());
}

const std::vector<BareSearch::Step>& BareSearch::find(vec2i start, vec2i destination,
                                                      const NavigationSettings& settings, int range)
{
    // Costs are whole tenths of an action point: 2 points and 5 fatigue at a factor of 0.25 give
    // 20 + 12 = 32, the half being cut off.
    const auto toTenths = [&](int actionPoints, int fatigue) {
        return actionPoints * 10 + static_cast<int>(fatigue * 10 * double{settings.fatigueCostFactor});
    };
    NavigationSettings::CostTable terrainCosts;
    std::ranges::transform(settings.actionPointCosts, settings.fatigueCosts, terrainCosts.begin(), toTenths);
    const int levelCost = toTenths(settings.actionPointCostPerLevel, settings.fatigueCostPerLevel);
    const Tile* consideredEmpty = settings.tileToConsiderEmpty.get();
    const Cell* passable = consideredEmpty ? &m_cells[toIndex(consideredEmpty->getCoords())] : nullptr;
    const int destinationLevel = m_cells[toIndex(destination)].level;
    const auto isDearer = [](const Node* a, const Node* b) { return a->f > b->f; };

    m_isOpen.assign(m_cells.size(), false);
    m_isClosed.assign(m_cells.size(), false);
    m_path.clear();
    // Direction 6 is the opposite of none, so all six neighbours are tried. The start counts as
    // unoccupied, or the first step could not enter an ally's tile.
    m_nodes[toIndex(start)] = {0, 0, m_cells[toIndex(start)].level, start, nullptr, 6, false};
    m_open.assign({&m_nodes[toIndex(start)]});

    while (!m_open.empty()) {
        std::pop_heap(m_open.begin(), m_open.end(), isDearer);
        const Node& node = *m_open.back();
        m_open.pop_back();

        // The order settles ties between equally dear ways, so changing it can change the paths.
        for (const std::uint8_t direction : std::array<std::uint8_t, 6>{0, 3, 1, 5, 4, 2}) {
            const vec2i coords = node.coords + scene::hex::kOffsets[direction];
            const int row = coords.y + coords.x / 2;
            if (node.direction == (direction + 3) % 6 || coords.x < 0 || coords.x >= m_size.x || row < 0 ||
                row >= m_size.y)
                continue;
            const std::size_t index = toIndex(coords);
            const Cell& cell = m_cells[index];
            const int levels = std::abs(cell.level - node.level);
            const bool isDestination = coords == destination && levels <= settings.maxLevelDifference;
            // A tile of the own faction may be crossed, but not two in a row. The destination is
            // exempt from all of this but the level limit.
            if (!isDestination &&
                (m_isClosed[index] ||
                 (cell.isOccupied && &cell != passable && (cell.faction != settings.faction || node.isOccupied)) ||
                 (settings.isPlayer && !cell.isDiscovered) || levels > settings.maxLevelDifference ||
                 terrainCosts[cell.type] == 0))
                continue;

            const vec2i way = coords - destination;
            const int distance = std::max({std::abs(way.x), std::abs(way.y), std::abs(way.x + way.y)});
            // The first neighbour in reach ends the search, even if a cheaper way is still open.
            // This comes before the zone test, so a path may end in a hostile zone.
            if (isDestination || (distance <= range && (distance != 1 || std::abs(cell.level - destinationLevel) <=
                                                                             settings.maxLevelDifference))) {
                m_path.push_back({coords, direction});
                for (const Node* step = &node; step->parent; step = step->parent)
                    m_path.push_back({step->coords, step->direction});
                std::ranges::reverse(m_path);
                return m_path;
            }

            const bool isInZone = !cell.isOccupied && (cell.zones & settings.hostileFactionMask) != 0;
            if (isInZone && !settings.allowZoneOfControlPassing) {
                m_isClosed[index] = true;
                continue;
            }
            // From g 40 onto an empty level 0 tile at equal height, with terrain cost 20, no zone
            // and 3 tiles to go: g = 60, f = 60 + 20 * 3 = 120.
            const int g = node.g + levels * levelCost + terrainCosts[cell.type] +
                          settings.heightLevelCost * cell.level + (cell.isOccupied ? 1 : 0) +
                          (isInZone ? settings.zoneOfControlCost : 0);
            if (m_isOpen[index] && g >= m_nodes[index].g)
                continue;
            m_nodes[index] = {g + 20 * distance, g, cell.level, coords, &node, direction, cell.isOccupied};
            // Changing f in place breaks the heap order for an entry already queued, hence the
            // rebuild.
            if (std::exchange(m_isOpen[index], true)) {
                std::make_heap(m_open.begin(), m_open.end(), isDearer);
            } else {
                m_open.push_back(&m_nodes[index]);
                std::push_heap(m_open.begin(), m_open.end(), isDearer);
            }
        }
        m_isClosed[toIndex(node.coords)] = true;
    }
    return m_path;
}

std::vector<BareSearch::Step> getSteps(Navigator& navigator)
{
    std::vector<BareSearch::Step> steps;
    // The tiles are dereferenced, so the map has to exist still.
    for (const PathStep& step : navigator.getPath())
        steps.push_back({step.tile.get()->getCoords(), step.direction});
    return steps;
}

} // namespace test
