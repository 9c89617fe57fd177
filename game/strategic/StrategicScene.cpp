/*
 * Sets up the world map with one layer for entities and spawns scripted entities into it. Clearing
 * the map empties that layer through onClearing.
 */
#include "game/strategic/StrategicScene.h"

#include "engine/scene/layer/IEntityLayer.h"
#include "engine/tools/Log.h"

namespace game::strategic {

using namespace kro;

StrategicScene::StrategicScene()
    : MapScene({.terrainTexture = "gfx/world_terrain.png",
                .transitionTexture = "gfx/world_transitions.png",
                .tileImageHeight = 120})
    , m_entityLayer(addEntityLayer("entities"))
{
    registerScriptAPI();
}

StrategicScene::~StrategicScene()
{
    // Done here because virtual calls from the base destructor would no longer reach this class's
    // onClearing.
    close();
}

StrategicScene::EntityPtr StrategicScene::spawnEntity(std::string_view script)
{
    EntityPtr entity = tools::makeIntrusive<StrategicEntity>();
    // The entity joins the layer before it gets its script, so the script starts with an entity
    // that is already on the map.
    m_entityLayer.add(entity);
    entity->setScript(script);
    return entity;
}

StrategicScene::EntityPtr StrategicScene::logAndSpawnEntity(std::string_view script)
{
    std::string place;
    // With no tile under the pointer the place stays empty, and the line names the script alone.
    if (const MapTile* tile = getHoveredTile())
        place = tools::concat(" at (", tile->getCoords().x, ",", tile->getCoords().y, ")");
    tools::logDebug("StrategicScene", "Spawned Entity type \"", script, "\"", place, ".");
    return spawnEntity(script);
}

std::unique_ptr<MapTile> StrategicScene::createTile()
{
    return std::make_unique<WorldTile>(*this);
}

// Ahead of the other layers, so that each "onFinish" still finds a whole map.
void StrategicScene::onClearing()
{
    m_entityLayer.clear();
}

} // namespace game::strategic
