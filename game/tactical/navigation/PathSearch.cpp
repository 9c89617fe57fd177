#include "game/tactical/navigation/PathSearch.h"

#include "engine/tools/Math.h"
#include "game/tactical/entity/Entity.h"

namespace game::tactical {

using namespace kro;
namespace hex = scene::hex;

namespace {

constexpr std::array kVisitOrder{hex::North,     hex::South,     hex::NorthEast,
                                 hex::NorthWest, hex::SouthWest, hex::SouthEast};

constexpr std::int64_t kTenths = 10;
constexpr std::int32_t kEstimatePerTile = 20;
/// Of two equal ways, the one that disturbs nobody wins.
constexpr std::int32_t kOccupiedTileCost = 1;
/// Costs saturate here, in both directions, which leaves room for the estimate.
constexpr std::int64_t kCostLimit = 1 << 30;

constexpr auto kIsDearer = [](const auto& a, const auto& b) { return a.estimate > b.estimate; };

std::int32_t toTenths(std::int32_t actionPoints, std::int32_t fatigue, float fatigueFactor)
{
    const double weighted = double{static_cast<float>(fatigue * kTenths)} * double{fatigueFactor};
    return tools::toInt32(static_cast<double>(actionPoints * kTenths + tools::toInt32(weighted)));
}

bool isWithinStep(const Tile& a, const Tile& b, const NavigationSettings& settings)
{
    return std::abs(a.getLevelsAbove(b)) <= settings.maxLevelDifference;
}

bool isOwnUnitOn(const Tile& tile, const NavigationSettings& settings)
{
    return !tile.isEmpty() && tile.getOccupant()->getFaction() == settings.faction;
}

bool isHeldByZone(const Tile& tile, const NavigationSettings& settings)
{
    return tile.isEmpty() && (tile.getZoneOfControlMask() & settings.hostileFactionMask) != 0;
}

} // namespace

/// One search. A closed tile is never opened again, so it ends after at most one expansion for each tile, even where
/// costs are negative.
class PathSearch::Run {
public:
    Run(PathSearch& memory, const scene::Scene::Tiles& tiles, const Tile& start, const Tile& destination,
        const NavigationSettings& settings, std::int32_t range)
        : m_states(memory.m_states)
        , m_nodes(memory.m_nodes)
        , m_open(memory.m_open)
        , m_tiles(tiles)
        , m_settings(settings)
        , m_start(toIndex(start.getCoords()))
        , m_destination(destination)
        , m_consideredEmpty(settings.tileToConsiderEmpty.get())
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
        m_nodes[m_start].cost = 0;
        m_open.assign({{0, m_start}});
        while (!m_open.empty() && path.empty()) {
            std::pop_heap(m_open.begin(), m_open.end(), kIsDearer);
            const std::uint32_t index = m_open.back().index;
            m_open.pop_back();
            m_states[index] = State::Closed;
            expand(index, path);
        }
    }

private:
    [[nodiscard]] std::uint32_t toIndex(vec2i coords) const
    {
        return static_cast<std::uint32_t>(m_tiles.toIndex(coords));
    }

    [[nodiscard]] Tile& getTile(std::uint32_t index) const { return static_cast<Tile&>(*m_tiles[index]); }

    /// Writes the path when a neighbour ends it.
    void expand(std::uint32_t fromIndex, Path& path)
    {
        const Tile& from = getTile(fromIndex);
        const vec2i origin = from.getCoords();
        const bool isPassingSomebody = fromIndex != m_start && !from.isEmpty();
        for (const hex::Direction direction : kVisitOrder) {
            const vec2i coords = origin + hex::kOffsets[direction];
            if (!m_tiles.isValid(coords))
                continue;
            const std::uint32_t index = toIndex(coords);
            if (m_states[index] == State::Closed)
                continue;
            const Tile& tile = getTile(index);
            if (!isWithinStep(tile, from, m_settings))
                continue;
            if (&tile != &m_destination && !canEnter(tile, isPassingSomebody))
                continue;

            const std::int32_t distance = hex::distance(coords, m_destination.getCoords());
            if (isEnd(tile, distance)) {
                m_nodes[index] = {0, fromIndex, direction};
                trace(index, path);
                return;
            }
            if (!m_settings.allowZoneOfControlPassing && isHeldByZone(tile, m_settings))
                m_states[index] = State::Closed;
            else
                offer(index, {addStepCost(m_nodes[fromIndex].cost, from, tile), fromIndex, direction}, distance);
        }
    }

