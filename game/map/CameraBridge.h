#pragma once

#include "engine/scene/Camera.h"

namespace game {

class MapTile;

/// How scripts steer a map's camera. Each map derives a class of its own, which adds `moveToTile` and
/// `isInsideScreen`.
class CameraBridge : public kro::tools::Trackable {
public:
    CameraBridge(const CameraBridge&) = delete;
    CameraBridge& operator=(const CameraBridge&) = delete;

    [[nodiscard]] kro::scene::Camera& getCamera() const { return m_camera; }

    /// Moves at once, and ends a smooth move where that leaves the camera.
    void move(float dx, float dy);
    /// Starts a smooth move.
    void moveToPos(kro::vec2f point);

    /// Stays true after the arrival; never true for a tile that the bounds keep the camera from.
    [[nodiscard]] bool isMovingToTile(const MapTile& tile) const;
    [[nodiscard]] bool isCenteredOnTile(const MapTile& tile) const;
    [[nodiscard]] bool isCenteredOnPos(kro::vec2f point) const;

protected:
    /// The camera outlives the bridge.
    explicit CameraBridge(kro::scene::Camera& camera) : m_camera(camera) {}
    ~CameraBridge() = default;

    /// Whether the point shows at least that far from every edge of the window.
    [[nodiscard]] bool isInsideMargin(kro::vec2f point, std::int32_t marginPixels) const;

private:
    kro::scene::Camera& m_camera;
};

} // namespace game
