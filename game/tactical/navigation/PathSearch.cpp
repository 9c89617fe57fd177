/*
 * Finds a way over the hex grid by expanding the open tile with the lowest sum of cost so far and
 * estimated rest. PathSearch owns the memory that lasts between searches: find brings the copied
 * cells up to date, resets the states and lends it all to a Run, which lives for one search. A
 * node remembers the tile it was reached from, so the path is read backwards once an end turns up.
 * Between searches updateTile keeps single cells current, because a grid of unchanged revision and
 * size is not copied again.
 */
#include "game/tactical/navigation/PathSearch.h"

#include "engine/tools/Math.h"
#include "game/tactical/entity/Entity.h"

#include <limits>

namespace game::tactical {

using namespace kro;
namespace hex = scene::hex;

namespace {

// The first neighbour in this order that ends the path is taken, without a look at the rest.
constexpr std::array kVisitOrder{hex::North,     hex::South,     hex::NorthEast,
                                 hex::NorthWest, hex::SouthWest, hex::SouthEast};

constexpr std::int64_t kTenths = 10;
// Equals 2 action points. Cheaper steps are overestimated, so the search leans towards the
// destination and does not promise the cheapest way.
constexpr std::int32_t kEstimatePerTile = 20;
/// Of two equal ways, the one that disturbs nobody wins.
constexpr std::int32_t kOccupiedTileCost = 1;
/// Costs saturate here, in both directions, which leaves room for the estimate.
constexpr std::int64_t kCostLimit = 1 << 30;

// The standard heap keeps its greatest element in front, so this reversed comparison brings up the
// lowest estimate.
constexpr auto kIsDearer = [](const auto& a, const auto& b) { return a.estimate > b.estimate; };

std::int32_t saturate(std::int64_t cost)
{
    return static_cast<std::int32_t>(std::clamp(cost, -kCostLimit, kCostLimit));
}

std::int32_t toTenths(std::int32_t actionPoints, std::int32_t fatigue, float fatigueFactor)
{
    // 4 action points and 6 fatigue at a factor of 0.5 make 40 + 30 = 70.
    const double weighted = double{static_cast<float>(fatigue * kTenths)} * double{fatigueFactor};
    return saturate(actionPoints * kTenths + tools::toInt32(weighted));
}

// The rules on what a tile holds, for the tiles themselves and for their copies alike.

bool isWithinStep(std::int64_t level, std::int64_t otherLevel, const NavigationSettings& settings)
{
    return std::abs(level - otherLevel) <= settings.maxLevelDifference;
}

bool isOwnUnit(const Entity* occupant, const NavigationSettings& settings)
{
    return occupant && occupant->getFaction() == settings.faction;
}

/// A free tile under a hostile zone of control.
bool isHeldByZone(const Entity* occupant, FactionMask zones, const NavigationSettings& settings)
{
    return !occupant && (zones & settings.hostileFactionMask) != 0;
}

} // namespace

/// One search. A closed tile is never opened again, so it ends after at most one expansion for each tile, even where
/// costs are negative.
class PathSearch::Run {
public:
    // The spans take the vectors' present size, so find must size them before it makes a Run.
    Run(PathSearch& memory, const scene::Scene::Tiles& tiles, const Tile& start, const Tile& destination,
        const NavigationSettings& settings, std::int32_t range)
        : m_cells(memory.m_cells)
        , m_states(memory.m_states)
        , m_nodes(memory.m_nodes)
        , m_open(memory.m_open)
        , m_tiles(tiles)
        , m_settings(settings)
        , m_start(toIndex(start.getCoords()))
        , m_destination(destination.getCoords())
        , m_destinationLevel(destination.getLevel())
        , m_destinationIndex(findIndex(&destination))
        , m_consideredEmptyIndex(findIndex(settings.tileToConsiderEmpty.get()))
        , m_range(range)
        , m_levelCost(
              toTenths(settings.actionPointCostPerLevel, settings.fatigueCostPerLevel, settings.fatigueCostFactor))
    {
        for (std::size_t type = 0; type < m_terrainCosts.size(); ++type)
            m_terrainCosts[type] =
                toTenths(settings.actionPointCosts[type], settings.fatigueCosts[type], settings.fatigueCostFactor);
    }

