#include "game/map/MapApi.h"
#include "game/tactical/TacticalScene.h"

namespace game::tactical {

using namespace kro;
using script::Object;

namespace {

// It needs the call's `this` as a value, and a bound function is given either that or its object.
void registerCallbacks(const script::This& self, const Object& onStart, const Object& onStop)
{
    self.as<TacticalCameraBridge&>().registerCallbacks(self, onStart, onStop);
}

void addEntityOverlay(TacticalCameraBridge& camera, const script::Table& description)
{
    Entity* entity = description.get("entity").as<Entity*>();
    const Object image = description.get("image");
    if (!entity || !image.isString())
        return;
    if (const auto name = image.as<std::string>(); !name.empty())
        camera.getOverlays().add(*entity, name);
}

void removeEntityOverlay(TacticalCameraBridge& camera, const Entity* entity)
{
    if (entity)
        camera.getOverlays().remove(*entity);
}

script::Array queryEntityOverlays(TacticalCameraBridge& camera)
{
    const auto overlays = script::Array::create();
    for (const CameraOverlayEntry& entry : camera.getOverlays().update()) {
        overlays.append(script::Table::create()
                            .set("id", entry.state.entityId)
                            .set("visible", entry.state.isVisible)
                            .set("isOffscreen", entry.state.isOffscreen)
                            .set("yOffset", entry.state.yOffset)
                            .set("x", entry.state.pixel.x)
                            .set("y", entry.state.pixel.y));
    }
    return overlays;
}

} // namespace

void TacticalCameraBridge::registerScriptAPI()
{
    using Bridge = TacticalCameraBridge;
    script::Class<Bridge> cameras("TacticalCameraBridge");
    cameras.publish().constructor();
    bindCameraMembers<Tile>(cameras);
    cameras.function("moveTo", &Bridge::moveTo)
        .function("jumpTo", &Bridge::jumpTo)
        .function("moveToExactly", &Bridge::moveToExactly)
        .function("quake", &Bridge::quake)
        .function("isCenteredOn", &Bridge::isCenteredOn)
        .function("getBestLevelForTile", &Bridge::getBestLevelForTile)
        .function("registerCallbacks", &tactical::registerCallbacks)
        .function("unregisterCallbacks", &Bridge::unregisterCallbacks)
        .function("updateEntityOverlays", [](Bridge& camera) { camera.getOverlays().update(); })
        .function("queryEntityOverlays", &queryEntityOverlays)
        .function("addEntityOverlay", &addEntityOverlay)
        .function("removeEntityOverlay", &removeEntityOverlay)
        .function("removeEntityOverlays", [](Bridge& camera) { camera.getOverlays().clear(); })
        .function("update", &Bridge::update)
        .function("render", &Bridge::render);
}

} // namespace game::tactical
