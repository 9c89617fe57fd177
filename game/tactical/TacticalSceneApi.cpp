/*
 * Publishes the "Tactical" table through which scripts reach the tactical scene, and registers the
 * script classes of the scene's helpers. Most entries lead straight to methods of the scene the
 * table is bound to. The range queries instead take the call's `this`, fetch the scene through its
 * singleton, and run a script function once for each tile or actor that passes their filters.
 */
#include "game/map/MapApi.h"
#include "game/tactical/FactionList.h"
#include "game/tactical/TacticalScene.h"
#include "game/tactical/effects/EffectsApi.h"
#include "game/tactical/tile/TileApi.h"

namespace game::tactical {

using namespace kro;
using script::Object;

namespace {

/// Below the tactical value of any tile on a sensible map.
constexpr std::int32_t kNoMinimumTotal = -9000;

// An unknown id gives a new empty table instead of null, so a script that only needs a table can
// go on without a check.
Object getEntityByID(const TacticalScene& map, std::uint32_t id)
{
    const Entity* entity = map.getEntityByID(id);
    return entity ? entity->getScriptTable() : script::Table::create();
}

// Both queries judge each tile when its turn comes, so they see what the callback has done so far.

void queryActorsInRange(const script::This& self, const Tile& centre, std::int32_t range, const Object& function,
                        const Object& userValue)
{
    const script::Function callback(self, function);
    // A reference can yield null by the time its turn comes, so the pointer is tested before the
    // occupant is read.
    for (const auto reference : TacticalScene::instance().collectTilesInRange(centre, range)) {
        if (const Tile* tile = reference.get(); tile && tile->isOccupiedByActor())
            callback(tile->getOccupant(), userValue);
    }
}

void queryTilesInRange(const script::This& self, const Tile& centre, std::int32_t range, bool onlyEmpty,
                       std::int32_t minimumTotal, FactionList allies, const Object& function, const Object& userValue)
{
    // Without a mask there is nothing to compare zones of control with, so the query ends before
    // the callback is built or called. The dereference in the filter below relies on this.
    if (!allies.mask)
        return;
    const auto matches = [&](const Tile& tile) {
        // All four conditions must hold, and the tactical values are read only for tiles that pass
        // the other three. The minimum is inclusive: with a minimum of 10 a tile whose total is 10
        // matches and one with 9 does not.
        return tile.getType() != 0 && (!onlyEmpty || tile.isEmpty()) && !tile.hasZoneOfControlOtherThan(*allies.mask) &&
               tile.getTacticalValues().total >= minimumTotal;
    };
    const script::Function callback(self, function);
    for (const auto reference : TacticalScene::instance().collectTilesInRange(centre, range)) {
        if (const Tile* tile = reference.get(); tile && matches(*tile))
            callback(tile, userValue);
    }
}

// The form without a minimum. It shares the filter above by passing a bound of -9000, which
// ordinary totals exceed.
void queryTilesOfAnyValue(const script::This& self, const Tile& centre, std::int32_t range, bool onlyEmpty,
                          FactionList allies, const Object& function, const Object& userValue)
{
    queryTilesInRange(self, centre, range, onlyEmpty, kNoMinimumTotal, allies, function, userValue);
}

} // namespace

void TacticalScene::registerScriptAPI()
{
    auto table = script::bind(script::publishTable("Tactical"), *this);
    bindMapFunctions<Tile>(table);
    bindEffectFunctions(table);
    // One script name covers three signatures; the lambda exists so that a script can pass x and y
    // as two numbers where the method takes a vector.
    table.overloads(
        "spawnEntity", &TacticalScene::spawnEntityOnHoveredTile, &TacticalScene::spawnEntity,
        [](TacticalScene& map, std::string_view name, int x, int y) { return map.spawnEntity(name, vec2i(x, y)); });
    table.function("queryActorsInRange", &queryActorsInRange)
        .overloads("queryTilesInRange", &queryTilesOfAnyValue, &queryTilesInRange)
        .function("getEntityByID", &tactical::getEntityByID)
        .function("getCamera", &TacticalScene::getCameraBridge)
        .function("getNavigator", &TacticalScene::getNavigator)
        .function("getHighlighter", &TacticalScene::getHighlighter)
        .function("getShaker", &TacticalScene::getShaker)
        .function("getWeather", &TacticalScene::getWeather)
        .function("clearVisibility", &TacticalScene::clearVisibility)
        .function("fillVisibility", &TacticalScene::fillVisibility)
        .function("calculateTacticalValuesForTerrain", &TacticalScene::calculateTacticalValuesForTerrain)
        // The scene manager draws the map; this lets scripts treat it like their other parts.
        .function("render", [] {});

    // Nothing makes an instance of it, but errors about entities take their name from it.
    script::Class<Entity>("TacticalEntity");
    TacticalTileBridge::registerScriptAPI();
    TacticalCameraBridge::registerScriptAPI();
    Navigator::registerScriptAPI();
    Highlighter::registerScriptAPI();
    Shaker::registerScriptAPI();
    Weather::registerScriptAPI();
}

} // namespace game::tactical
