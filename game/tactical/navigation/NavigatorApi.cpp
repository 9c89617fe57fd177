/*
 * Publishes the navigator and its settings to scripts as TacticalNavigator and NavigationSettings.
 * Small free functions stand between the two sides: they check the entity, convert arrays and
 * faction lists, and pack costs into a table. Searches, cost queries and turn counts go by the
 * settings that the script passes in, while moves and footprints are priced by the navigator's own
 * record.
 */
#include "engine/tools/Log.h"
#include "engine/tools/Math.h"
#include "game/tactical/FactionList.h"
#include "game/tactical/navigation/Navigator.h"

namespace game::tactical {

using namespace kro;
using script::Object;
using Settings = Navigator::Settings;

namespace {

// The member is a template argument, so one setter serves both cost tables.
template <NavigationSettings::CostTable NavigationSettings::*Member>
void setCosts(Settings& settings, const Object& value)
{
    const script::Array values(value);
    // The values are gathered in a copy and stored at the end, so a conversion that throws midway
    // leaves the settings as they were. A short array changes only the first types: three values
    // set types 0 to 2 and keep 3 to 15. Values beyond the sixteenth are ignored.
    NavigationSettings::CostTable costs = settings.*Member;
    for (std::size_t type = 0; type < std::min(values.size(), costs.size()); ++type)
        costs[type] = values.get(type).as<std::int32_t>();
    settings.*Member = costs;
}

void setAlliedFactions(Settings& settings, FactionList allies)
{
    // Whoever is not listed as an ally becomes hostile: allies on bits 0 and 2 leave every other
    // bit set. Without a mask the former hostile factions stay.
    if (allies.mask)
        settings.hostileFactionMask = ~*allies.mask;
}

void registerSettings()
{
    // The two cost tables and the allied factions can only be written; reading them gives a
    // default Object.
    const auto unreadable = [](const Settings&) { return Object(); };
    script::Class<Settings>("NavigationSettings")
        .property("ActionPointCosts", unreadable, &setCosts<&NavigationSettings::actionPointCosts>)
        .property("FatigueCosts", unreadable, &setCosts<&NavigationSettings::fatigueCosts>)
        .property("FatigueCostFactor", &NavigationSettings::fatigueCostFactor)
        .property("ActionPointCostPerLevel", &NavigationSettings::actionPointCostPerLevel)
        .property("FatigueCostPerLevel", &NavigationSettings::fatigueCostPerLevel)
        .property("AllowZoneOfControlPassing", &NavigationSettings::allowZoneOfControlPassing)
        .property("IsPlayer", &NavigationSettings::isPlayer)
        .property("Faction", &NavigationSettings::faction)
        .property("ZoneOfControlCost", &NavigationSettings::zoneOfControlCost)
        .property("HeightLevelCost", &NavigationSettings::heightLevelCost)
        .property("AlliedFactions", unreadable, &setAlliedFactions)
        .property(
            "TileToConsiderEmpty", [](const Settings& settings) { return settings.tileToConsiderEmpty; },
            [](Settings& settings, Tile* tile) { settings.tileToConsiderEmpty = tile; });
}

/// Logs when it is not.
bool isValid(const Entity* entity, std::string_view call)
{
    // Only a null entity is logged. One that exists but stands on no tile is refused without a
    // word.
    if (!entity)
        tools::logError("Navigator", "Invalid entity table supplied for ", call, "() call.");
    return entity && entity->getTile();
}

bool findPath(Navigator& navigator, const Tile& start, const Tile& destination, const Settings& settings,
              std::int32_t range)
{
    // These settings steer the search alone. A later move pays by the navigator's record, so the
    // path and its price agree as long as the script passes that same record.
    return navigator.findPath(start, destination, settings, range);
}

bool travel(Navigator& navigator, const Object& table, std::int32_t actionPoints, std::int32_t fatigue)
{
    // The path goes with its mover, so the loop that drives an entity ends quietly when that dies on the way.
    if (!navigator.hasValidPath())
        return false;
    // There is a path at this point, so a null entity is not the quiet end of a move and gets
    // logged.
    Entity* entity = table.as<Entity*>();
    return isValid(entity, "travel") && navigator.travel(*entity, {actionPoints, fatigue});
}

// Takes the script object and not just the navigator, because the callback is built from both that
// object and the function.
bool teleport(const script::This& self, Entity* entity, Tile& target, const Object& function, const Object& data,
              bool fades)
{
    // This comes before the look at the entity, so a callback of the wrong type raises an error
    // even when the entity is null. Null itself passes.
    if (!function.isNull() && !function.isFunction())
        script::throwError("the callback is neither a function nor null");
    return entity && self.as<Navigator&>().teleport(*entity, target, {script::Function(self, function), data}, fades);
}

// The settings argument is accepted but not used: the navigator colours the footprints by its own
// record.
void buildVisualisation(Navigator& navigator, const Entity* entity, const Settings& /*settings*/,
                        std::int32_t actionPoints, std::int32_t fatigue)
{
    if (isValid(entity, "buildVisualisation"))
        navigator.buildVisualisation(*entity, {actionPoints, fatigue});
}

// Every key is set in any case, so a script can read the table without testing for keys. If the
// entity is invalid or there is no path, the values come from a default PathCost.
script::Table describeCost(Navigator& navigator, const Entity* entity, const Settings& settings,
                           std::int32_t actionPoints, std::int32_t fatigue)
{
    const std::span<const PathStep> path = navigator.getPath();
    const bool isPriced = isValid(entity, "getCostForPath") && !path.empty();
    const PathCost cost = isPriced ? getCostForPath(path, *entity, settings, {actionPoints, fatigue}) : PathCost();
    // Costs add up in 64 bits, as scripts can choose any price, and are narrowed to the script's
    // 32 bits only here.
    const auto saturate = [](std::int64_t points) { return tools::toInt32(static_cast<double>(points)); };

    script::Table table = script::Table::create();
    table.set("ActionPoints", saturate(cost.spent.actionPoints))
        .set("Fatigue", saturate(cost.spent.fatigue))
        .set("ActionPointsRequired", saturate(cost.required.actionPoints))
        .set("FatigueRequired", saturate(cost.required.fatigue))
        .set("Tiles", cost.steps)
        .set("IsComplete", isPriced && cost.steps == path.size())
        .set("IsTraversable", false)
        .set("IsMissingActionPoints", cost.isMissingActionPoints)
        .set("IsMissingFatigue", cost.isMissingFatigue)
        .set("End", 0);
    // End is a tile once there is a price. With 3 steps it is that of path[2]; with none the
    // entity gets nowhere, and it is the entity's own tile. The test for 0 also keeps the index
    // from wrapping round.
    if (isPriced)
        table.set("End", cost.steps == 0 ? entity->getTile() : path[cost.steps - 1].tile.get());
    return table;
}

float countTurns(Navigator& navigator, const Entity* entity, const Settings& settings, std::int32_t pointsPerTurn,
                 const IgnoredZone* ignored)
{
    // An entity that is null or off the map gets 0 turns.
    if (!isValid(entity, "getTurnsRequiredForPathSQ"))
        return 0;
    return getTurnsRequiredForPath(navigator.getPath(), *entity, settings, pointsPerTurn, ignored);
}

float countAllTurns(Navigator& navigator, const Entity* entity, const Settings& settings, std::int32_t pointsPerTurn)
{
    // A null pointer means that no zone is left out of the count.
    return countTurns(navigator, entity, settings, pointsPerTurn, nullptr);
}

float countTurnsToTarget(Navigator& navigator, const Entity* entity, const Settings& settings,
                         std::int32_t pointsPerTurn, const Tile& target, std::int32_t faction)
{
    // Lives on the stack, so the pointer to it is good only for the duration of this call.
    const IgnoredZone ignored{target, faction};
    return countTurns(navigator, entity, settings, pointsPerTurn, &ignored);
}

/// Scripts wait on this, so an entity that has died meanwhile is no error.
bool isTravellingSQ(Navigator& navigator, const Object& table)
{
    const Entity* entity = table.find<Entity>();
    return entity && navigator.isTravelling(*entity);
}

} // namespace

void Navigator::registerScriptAPI()
{
    registerSettings();
    // Free functions that share a name with a member are written with tactical::, because inside
    // this member function the plain name would find the navigator's own. IsTravelling goes
    // through a lambda, which picks the overload without an entity.
    script::Class<Navigator>("TacticalNavigator")
        .publish()
        .function("createSettings", &Navigator::createSettings)
        .function("getLastSettings", &Navigator::getLastSettings)
        .function("findPath", &tactical::findPath)
        .function("clearPath", &Navigator::clearPath)
        .function("travel", &tactical::travel)
        .function("teleport", &tactical::teleport)
        .function("buildVisualisation", &tactical::buildVisualisation)
        .function("clearVisualisation", &Navigator::clearVisualisation)
        // The footprints are drawn with the map.
        .function("render", [](const Navigator&) {})
        .function("update", &Navigator::update)
        .function("getCostForPath", &describeCost)
        .overloads("getTurnsRequiredForPath", &countAllTurns, &countTurnsToTarget)
        .function("isTravelling", &isTravellingSQ)
        .readOnly("HasValidPath", &Navigator::hasValidPath)
        .readOnly("IsTravelling", [](Navigator& navigator) { return navigator.isTravelling(); });
}

} // namespace game::tactical
