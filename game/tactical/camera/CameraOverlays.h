#pragma once

#include "engine/scene/Sprite.h"

#include <memory>
#include <vector>

namespace kro::scene {
class Camera;
}

namespace game::tactical {

class Entity;

/// Where the marker of one entity is.
struct CameraOverlayState {
    std::uint32_t entityId = 0;
    bool isVisible = false;
    bool isOffscreen = true;
    /// How many pixels below `pixel` it is drawn, where the camera's level cuts the entity's tile off.
    std::int32_t yOffset = 0;
    /// From the window's top left; zero while it is not visible.
    kro::vec2i pixel{};
};

struct CameraOverlayEntry {
    kro::tools::WeakRef<Entity> entity;
    std::unique_ptr<kro::scene::Sprite> sprite;
    /// In pixels from the window's centre, y upwards.
    kro::vec2f screenPosition{};
    CameraOverlayState state;
};

/// Markers over the picture for entities that the player knows of but the camera does not show: at the window's edge
/// for those beyond it, and in place for those that higher ground hides. A marker goes with its entity.
class CameraOverlays {
public:
    /// A second marker for an entity and an unknown brush are logged and change nothing.
    void addEntityOverlay(Entity& entity, std::string_view brushName);
    /// Does nothing for null and for an entity without one.
    void removeEntityOverlay(const Entity* entity);
    void removeEntityOverlays() { m_entries.clear(); }

    void updateEntityOverlays();
    /// Updates them first. In the order of adding.
    [[nodiscard]] const std::vector<CameraOverlayEntry>& queryEntityOverlays();
    /// At once, where the last update put them.
    void drawEntityOverlays(kro::render::Context& context);

protected:
    explicit CameraOverlays(const kro::scene::Camera& camera) : m_camera(camera) {}
    ~CameraOverlays() = default;

private:
    void dropOrphans();
    [[nodiscard]] CameraOverlayState computeEntityOverlay(const Entity& entity) const;
    void placeEntityOverlay(CameraOverlayEntry& entry, const CameraOverlayState& state) const;

    const kro::scene::Camera& m_camera;
    std::vector<CameraOverlayEntry> m_entries;
};

} // namespace game::tactical
