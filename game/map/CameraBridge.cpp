/*
 * Passes camera requests on to the map's camera, and answers where it is or is heading by
 * comparing its state with a tile's position.
 */
#include "game/map/CameraBridge.h"

#include "game/map/MapTile.h"

namespace game {

using namespace kro;

namespace {

/// World units per second.
constexpr float kMoveSpeed = 4096;
/// World units.
constexpr float kCentredTolerance = 3;

} // namespace

void CameraBridge::move(float dx, float dy)
{
    m_camera.moveBy({dx, dy});
    m_camera.setPosition(m_camera.getPosition());
}

void CameraBridge::moveToPos(vec2f point)
{
    m_camera.moveTo(kMoveSpeed, point);
}

bool CameraBridge::isMovingToTile(const MapTile& tile) const
{
    return m_camera.getDestination() == tile.getPos();
}

bool CameraBridge::isCenteredOnTile(const MapTile& tile) const
{
    return isCenteredOnPos(tile.getPos());
}

bool CameraBridge::isCenteredOnPos(vec2f point) const
{
    return m_camera.isNear(point, kCentredTolerance);
}

bool CameraBridge::isInsideMargin(vec2f point, std::int32_t marginPixels) const
{
    const vec2i pixel = m_camera.worldToScreen(point);
    const vec2i limit = m_camera.getWindowSize() - marginPixels;
    // Both ends count as inside: in a window 800 pixels wide, a margin of 50 accepts x from 50 to
    // 750. A margin above half the window's size accepts nothing.
    return pixel.x >= marginPixels && pixel.x <= limit.x && pixel.y >= marginPixels && pixel.y <= limit.y;
}

} // namespace game
