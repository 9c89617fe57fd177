/*
 * Moves the camera to world tiles at level 0, and counts points within 160 pixels of the window's
 * edge as outside.
 */
#include "game/strategic/StrategicCameraBridge.h"

#include "game/strategic/WorldTile.h"

namespace game::strategic {

void StrategicCameraBridge::moveToTile(const WorldTile& tile)
{
    moveToPos(tile.getPos());
    getCamera().setLevel(0);
}

bool StrategicCameraBridge::isInsideScreen(kro::vec2f point) const
{
    constexpr std::int32_t kMarginPixels = 160;
    return isInsideMargin(point, kMarginPixels);
}

} // namespace game::strategic
