/*
 * Makes tiles usable from scripts by building the class "TacticalTile" out of groups of bindings.
 * `registerScriptAPI` creates one class object and passes it through the bind functions, each of
 * which adds the members of one subject. Most bindings lead straight to a method or field of Tile;
 * the lambdas adapt arguments, reach parts of a result or cover a case in which there is nothing
 * to act on.
 */
#include "game/tactical/tile/TileApi.h"

#include "game/map/MapApi.h"
#include "game/tactical/FactionList.h"
#include "game/tactical/TacticalScene.h"
#include "game/tactical/tile/TileDetails.h"
#include "game/tactical/tile/TileSprites.h"

namespace game::tactical {

using namespace kro;

namespace {

void bindDetails(script::Class<Tile>& tiles)
{
    using Name = std::string_view;
    using Mask = std::uint32_t;
    // The overloads take a name alone, or three to six arguments with the mask second. Those
    // without a mirroring argument leave `isMirrored` empty, so the brush decides, and whatever
    // else is not passed keeps the default of DetailOptions.
    tiles.overloads(
        "spawnDetail", [](Tile& tile, Name name) { return spawnDetail(tile, name, {}); },
        [](Tile& tile, Name name, Mask mask, bool isMirrored) {
            return spawnDetail(tile, name, {.mask = mask, .isMirrored = isMirrored});
        },
        [](Tile& tile, Name name, Mask mask, color tint, float saturation) {
            return spawnDetail(tile, name, {mask, tint, saturation});
        },
        [](Tile& tile, Name name, Mask mask, color tint, float saturation, bool isMirrored) {
            return spawnDetail(tile, name, {mask, tint, saturation, isMirrored});
        },
        [](Tile& tile, Name name, Mask mask, color tint, float saturation, bool isMirrored, bool fadesIn) {
            // The braces fill DetailOptions by position. The last two arguments are both bools, so
            // swapping these members in the struct would still compile and exchange their meaning.
            return spawnDetail(tile, name, {mask, tint, saturation, isMirrored, fadesIn});
        });
    // Without a mask the Decals go at once; with one, the matching details fade. A mask of 0
    // matches none.
    tiles.overloads("clear", &removeDetails, &fadeDetailsAway);

    tiles.readOnly("Items", [](const Tile& tile) { return tile.getProperties().get("Items"); });
    tiles.property("IsContainingItems", &Tile::isContainingItems, &Tile::setContainingItems);
    // The state is read from the bag's sprite and stored nowhere else. With no bag, or one that is
    // fading, reading gives false and writing does nothing, so scripts set this after
    // `IsContainingItems`. A new bag starts unflipped.
    tiles.property(
        "IsContainingItemsFlipped",
        [](const Tile& tile) {
            Decal* items = findDetail(tile, kItemsDetailMask);
            return items && items->getSprite().hasFlag(scene::SpriteFlag::MirrorHorizontally);
        },
        [](const Tile& tile, bool isFlipped) {
            if (Decal* items = findDetail(tile, kItemsDetailMask))
                items->getSprite().setHorizontalFlipping(isFlipped);
        });
}

void bindOccupant(script::Class<Tile>& tiles)
{
    // The name is relative to the scripts folder: "a/b" spawns "scripts/a/b".
    tiles.function("spawnObject", [](const Tile& tile, const std::string& name) {
        TacticalScene::instance().spawnEntity("scripts/" + name, tile.getCoords());
    });
    // Kills the occupant alone, not entities that stand beside it. A free tile is left as it is.
    tiles.function("removeObject", [](const Tile& tile) {
        if (Entity* occupant = tile.getOccupant())
            occupant->kill();
    });
    tiles.function("getEntity", &Tile::getOccupant)
        .readOnly("IsEmpty", &Tile::isEmpty)
        .readOnly("IsOccupiedByActor", &Tile::isOccupiedByActor);
}

void bindZonesOfControl(script::Class<Tile>& tiles)
{
    tiles.function("addZoneOfControl", &Tile::addZoneOfControl)
        .function("removeZoneOfControl", &Tile::removeZoneOfControl)
        .function("getZoneOfControlCount", &Tile::getZoneOfControlCount);
    // A list without a mask gives false here and 0 below. That differs from a mask of 0, which
    // excludes nobody, so that the zones of all factions count.
    tiles.function("hasZoneOfControlOtherThan", [](const Tile& tile, FactionList allies) {
        return allies.mask && tile.hasZoneOfControlOtherThan(*allies.mask);
    });
    tiles.function("getZoneOfControlCountOtherThan", [](const Tile& tile, FactionList allies) {
        return allies.mask ? tile.countZoneOfControlExcept(*allies.mask) : 0;
    });
}

void bindSight(script::Class<Tile>& tiles)
{
    tiles.function("addVisibilityForFaction", &Tile::addVisibilityForFaction)
        .function("hasLineOfSightTo", &Tile::hasLineOfSightTo)
        .readOnly("IsVisibleForEntity", &Tile::isVisibleForEntity)
        .readOnly("IsVisibleForPlayer", &Tile::isVisibleForPlayer)
        .property("IsHidingEntity", &Tile::isHidingEntity);
}

// The TV members show the last calculation. Writing `IsBadTerrain` sets the field and does not
// calculate them anew.
void bindTacticalValues(script::Class<Tile>& tiles)
{
    tiles.property("IsBadTerrain", &Tile::isBadTerrain)
        .readOnly("TVHeight", [](const Tile& tile) { return tile.getTacticalValues().height; })
        .readOnly("TVTerrain", [](const Tile& tile) { return tile.getTacticalValues().terrain; })
        .readOnly("TVLevelDisadvantage", [](const Tile& tile) { return tile.getTacticalValues().levelDisadvantage; })
        .readOnly("TVTotal", [](const Tile& tile) { return tile.getTacticalValues().total; });
}

} // namespace

void TacticalTileBridge::registerScriptAPI()
{
    script::Class<Tile> tiles("TacticalTile");
    tiles.publish().constructor();
    bindTileMembers(tiles);
    bindDetails(tiles);
    bindOccupant(tiles);
    bindZonesOfControl(tiles);
    bindSight(tiles);
    bindTacticalValues(tiles);
}

} // namespace game::tactical
