/*
 * Makes the tactical camera a script class. Most script names are bound directly to methods of the
 * bridge, next to the members that `bindCameraMembers` adds for tiles. Small free functions stand
 * in between where a script value must be unpacked, a result must become script tables, or the
 * call's own `this` is needed.
 */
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

// Expects a table with an "entity" and an "image". A null entity, an image that is not a string
// and an empty name each end the call without a message; the duplicate and brush checks follow in
// the method itself.
void addEntityOverlay(TacticalCameraBridge& camera, const script::Table& description)
{
    Entity* entity = description.get("entity").as<Entity*>();
    const Object image = description.get("image");
    if (!entity || !image.isString())
        return;
    if (const auto name = image.as<std::string>(); !name.empty())
        camera.addEntityOverlay(*entity, name);
}

// Calling the bridge's query updates the overlays first, so the values are current. Each call
// builds new tables, in the order the overlays were added. Invisible overlays are included, so
// scripts must look at "visible" before they use "x" and "y".
script::Array queryEntityOverlays(TacticalCameraBridge& camera)
{
    auto overlays = script::Array::create();
    for (const CameraOverlayEntry& entry : camera.queryEntityOverlays()) {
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
        .function("updateEntityOverlays", &Bridge::updateEntityOverlays)
        .function("queryEntityOverlays", &tactical::queryEntityOverlays)
        .function("addEntityOverlay", &tactical::addEntityOverlay)
        .function("removeEntityOverlay", &Bridge::removeEntityOverlay)
        .function("removeEntityOverlays", &Bridge::removeEntityOverlays)
        .function("update", &Bridge::update)
        .function("render", &Bridge::render);
}

} // namespace game::tactical