    [[nodiscard]] bool canEnter(const Tile& tile, bool isPassingSomebody) const
    {
        if (!tile.isEmpty() && &tile != m_consideredEmpty && (isPassingSomebody || !isOwnUnitOn(tile, m_settings)))
            return false;
        if (m_settings.isPlayer && !tile.isDiscovered())
            return false;
        return tile.type < m_terrainCosts.size() && m_terrainCosts[tile.type] != 0;
    }

    [[nodiscard]] bool isEnd(const Tile& tile, std::int32_t distance) const
    {
        return distance == 0 ||
               (distance <= m_range && (distance > 1 || isWithinStep(tile, m_destination, m_settings)));
    }

    [[nodiscard]] std::int32_t addStepCost(std::int64_t cost, const Tile& from, const Tile& to) const
    {
        cost += std::abs(to.getLevelsAbove(from)) * m_levelCost + m_terrainCosts[to.type] +
                std::int64_t{m_settings.heightLevelCost} * to.getLevel();
        if (!to.isEmpty())
            cost += kOccupiedTileCost;
        else if (isHeldByZone(to, m_settings))
            cost += m_settings.zoneOfControlCost;
        return static_cast<std::int32_t>(std::clamp(cost, -kCostLimit, kCostLimit));
    }

    /// Keeps a way to a tile if it is the first or the cheapest so far.
    void offer(std::uint32_t index, const SearchNode& way, std::int32_t distance)
    {
        const std::int32_t estimate = way.cost + kEstimatePerTile * distance;
        if (m_states[index] == State::Unseen) {
            m_states[index] = State::Open;
            m_nodes[index] = way;
            m_open.push_back({estimate, index});
            std::push_heap(m_open.begin(), m_open.end(), kIsDearer);
        } else if (way.cost < m_nodes[index].cost) {
            m_nodes[index] = way;
            std::ranges::find(m_open, index, &OpenTile::index)->estimate = estimate;
            std::make_heap(m_open.begin(), m_open.end(), kIsDearer);
        }
    }

    void trace(std::uint32_t end, Path& path) const
    {
        for (std::uint32_t index = end; index != m_start; index = m_nodes[index].parent)
            path.push_back({&getTile(index), m_nodes[index].direction});
        std::ranges::reverse(path);
    }

    std::span<State> m_states;
    std::span<SearchNode> m_nodes;
    std::vector<OpenTile>& m_open;
    const scene::Scene::Tiles& m_tiles;
    const NavigationSettings& m_settings;
    std::uint32_t m_start;
    const Tile& m_destination;
    const Tile* m_consideredEmpty;
    std::int32_t m_range;
    std::int32_t m_levelCost;
    /// 0 is impassable.
    NavigationSettings::CostTable m_terrainCosts;
};

bool PathSearch::isPossibleEnd(const Tile& start, const Tile& destination, const NavigationSettings& settings)
{
    if (!destination.isEmpty() || destination.type == 0)
        return false;
    const auto leadsThere = [&](hex::Direction direction) {
        const Tile* tile = destination.getNeighbour(direction);
        return tile && isWithinStep(*tile, destination, settings) &&
               (tile == &start || (tile->isEmpty() ? !isHeldByZone(*tile, settings) : isOwnUnitOn(*tile, settings)));
    };
    return settings.allowZoneOfControlPassing || std::ranges::any_of(hex::kDirections, leadsThere);
}

void PathSearch::find(const scene::Scene::Tiles& tiles, const Tile& start, const Tile& destination,
                      const NavigationSettings& settings, std::int32_t range, Path& path)
{
    // While the map shrinks, scripts can still hold a tile that it has cut away.
    if (!tiles.isValid(start.getCoords()) || !tiles.isValid(destination.getCoords()))
        return;

    const std::size_t tileCount = tiles.getCellCount();
    m_states.assign(tileCount, State::Unseen);
    m_nodes.resize(tileCount);
    m_open.reserve(tileCount);
    path.reserve(tileCount);
    Run(*this, tiles, start, destination, settings, range).search(path);
}

} // namespace game::tactical
