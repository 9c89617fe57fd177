#include "game/strategic/StrategicApi.h"

#include "game/map/MapApi.h"
#include "game/strategic/StrategicScene.h"

namespace game::strategic {

using namespace kro;

void StrategicScene::registerScriptAPI()
{
    auto table = script::bind(script::publishTable("Strategic"), *this);
    bindMapFunctions<WorldTile>(table);
    // The coordinates match the tactical map's forms and have no effect: a script places the entity with "setPos".
    table.overloads(
        "spawnEntity", &StrategicScene::logAndSpawnEntity,
        [](StrategicScene& map, std::string_view name, vec2i) { return map.spawnEntity(name); },
        [](StrategicScene& map, std::string_view name, int, int) { return map.spawnEntity(name); });
    table.function("getCamera", &StrategicScene::getCameraBridge);

    // Nothing makes an instance of it, but errors about entities take their name from it.
    script::Class<StrategicEntity>("StrategicEntity");
    StrategicTileBridge::registerScriptAPI();
    StrategicCameraBridge::registerScriptAPI();
}

void StrategicTileBridge::registerScriptAPI()
{
    script::Class<WorldTile> tiles("StrategicTile");
    tiles.publish().constructor();
    bindTileMembers(tiles);
}

void StrategicCameraBridge::registerScriptAPI()
{
    script::Class<StrategicCameraBridge> cameras("StrategicCameraBridge");
    cameras.publish().constructor();
    bindCameraMembers<WorldTile>(cameras);
}

void StrategicEntity::registerScriptAPI(const script::Table& table)
{
    auto functions = script::bind(table, *this);
    bindEntityFunctions(functions);
}

} // namespace game::strategic
