/*
 * Moves the tactical camera for scripts and tells them when it starts or stops. Moves take their
 * position from a tile or an entity and their level from `getBestLevelForTile`. `update` compares
 * the camera's motion with what the previous call saw, so it has to be called regularly: a move
 * that starts and ends between two calls runs no callback. The screen tests are independent of
 * this state.
 */
#include "game/tactical/camera/TacticalCameraBridge.h"

#include "engine/tools/Math.h"
#include "engine/ui/UIManager.h"
#include "game/tactical/TacticalScene.h"

#include <glm/geometric.hpp>

namespace game::tactical {

using namespace kro;

namespace {

/// How many levels below the camera's a tile may lie; depth of field blurs what lies deeper than the second.
constexpr std::int32_t kVisibleDepth = 3;
constexpr std::int32_t kSharpDepth = 1;

/// World units.
constexpr float kEntityTolerance = 64;

constexpr std::int32_t kSideMarginPixels = 190;
constexpr std::int32_t kPanelMarginPixels = 250;

/// Whether a way from the view's centre leads towards the top or the bottom of the screen.
bool leadsToPanel(vec2f way)
{
    // Clockwise from straight up, from -180 to 180.
    const float degrees = tools::toDegrees(std::atan2(way.x, way.y));
    // The arguments of atan2 are swapped, so up is 0 and right is 90. The bottom sector crosses
    // the seam at 180 and therefore needs two tests: the way (-1, -3) gives about -162 and counts
    // as bottom, while (1, 0) gives 90 and counts as side.
    constexpr float kTopReach = 30;
    constexpr float kBottomFrom = 160;
    constexpr float kBottomTo = -150;
    return std::abs(degrees) < kTopReach || degrees > kBottomFrom || degrees < kBottomTo;
}

const Tile* getTileOf(const Entity* entity)
{
    return entity ? entity->getTile() : nullptr;
}

} // namespace

std::int32_t TacticalCameraBridge::getBestLevelForTile(const Tile& tile) const
{
    const Entity* occupant = tile.getOccupant();
    const std::int32_t lowest = occupant ? occupant->getLevel() : tile.getLevel();
    const std::int32_t current = getCamera().getLevel();
    // A camera below the tile or its occupant has to rise, and an occupant behind terrain is shown
    // from its own level.
    if (current < lowest || (occupant && occupant->isOccludedByTerrain()))
        return lowest;

    const bool blurs = TacticalScene::instance().getTerrainLayer().hasFlag(scene::layer::HexLayerFlag::DepthOfField);
    // Keeps the camera's level unless it is too high. With the lowest level at 1 and the camera on
    // 5, the result is 2 with depth of field and 4 without; a camera on 2 stays there in both
    // cases.
    return std::min(current, lowest + (blurs ? kSharpDepth : kVisibleDepth));
}

void TacticalCameraBridge::moveToTile(const Tile& tile)
{
    moveToPos(tile.getPos());
    getCamera().setLevel(getBestLevelForTile(tile));
}

void TacticalCameraBridge::moveTo(const Entity* entity)
{
    if (const Tile* tile = getTileOf(entity))
        moveToTile(*tile);
}

void TacticalCameraBridge::jumpTo(const Entity* entity)
{
    if (const Tile* tile = getTileOf(entity)) {
        // Sets the position outright, where `moveToTile` starts a move with `moveToPos`.
        getCamera().setPosition(tile->getPos());
        getCamera().setLevel(getBestLevelForTile(*tile));
    }
}

void TacticalCameraBridge::moveToExactly(const Entity* entity)
{
    const Tile* tile = getTileOf(entity);
    if (!tile)
        return;
    getCamera().setLevel(getBestLevelForTile(*tile));
    // Compares with the destination and not the current position, so repeating the call during a
    // move does not start that move again. The level is set in either case.
    if (const vec2f position = entity->getWorldPosition(); position != getCamera().getDestination())
        moveToPos(position);
}

void TacticalCameraBridge::quake(const Entity& from, const Entity& to, float distance, float outSeconds,
                                 float backSeconds)
{
    // Two entities at the same position give no direction, and normalizing a zero vector would
    // divide by zero.
    if (const vec2f way = to.getWorldPosition() - from.getWorldPosition(); way != vec2f(0, 0))
        getCamera().quake(glm::normalize(way), distance, outSeconds, backSeconds);
}

bool TacticalCameraBridge::isCenteredOn(const Entity* entity) const
{
    return entity && getCamera().isNear(entity->getWorldPosition(), kEntityTolerance);
}

bool TacticalCameraBridge::isInsideScreen(vec2f point) const
{
    const bool isTowardsPanel = leadsToPanel(point - getCamera().getRoundedPosition());
    return isInsideMargin(point, isTowardsPanel ? kPanelMarginPixels : kSideMarginPixels);
}

void TacticalCameraBridge::registerCallbacks(const script::Object& environment, const script::Object& onStart,
                                             const script::Object& onStop)
{
    // Both lists draw on one rising counter, so the first registration gets 0 and 1, the next 2
    // and 3. Appending and erasing keep each list sorted by serial, which the binary search in
    // `update` depends on.
    m_onMoveStart.push_back({environment, onStart, m_nextSerial++});
    m_onMoveStop.push_back({environment, onStop, m_nextSerial++});
}

void TacticalCameraBridge::unregisterCallbacks(const script::Object& onStart, const script::Object& onStop)
{
    // Only the function is compared, not the environment, so every registration of it in this list
    // goes.
    std::erase_if(m_onMoveStart, [&](const CameraCallback& callback) { return callback.function == onStart; });
    std::erase_if(m_onMoveStop, [&](const CameraCallback& callback) { return callback.function == onStop; });
}

void TacticalCameraBridge::update()
{
    const bool isMoving = getCamera().isMoving();
    if (std::exchange(m_wasMoving, isMoving) == isMoving)
        return;

    const std::vector<CameraCallback>& registered = isMoving ? m_onMoveStart : m_onMoveStop;
    // Iterates over a copy because a callback may change the live list, and looks each serial up
    // in the live list before the call. A function that is removed and added again meanwhile has a
    // new serial and waits for the next change.
    for (const CameraCallback& callback : std::vector(registered)) {
        if (std::ranges::binary_search(registered, callback.serial, {}, &CameraCallback::serial))
            script::Function(callback.environment, callback.function)();
    }
}

void TacticalCameraBridge::render()
{
    if (auto* userInterface = ui::UIManager::find())
        drawEntityOverlays(userInterface->getSpriteContext());
}

} // namespace game::tactical
