#pragma once

#include "engine/script/binding/Object.h"
#include "game/map/CameraBridge.h"
#include "game/tactical/camera/CameraOverlays.h"

namespace game::tactical {

class Entity;
class Tile;

struct CameraCallback {
    kro::script::Object environment;
    kro::script::Object function;
    /// Tells two registrations of one function apart.
    std::uint64_t serial = 0;
};

/// The tactical camera as scripts see it. Every move to a tile or an entity also picks the level that shows it.
class TacticalCameraBridge final : public CameraBridge, public CameraOverlays {
public:
    explicit TacticalCameraBridge(kro::scene::Camera& camera) : CameraBridge(camera), CameraOverlays(camera) {}

    static void registerScriptAPI();

    /// As near to the camera's level as still shows the tile and its occupant; it may lie outside the camera's range.
    [[nodiscard]] std::int32_t getBestLevelForTile(const Tile& tile) const;
    void moveToTile(const Tile& tile);
    // These three do nothing for null and for an entity without a tile.
    void moveTo(const Entity* entity);
    void jumpTo(const Entity* entity);
    /// To the entity itself instead of the centre of its tile.
    void moveToExactly(const Entity* entity);
    /// Pushes the view along the way from one entity to the other, and back.
    void quake(const Entity& from, const Entity& to, float distance, float outSeconds, float backSeconds);

    [[nodiscard]] bool isCenteredOn(const Entity* entity) const;
    /// Keeps a margin for the user interface, which is wider towards the top and the bottom.
    [[nodiscard]] bool isInsideScreen(kro::vec2f point) const;

    /// Callbacks may do both while they run: one that is removed is no longer called, one that is added waits for the
    /// next change.
    void registerCallbacks(const kro::script::Object& environment, const kro::script::Object& onStart,
                           const kro::script::Object& onStop);
    void unregisterCallbacks(const kro::script::Object& onStart, const kro::script::Object& onStop);
    /// Runs the callbacks when the camera has started or stopped moving since the last call.
    void update();

    /// Draws the overlays over what is on the screen.
    void render();

private:
    std::vector<CameraCallback> m_onMoveStart;
    std::vector<CameraCallback> m_onMoveStop;
    std::uint64_t m_nextSerial = 0;
    bool m_wasMoving = false;
};

} // namespace game::tactical
