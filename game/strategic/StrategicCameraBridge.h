#pragma once

#include "game/map/CameraBridge.h"

namespace game::strategic {

class WorldTile;

class StrategicCameraBridge final : public CameraBridge {
public:
    explicit StrategicCameraBridge(kro::scene::Camera& camera) : CameraBridge(camera) {}

    static void registerScriptAPI();

    /// Starts a smooth move.
    void moveToTile(const WorldTile& tile);
    /// False near the window's edges too.
    [[nodiscard]] bool isInsideScreen(kro::vec2f point) const;
};

} // namespace game::strategic
