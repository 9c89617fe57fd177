#pragma once

#include "game/map/SceneUIBridge.h"
#include "game/tactical/TacticalScene.h"
#include "tests/game_map/support/MapWorld.h"

namespace test {

/// A shown, flat tactical map of 12 by 12 tiles of type 1, all still in the fog. The brushes "red", "green" and "blue"
/// are squares of 40 pixels.
///
/// Scripts get `camera`, `tile(x, y)`, `buildMap(width, height)`, `spawnActor(x, y)` and `spawnObstacle(x, y)`. Each
/// callback of those entities appends its name to `events`, which `takeEvents()` joins with spaces and empties, and
/// then answers with the function of that name in `hooks`, if there is one, called on the entity.
class TacticalTest : public ::testing::Test {
protected:
    TacticalTest();

    /// Puts the camera on a tile's centre, which a picture then has at `pixelAt(picture, 0, 0)`.
    void lookAt(kro::vec2i coords);
    /// The occupant, which must exist.
    [[nodiscard]] game::tactical::Entity& entityAt(kro::vec2i coords) const;

    LogCapture log;
    MapWorld world;
    game::SceneUIBridge portraits;
    /// Optional only so that a test can destroy it.
    std::optional<game::tactical::TacticalScene> map{std::in_place};
};

} // namespace test
