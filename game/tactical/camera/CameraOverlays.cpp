/*
 * Keeps one sprite per marked entity and decides where it shows. An update drops entries whose
 * entity is gone, computes a state for each remaining one from the camera and the entity's tile,
 * then turns that state into a fade and a screen position. Drawing only uses the stored positions,
 * so a camera move reaches the markers with the next update.
 */
#include "game/tactical/camera/CameraOverlays.h"

#include "engine/scene/SceneManager.h"
#include "engine/tools/Log.h"
#include "engine/tools/Math.h"
#include "game/map/MapScene.h"
#include "game/settings/Records.h"
#include "game/tactical/entity/Entity.h"

#include <glm/common.hpp>

namespace game::tactical {

using namespace kro;

namespace {

constexpr const char* kLogTag = "Scene";
constexpr std::uint32_t kFadeMs = 200;
/// How far a marker may reach beyond the window.
constexpr std::int32_t kOverhangPixels = 10;

/// Where the way from the camera to a point leaves the view; nothing when the point lies inside it.
std::optional<vec2f> findExit(const scene::Camera& camera, vec2f point)
{
    const scene::Rect view = camera.getViewRect();
    if (view.surrounds(point))
        return std::nullopt;

    // Shortens the way until it meets the nearer border. With a view from -100 to 100 on both
    // axes, the camera at (0, 0) and the point at (400, 200), the shares are 0.25 and 0.5; the
    // smaller one wins and the exit is (100, 50).
    const vec2f start = camera.getRoundedPosition();
    const vec2f way = point - start;
    const vec2f corner{way.x < 0 ? view.minX : view.maxX, way.y < 0 ? view.minY : view.maxY};
    float share = 1;
    for (const int axis : {0, 1}) {
        // An axis without movement cannot leave the view, and dividing by it would be a division
        // by zero.
        if (way[axis] != 0)
            share = std::min(share, (corner[axis] - start[axis]) / way[axis]);
    }
    return start + way * share;
}

} // namespace

void CameraOverlays::addEntityOverlay(Entity& entity, std::string_view brushName)
{
    dropOrphans();
    if (std::ranges::count(m_entries, tools::WeakRef(&entity), &CameraOverlayEntry::entity) != 0) {
        tools::logError(kLogTag, "Failed to add entity overlay. Error: Overlay for entity (id: ", entity.getId(),
                        ") already added.");
        return;
    }
    scene::Brush* brush = scene::SceneManager::instance().findBrush(tools::hashString(brushName));
    if (!brush) {
        tools::logError(kLogTag, "Failed to load entity overlay brush. Error: Brush \"", brushName, "\" not found.");
        return;
    }

    auto sprite = std::make_unique<scene::Sprite>();
    // Hidden and fully transparent, so that the first update that shows the marker can fade it in
    // from nothing.
    sprite->setBrush(brush);
    sprite->setVisible(false);
    sprite->setAlpha(0);
    m_entries.push_back({&entity, std::move(sprite)});
}

void CameraOverlays::removeEntityOverlay(const Entity* entity)
{
    // Null matches only entries whose entity is already gone, which `dropOrphans` would remove as
    // well.
    std::erase_if(m_entries, [&](const CameraOverlayEntry& entry) { return entry.entity.get() == entity; });
}

void CameraOverlays::dropOrphans()
{
    std::erase_if(m_entries, [](const CameraOverlayEntry& entry) { return !entry.entity; });
}

void CameraOverlays::updateEntityOverlays()
{
    // Must come first, since the loop dereferences every entity without a check.
    dropOrphans();
    for (CameraOverlayEntry& entry : m_entries)
        placeEntityOverlay(entry, computeEntityOverlay(*entry.entity.get()));
}

const std::vector<CameraOverlayEntry>& CameraOverlays::queryEntityOverlays()
{
    updateEntityOverlays();
    return m_entries;
}

CameraOverlayState CameraOverlays::computeEntityOverlay(const Entity& entity) const
{
    // Only the id is filled in; the defaults make the state invisible, so the marker does not give
    // away a hidden entity.
    if (entity.isHiddenToPlayer())
        return {.entityId = entity.getId()};

    const Tile& tile = *entity.getTile();
    if (const auto exit = findExit(m_camera, tile.getPos()); exit && settings::gameplay.showOrientationOverlays)
        return {.entityId = entity.getId(), .isVisible = true, .pixel = m_camera.worldToScreen(*exit)};

    // Positive when the tile lies above the camera's level and is cut off. A tile on level 3 with
    // the camera on 1 gives 2: visible, and drawn two level heights lower, scaled by the zoom. One
    // level below the camera gives -1 and no marker; from two below it depends on the occlusion by
    // terrain.
    const double levelsAbove = static_cast<double>(tile.getLevel()) - m_camera.getLevel();
    const bool isVisible = levelsAbove > 0 || (levelsAbove < -1 && entity.isOccludedByTerrain());
    return {.entityId = entity.getId(),
            .isVisible = isVisible,
            .isOffscreen = false,
            .yOffset = tools::toInt32(std::max(levelsAbove, 0.0) * MapScene::kLevelHeight / m_camera.getZoom()),
            .pixel = isVisible ? m_camera.worldToScreen(tile.getPos()) : vec2i(0, 0)};
}

void CameraOverlays::placeEntityOverlay(CameraOverlayEntry& entry, const CameraOverlayState& state) const
{
    scene::Sprite& sprite = *entry.sprite;
    // Stores the new state and yields the old visibility, so a fade starts only when visibility
    // changes and is not restarted by each update.
    const bool wasVisible = std::exchange(entry.state, state).isVisible;
    // The screen position is left as it was, so the marker fades out where it last stood.
    if (!state.isVisible) {
        if (wasVisible)
            sprite.fadeOut(kFadeMs);
        return;
    }
    if (!wasVisible) {
        sprite.setVisible(true);
        sprite.fadeIn(kFadeMs);
    }

    const vec2i window = m_camera.getWindowSize();
    // Half the image less the overhang is the least distance of the marker's centre from the
    // border. An image 60 pixels wide gives 20, so at the left border it covers -10 to 50.
    const vec2i inset = sprite.getBrush()->getImageSize() / 2 - kOverhangPixels;
    entry.state.pixel = glm::min(glm::max(state.pixel, inset), window - inset);

    // Moves the origin to the window's centre and turns y upwards. In an 800 by 600 window, pixel
    // (500, 100) with a `yOffset` of 40 becomes (100, 160).
    const vec2f fromCentre = vec2f(entry.state.pixel) - vec2f(window) / 2.0F;
    entry.screenPosition = {fromCentre.x, -fromCentre.y - static_cast<float>(state.yOffset)};
}

void CameraOverlays::drawEntityOverlays(render::Context& context)
{
    dropOrphans();
    if (!settings::gameplay.showOrientationOverlays)
        return;
    for (const CameraOverlayEntry& entry : m_entries)
        entry.sprite->draw(context, entry.screenPosition);
    context.flush();
}

} // namespace game::tactical
