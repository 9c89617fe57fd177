#pragma once

#include "engine/render/ICamera.h"
#include "engine/scene/Rect.h"
#include "engine/tools/IntrusiveSmartPointer.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kro::scene {

/// Says which part of the world a layer shows. World y grows upwards, screen y downwards.
///
/// Its state is always finite: an operation that is given, or would arrive at, NaN or infinity does nothing.
class Camera final : public tools::ReferenceCounter, public render::ICamera {
public:
    static constexpr float kMinimumZoom = 1;

    Camera();
    ~Camera();

    /// Back to the origin at zoom 1, with empty bounds and only level 0.
    void reset();
    /// Takes on the window's size and resets the zoom.
    void resize();
    static void resizeAll();

    /// Advances the smooth zoom, the move and the quake. Further calls in the same frame do nothing.
    void update(float seconds);

    /// The world point at the centre of the view.
    [[nodiscard]] vec2f getPosition() const override { return m_position; }
    /// Halves round away from zero.
    [[nodiscard]] vec2f getRoundedPosition() const;
    [[nodiscard]] vec2f getDestination() const { return m_destination; }
    /// As of the last update, `moveBy` or `moveTo`.
    [[nodiscard]] bool isMoving() const { return m_isMoving; }

    /// The destination becomes the new position.
    void setPosition(vec2f position);
    /// The destination moves along. Returns `isMoving`.
    bool moveBy(vec2f delta);
    /// Eases towards the point at up to `speed` world units a second, or jumps there at speed 0. Returns `isMoving`.
    bool moveTo(float speed, vec2f destination);
    void cancelMovement();
    /// Pushes the view out along a unit vector and back, on the virtual clock. Does nothing during a `moveTo`.
    void quake(vec2f direction, float distance, float outSeconds, float backSeconds);
    /// Also true when the camera is as near to the point as its bounds allow.
    [[nodiscard]] bool isNear(vec2f point, float distance) const;

    /// World units per pixel.
    [[nodiscard]] float getZoom() const override { return m_zoom; }
    [[nodiscard]] float getTargetZoom() const { return m_targetZoom; }
    /// The configured maximum, lowered until the view fits the bounds. It wins over the minimum.
    [[nodiscard]] float getMaximumZoom() const { return m_maximumZoom; }
    void setZoom(float zoom);
    void setTargetZoom(float zoom);
    void setMaximumZoom(float zoom);
    void resetZoom() { setZoom(1); }

    /// The highest height level that is shown.
    [[nodiscard]] std::int32_t getLevel() const override { return m_level; }
    void setLevel(std::int32_t level);
    /// Returns the new level.
    std::int32_t changeLevel(std::int32_t delta);
    void setLevelRange(std::int32_t lowest, std::int32_t highest);

    /// While they are enabled the view stays inside the bounds; where it is larger, it keeps to their minimum side.
    [[nodiscard]] const Rect& getBounds() const { return m_bounds; }
    [[nodiscard]] bool areBoundsEnabled() const { return m_areBoundsEnabled; }
    void setBounds(const Rect& bounds);
    void setBoundsEnabled(bool isEnabled);
    void fitZoomToBounds();
    /// Fits the zoom, the position and the destination, even while the bounds are not enabled.
    void clampToBounds();

    /// A flipped camera shows the ground point p at `getFlipExtent() - p`.
    [[nodiscard]] vec2f getFlipExtent() const override { return m_flipExtent; }
    /// Mirrors the position with every call, whether or not the mode changes.
    void setFlipped(bool isFlipped);
    void setFlipExtent(vec2f extent) { m_flipExtent = extent; }

    /// In pixels.
    [[nodiscard]] vec2i getWindowSize() const { return m_windowSize; }
    /// In whole world units.
    [[nodiscard]] vec2f getViewSize() const { return m_viewSize; }
    [[nodiscard]] Rect getViewRect() const { return Rect::around(m_position, m_viewSize / 2.0F); }
    /// Top left, bottom left, top right, bottom right.
    [[nodiscard]] std::array<vec2f, 4> getViewCorners() const;

    [[nodiscard]] vec2f screenToWorld(vec2i pixel) const;
    [[nodiscard]] vec2i worldToScreen(vec2f point) const;

private:
    static constexpr float kDefaultMaximumZoom = 16;

    enum class Motion { Idle, Moving, Quaking };

    struct Quake {
        vec2f origin{};
        vec2f push{};
        float startSeconds = 0;
        float outSeconds = 0;
        float backSeconds = 0;
    };

    void applyZoom(float zoom);
    void advanceMove(float seconds);
    void advanceQuake();
    void keepInBounds();
    [[nodiscard]] vec2f clampCentre(vec2f centre) const;

    vec2f m_position{};
    vec2f m_destination{};
    Motion m_motion = Motion::Idle;
    float m_speed = 0;
    Quake m_quake;
    bool m_isMoving = false;
    std::optional<std::uint32_t> m_lastUpdatedFrame;

    vec2i m_windowSize{};
    vec2f m_viewSize{};
    float m_zoom = 1;
    float m_targetZoom = 1;
    float m_maximumZoom = kDefaultMaximumZoom;
    float m_configuredMaximumZoom = kDefaultMaximumZoom;

    std::int32_t m_level = 0;
    std::int32_t m_lowestLevel = 0;
    std::int32_t m_highestLevel = 0;

    Rect m_bounds;
    bool m_areBoundsEnabled = false;
    vec2f m_flipExtent{};
};

using CameraPtr = tools::TIntrusiveSmartPointer<Camera>;

} // namespace kro::scene