    void search(Path& path)
    {
        // The start counts as unoccupied even when somebody stands there, so the first step may
        // lead onto an ally.
        m_nodes[m_start] = {.coords = m_tiles.toCoords(m_start), .level = m_cells[m_start].level};
        m_open.assign({{0, m_start}});
        while (!m_open.empty() && path.empty()) {
            std::pop_heap(m_open.begin(), m_open.end(), kIsDearer);
            const std::uint32_t index = m_open.back().index;
            m_open.pop_back();
            // Closed before its neighbours are looked at, so that no way leads back into it. The
            // start depends on this, since it is never marked open.
            m_states[index] = State::Closed;
            expand(index, path);
        }
    }

private:
    /// Matches no cell.
    static constexpr std::uint32_t kNoIndex = std::numeric_limits<std::uint32_t>::max();

    [[nodiscard]] std::uint32_t toIndex(vec2i coords) const
    {
        return static_cast<std::uint32_t>(m_tiles.toIndex(coords));
    }

    /// The tile's cell, if the grid holds it: a tile that was cut away can still be named, and has no cell.
    [[nodiscard]] std::uint32_t findIndex(const Tile* tile) const
    {
        if (!tile || !m_tiles.isValid(tile->getCoords()))
            return kNoIndex;
        const std::uint32_t index = toIndex(tile->getCoords());
        return m_tiles[index].get() == tile ? index : kNoIndex;
    }

    [[nodiscard]] Tile& getTile(std::uint32_t index) const { return static_cast<Tile&>(*m_tiles[index]); }

    /// Writes the path when a neighbour ends it.
    void expand(std::uint32_t fromIndex, Path& path)
    {
        const SearchNode& from = m_nodes[fromIndex];
        for (const hex::Direction direction : kVisitOrder) {
            const vec2i coords = from.coords + hex::kOffsets[direction];
            if (!m_tiles.isValid(coords))
                continue;
            const std::uint32_t index = toIndex(coords);
            if (m_states[index] == State::Open) {
                reconsider(index, fromIndex, direction);
            } else if (m_states[index] == State::Unseen && discover(coords, index, fromIndex, direction)) {
                trace(index, path);
                return;
            }
        }
    }

    /// Opens the tile if the step onto it is possible. True when the path ends there.
    bool discover(vec2i coords, std::uint32_t index, std::uint32_t fromIndex, hex::Direction direction)
    {
        const SearchNode& from = m_nodes[fromIndex];
        const Cell& cell = m_cells[index];
        const bool isDestination = index == m_destinationIndex;
        SearchNode& node = m_nodes[index];
        // A refused step leaves the tile unseen, and the next attempt overwrites this node: a tile
        // too high from one side may be entered from another.
        node = {.coords = coords,
                .level = cell.level,
                .parent = fromIndex,
                .direction = direction,
                .isOccupied = cell.occupant != nullptr,
                .isPassableAfterAnother = !cell.occupant || index == m_consideredEmptyIndex || isDestination};
        // The destination skips canEnter, so it can be occupied, undiscovered or impassable; only
        // the difference in level can refuse it.
        if (!canStep(from, node) || !(isDestination || canEnter(cell, index)))
            return false;

        const std::int32_t distance = hex::distance(coords, m_destination);
        // Asked before the zones of control, so a path may end in one that it may not pass. It
        // also keeps the destination, whose terrain may have no entry, away from getEntryCost.
        if (isEnd(cell, distance))
            return true;
        if (!m_settings.allowZoneOfControlPassing && isHeldByZone(cell.occupant, cell.zoneMask, m_settings)) {
            // The zone holds from whichever side the tile is entered, so no other way needs to be
            // tried.
            m_states[index] = State::Closed;
            return false;
        }

        node.entryCost = getEntryCost(cell);
        node.cost = getCostByWayOf(from, node);
        m_states[index] = State::Open;
        // At a cost of 70 and 3 tiles away, the estimate is 130.
        m_open.push_back({node.cost + kEstimatePerTile * distance, index});
        std::push_heap(m_open.begin(), m_open.end(), kIsDearer);
        return false;
    }

