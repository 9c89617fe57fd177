/*
 * Prices paths that are already found, one step at a time. A step costs its climb or descent plus
 * the terrain it enters, so the sums start at the entity's tile and carry the previous tile along.
 * The budget check, the price of a whole path and the length in turns share that one step price
 * and therefore agree.
 */
#include "game/tactical/navigation/Path.h"

#include "engine/tools/Math.h"
#include "game/tactical/entity/Entity.h"

namespace game::tactical {

using namespace kro;

namespace {

bool hasCosts(const Tile& tile)
{
    return tile.getType() < NavigationSettings::kTerrainTypeCount;
}

/// Each part is kept to 32 bits, so that no path's sum overflows.
Points getStepCost(const Tile& from, const Tile& to, const NavigationSettings& settings)
{
    const auto levels = static_cast<double>(std::abs(to.getLevelsAbove(from)));
    // Going down costs as much as going up: 2 levels at 3 each, either way, onto terrain that
    // costs 4 make 10.
    const auto price = [&](const NavigationSettings::CostTable& table, std::int32_t costPerLevel) {
        return tools::toInt32(levels * costPerLevel + (hasCosts(to) ? table[to.getType()] : 0));
    };
    return {price(settings.actionPointCosts, settings.actionPointCostPerLevel),
            price(settings.fatigueCosts, settings.fatigueCostPerLevel)};
}

Points operator+(Points a, Points b)
{
    return {a.actionPoints + b.actionPoints, a.fatigue + b.fatigue};
}

Points sumCosts(std::span<const PathStep> path, const Entity& entity, const NavigationSettings& settings)
{
    Points sum;
    const Tile* previous = entity.getTile();
    for (const PathStep& step : path) {
        sum = sum + getStepCost(*previous, *step.tile.get(), settings);
        previous = step.tile.get();
    }
    return sum;
}

bool isInHostileZone(const Tile& tile, FactionMask hostile, const IgnoredZone* ignored)
{
    // The ignored unit cancels one hostile zone on the tiles next to it: there 1 zone counts as
    // none, but 2 still count.
    const bool isDiscounted = ignored && ignored->faction != 0 && (toFactionMask(ignored->faction) & hostile) != 0 &&
                              tile.getDistanceTo(ignored->tile) == 1;
    return tile.countZoneOfControlOf(hostile) > (isDiscounted ? 1 : 0);
}

} // namespace

bool isIntact(std::span<const PathStep> path)
{
    return std::ranges::all_of(path, [](const PathStep& step) { return static_cast<bool>(step.tile); });
}

std::size_t countStepsToLastFreeTile(std::span<const PathStep> path, const Entity& entity)
{
    const auto isFree = [&](const PathStep& step) {
        return step.tile.get()->isEmpty() || step.tile.get() == entity.getTile();
    };
    // The reverse search stops at the last free tile, and its distance to the front is the length.
    // With the last 2 of 5 tiles taken that is 3; with none free it is 0.
    return static_cast<std::size_t>(path.rend() - std::find_if(path.rbegin(), path.rend(), isFree));
}

PathCost getCostForPath(std::span<const PathStep> path, const Entity& entity, const NavigationSettings& settings,
                        Points budget)
{
    PathCost cost;
    Points paid;
    bool isCut = false;
    const Tile* previous = entity.getTile();
    // With 9 action points and steps of 4, 4, 4 and 1, 2 steps are affordable. If the second tile
    // is taken, 1 step for 4 points remains, while 13 are required.
    for (const PathStep& step : path) {
        const Tile& tile = *step.tile.get();
        // Behind the cut, each step is still tried as if it were the next one.
        const Points sum = paid + getStepCost(*previous, tile, settings);
        cost.isMissingActionPoints |= sum.actionPoints > budget.actionPoints;
        cost.isMissingFatigue |= sum.fatigue > budget.fatigue;
        // Terrain without costs cuts the path too, but reports no missing points.
        isCut = isCut || cost.isMissingActionPoints || cost.isMissingFatigue || !hasCosts(tile);
        if (!isCut) {
            paid = sum;
            ++cost.affordableSteps;
        }
        previous = &tile;
    }
    cost.steps = countStepsToLastFreeTile(path.first(cost.affordableSteps), entity);
    cost.spent = sumCosts(path.first(cost.steps), entity, settings);
    cost.required = sumCosts(path, entity, settings);
    return cost;
}

float getTurnsRequiredForPath(std::span<const PathStep> path, const Entity& entity, const NavigationSettings& settings,
                              std::int32_t actionPointsPerTurn, const IgnoredZone* ignored)
{
    // The size less 1 would wrap around below.
    if (path.empty())
        return 0;
    const std::int64_t zones = std::ranges::count_if(path.first(path.size() - 1), [&](const PathStep& step) {
        return isInHostileZone(*step.tile.get(), settings.hostileFactionMask, ignored);
    });
    // 18 action points and 2 zones at 4 make 26, which is 2.89 turns of 9 points.
    const std::int64_t sum = sumCosts(path, entity, settings).actionPoints + zones * settings.zoneOfControlCost;
    return static_cast<float>(sum) / static_cast<float>(actionPointsPerTurn);
}

} // namespace game::tactical
