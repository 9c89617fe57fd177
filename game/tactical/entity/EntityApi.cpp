/*
 * Binds an entity's methods to its script table, first those common to scripted entities and then
 * the tactical ones.
 */
#include "game/map/MapApi.h"
#include "game/tactical/entity/Entity.h"

namespace game::tactical {

using namespace kro;

void Entity::registerScriptAPI(const script::Table& table)
{
    auto functions = script::bind(table, *this);
    bindEntityFunctions(functions);
    // Anything but an array is ignored and leaves the present icons; an empty array removes them.
    functions.function("setOverlayIcons", [](Entity& entity, const script::Object& names) {
        if (names.isArray())
            entity.setOverlayIcons(names.as<std::vector<std::string>>());
    });
    // getRelativePos gives the raw position, usually an offset from the tile. setTile receives a
    // const tile, so it passes the coordinates and lets placeOnTile fetch the scene's own one.
    functions.function("createOverlay", &Entity::createOverlay)
        .function("setOverlayValues", &Entity::setOverlayValues)
        .function("getRelativePos", &Entity::getPosition)
        .function("setTile", [](Entity& entity, const Tile& tile) { entity.placeOnTile(tile.getCoords()); })
        .function("setSpriteOcclusion", &Entity::setSpriteOcclusion)
        .function("setPreventOcclusion", &Entity::setPreventOcclusion)
        .function("setBlockSight", &Entity::setBlockSight)
        // An entity keeps no sight of its own: it all lies in the tiles.
        .function("clearVisibility", [](const Entity&) {})
        .function("updateVisibility", &Entity::updateVisibility)
        .function("isOccludedByTerrain", &Entity::isOccludedByTerrain)
        .function("isHiddenToPlayer", &Entity::isHiddenToPlayer);
}

} // namespace game::tactical