    /// Takes another way to an open tile if that is cheaper.
    void reconsider(std::uint32_t index, std::uint32_t fromIndex, hex::Direction direction)
    {
        const SearchNode& from = m_nodes[fromIndex];
        SearchNode& node = m_nodes[index];
        const std::int32_t cost = getCostByWayOf(from, node);
        // On equal cost the earlier way stays. The step is checked again because this neighbour
        // may be too high or occupied.
        if (cost >= node.cost || !canStep(from, node))
            return;
        node.cost = cost;
        node.parent = fromIndex;
        node.direction = direction;
        // An open tile is in the heap exactly once, so the search for it succeeds.
        std::ranges::find(m_open, index, &OpenTile::index)->estimate =
            cost + kEstimatePerTile * hex::distance(node.coords, m_destination);
        // The whole heap is rebuilt. Moving just the changed entry could order equal estimates
        // differently and so change the path.
        std::make_heap(m_open.begin(), m_open.end(), kIsDearer);
    }

    [[nodiscard]] bool canStep(const SearchNode& from, const SearchNode& to) const
    {
        return getLevelsBetween(from, to) <= m_settings.maxLevelDifference &&
               (to.isPassableAfterAnother || !from.isOccupied);
    }

    // A type beyond the table is refused before its cost is looked up, and getEntryCost relies on
    // that.
    [[nodiscard]] bool canEnter(const Cell& cell, std::uint32_t index) const
    {
        return (!cell.occupant || index == m_consideredEmptyIndex || isOwnUnit(cell.occupant, m_settings)) &&
               (cell.isDiscovered || !m_settings.isPlayer) && cell.type < m_terrainCosts.size() &&
               m_terrainCosts[cell.type] != 0;
    }

    // With a range of 2, a tile 2 away ends the path at any height, while one right beside the
    // destination must also lie within a step of its level.
    [[nodiscard]] bool isEnd(const Cell& cell, std::int32_t distance) const
    {
        return distance == 0 ||
               (distance <= m_range && (distance > 1 || isWithinStep(cell.level, m_destinationLevel, m_settings)));
    }

    [[nodiscard]] std::int32_t getEntryCost(const Cell& cell) const
    {
        std::int32_t surcharge = 0;
        if (isHeldByZone(cell.occupant, cell.zoneMask, m_settings))
            surcharge = m_settings.zoneOfControlCost;
        else if (cell.occupant)
            surcharge = kOccupiedTileCost;
        // A height cost of 2 at level 3, terrain of 20 and somebody on the tile make 6 + 20 + 1 =
        // 27.
        return saturate(std::int64_t{m_settings.heightLevelCost} * cell.level + m_terrainCosts[cell.type] + surcharge);
    }

    [[nodiscard]] std::int32_t getCostByWayOf(const SearchNode& from, const SearchNode& to) const
    {
        // The climb depends on the side the tile is entered from, so it is added here and not kept
        // in the entry cost.
        return saturate(getLevelsBetween(from, to) * m_levelCost + from.cost + to.entryCost);
    }

    [[nodiscard]] static std::int64_t getLevelsBetween(const SearchNode& a, const SearchNode& b)
    {
        return std::abs(std::int64_t{a.level} - b.level);
    }

    void trace(std::uint32_t end, Path& path) const
    {
        // The start ends the walk and stays out of the path. The parents followed were written in
        // this search, while untouched nodes can hold leftovers of an earlier one.
        for (std::uint32_t index = end; index != m_start; index = m_nodes[index].parent)
            path.push_back({&getTile(index), m_nodes[index].direction});
        std::ranges::reverse(path);
    }

    std::span<const Cell> m_cells;
    std::span<State> m_states;
    std::span<SearchNode> m_nodes;
    std::vector<OpenTile>& m_open;
    // Declared before the indices, because the constructor computes them through it and members
    // are initialised in order of declaration.
    const scene::Scene::Tiles& m_tiles;
    const NavigationSettings& m_settings;
    std::uint32_t m_start;
    vec2i m_destination;
    std::int64_t m_destinationLevel;
    std::uint32_t m_destinationIndex;
    std::uint32_t m_consideredEmptyIndex;
    std::int32_t m_range;
    std::int32_t m_levelCost;
    /// 0 is impassable.
    NavigationSettings::CostTable m_terrainCosts;
};

bool PathSearch::isPossibleEnd(const Tile& start, const Tile& destination, const NavigationSettings& settings)
{
    if (!destination.isEmpty() || destination.getType() == 0)
        return false;
    // A tile to come from is the start itself, a free one outside hostile zones, or one that holds
    // a unit of the own faction, where zones do not matter.
    const auto leadsThere = [&](hex::Direction direction) {
        const Tile* tile = destination.getNeighbour(direction);
        return tile && isWithinStep(tile->getLevel(), destination.getLevel(), settings) &&
               (tile == &start ||
                (tile->isEmpty() ? !isHeldByZone(tile->getOccupant(), tile->getZoneOfControlMask(), settings)
                                 : isOwnUnit(tile->getOccupant(), settings)));
    };
    return settings.allowZoneOfControlPassing || std::ranges::any_of(hex::kDirections, leadsThere);
}

void PathSearch::find(const scene::Scene& scene, const Tile& start, const Tile& destination,
                      const NavigationSettings& settings, std::int32_t range, Path& path)
{
    const scene::Scene::Tiles& tiles = scene.getTiles();
    // While the map shrinks, scripts can still hold a tile that it has cut away.
    if (!tiles.isValid(start.getCoords()) || !tiles.isValid(destination.getCoords()))
        return;

    copyGrid(scene);
    const std::size_t tileCount = tiles.getCellCount();
    m_states.assign(tileCount, State::Unseen);
    // Old nodes can stay: the states are reset, and a node is written before it is read.
    m_nodes.resize(tileCount);
    // A tile is opened at most once, so neither the heap nor the path outgrows the tile count or
    // reallocates during the search.
    m_open.reserve(tileCount);
    path.reserve(tileCount);
    Run(*this, tiles, start, destination, settings, range).search(path);
}

// Needed after a change to a tile's occupant, level, zones, type or discovery. Otherwise searches
// at the same grid revision go on with the old values.
void PathSearch::updateTile(const scene::Scene& scene, const Tile& tile)
{
    const scene::Scene::Tiles& tiles = scene.getTiles();
    // A grid that the cells do not copy yet is copied whole before the next search.
    if (m_cellsRevision != scene.getGridRevision() || !tiles.isValid(tile.getCoords()))
        return;
    const std::size_t index = tiles.toIndex(tile.getCoords());
    if (tiles[index].get() == &tile)
        m_cells[index] = makeCell(tile);
}

PathSearch::Cell PathSearch::makeCell(const Tile& tile)
{
    // The cast below would drop the bits of factions beyond the mask's 16.
    static_assert(Tile::kZoneFactionCount <= std::numeric_limits<decltype(Cell::zoneMask)>::digits,
                  "zones of control fit the cell's mask");
    return {.occupant = tile.getOccupant(),
            .level = tile.getLevel(),
            .zoneMask = static_cast<std::uint16_t>(tile.getZoneOfControlMask()),
            .type = tile.getType(),
            .isDiscovered = tile.isDiscovered()};
}

void PathSearch::copyGrid(const scene::Scene& scene)
{
    const scene::Scene::Tiles& tiles = scene.getTiles();
    if (m_cellsRevision == scene.getGridRevision() && m_cells.size() == tiles.getCellCount())
        return;
    m_cells.resize(tiles.getCellCount());
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i] = makeCell(static_cast<const Tile&>(*tiles[i]));
    m_cellsRevision = scene.getGridRevision();
}

} // namespace game::tactical
