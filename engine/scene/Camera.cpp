/*
 * Moves a view over the world: it keeps a centre, a zoom and a level, and converts between window
 * pixels and world points. `update` advances them at most once per frame, first the zoom, then a
 * move or a quake, and last the limits. The zoom determines the view size, the view size
 * determines how far the centre may go, and the bounds in turn cap the zoom; hence the zoom is
 * settled before a position is clamped. Setters ignore values that are not finite, as one of them
 * would spoil all later arithmetic. All cameras are listed by address, so that a change of the
 * window can reach each of them.
 */
#include "engine/scene/Camera.h"

#include "engine/platform/IPlatform.h"
#include "engine/time/TimeManager.h"
#include "engine/tools/Math.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kro::scene {

namespace {

/// The share of the remaining difference that the smooth zoom makes up in a second.
constexpr float kZoomRate = 8;
/// Keeps a move from slowing to a crawl as it arrives.
constexpr float kLeastSpeedShare = 0.15F;
// In world units. Within it a move snaps to its destination, which also keeps the division by the
// distance away from zero.
constexpr double kArrivalDistance = 1;
/// Even empty or inverted bounds leave a zoom that can be divided by.
constexpr float kLeastFittedZoom = 1.0F / 64;

std::vector<Camera*>& getCameras()
{
    // Never destroyed: another static's destructor may still release a camera.
    static auto& cameras = *new std::vector<Camera*>;
    return cameras;
}

vec2i queryWindowSize()
{
    // Without a platform the size is zero, and `fitZoomToBounds` then leaves the bounds out of
    // account rather than divide by it.
    const IPlatform* platform = IPlatform::find();
    return platform ? vec2i(platform->getVideoMode().width, platform->getVideoMode().height) : vec2i(0, 0);
}

bool isFinite(vec2f point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

} // namespace

Camera::Camera()
{
    getCameras().push_back(this);
    reset();
}

Camera::~Camera()
{
    std::erase(getCameras(), this);
}

void Camera::reset()
{
    m_windowSize = queryWindowSize();
    m_position = m_destination = {0, 0};
    m_motion = Motion::Idle;
    m_isMoving = false;
    m_bounds = {};
    m_level = m_lowestLevel = m_highestLevel = 0;
    resetZoom();
}

void Camera::resize()
{
    m_windowSize = queryWindowSize();
    fitZoomToBounds();
    resetZoom();
}

void Camera::resizeAll()
{
    for (Camera* camera : getCameras())
        camera->resize();
}

void Camera::update(float seconds)
{
    const std::uint32_t frame = time::TimeManager::instance().getFrameCount();
    // Several callers may update the same camera in one frame; only the first call counts. A call
    // with a bad time does not use up the frame.
    if (m_lastUpdatedFrame == frame || !std::isfinite(seconds))
        return;
    m_lastUpdatedFrame = frame;

    // The share is capped at 1, so a long frame lands on the target instead of passing it. From
    // zoom 1 towards 2, a sixteenth of a second gives a share of 0.5 and a zoom of 1.5.
    if (m_targetZoom != m_zoom)
        applyZoom(std::lerp(m_zoom, m_targetZoom, std::clamp(seconds * kZoomRate, 0.0F, 1.0F)));

    // Taken before the motion advances, so the update in which a move arrives still reports
    // movement and the next one reports rest.
    m_isMoving = m_motion != Motion::Idle;
    if (m_motion == Motion::Moving)
        advanceMove(seconds);
    else if (m_motion == Motion::Quaking)
        advanceQuake();
    // Needed even when idle, since a changed zoom changes the view size and with it the range of
    // the centre.
    keepInBounds();
}

void Camera::advanceMove(float seconds)
{
    // In double precision, where the distance between any two positions is finite.
    const glm::dvec2 way = glm::dvec2(m_destination) - glm::dvec2(m_position);
    const double distance = glm::length(way);
    if (distance < kArrivalDistance) {
        m_position = m_destination;
        m_motion = Motion::Idle;
        return;
    }
    // Full speed until the distance falls below 0.85 of the speed, then slower. At speed 100 with
    // 50 left the factor is 0.5 + 0.15, so 0.1 seconds cover 6.5 units. `moveTo` starts a move
    // only with a speed above 0, so the division holds.
    const double step = double{seconds} * m_speed * std::min(1.0, distance / m_speed + kLeastSpeedShare);
    // The share of the way is limited to 1, so that a long frame cannot overshoot.
    m_position = glm::dvec2(m_position) + way * std::clamp(step / distance, 0.0, 1.0);
}

void Camera::advanceQuake()
{
    const float elapsed = std::max(0.0F, time::TimeManager::instance().getVirtualSeconds() - m_quake.startSeconds);
    float share = 0;
    // Out and back in a straight line: with 1 second out and 2 back, the share is 0.5 after 0.5
    // seconds, 1 after 1, 0.5 again after 2 and 0 from 3 on. A duration of 0 fails its comparison,
    // so it is never divided by.
    if (elapsed < m_quake.outSeconds)
        share = elapsed / m_quake.outSeconds;
    else if (elapsed - m_quake.outSeconds < m_quake.backSeconds)
        share = 1 - (elapsed - m_quake.outSeconds) / m_quake.backSeconds;
    else
        m_motion = Motion::Idle;
    // The position is computed from the origin and not added up, so the last step, with a share of
    // 0, puts the camera back exactly where it started.
    m_position = m_quake.origin + m_quake.push * share;
}

vec2f Camera::getRoundedPosition() const
{
    return glm::round(m_position);
}

void Camera::setPosition(vec2f position)
{
    if (!isFinite(position))
        return;
    // The destination goes along, so a move under way finds no distance left at its next update
    // and ends.
    m_position = m_destination = position;
    keepInBounds();
}

bool Camera::moveBy(vec2f delta)
{
    if (isFinite(m_position + delta) && isFinite(m_destination + delta)) {
        m_position += delta;
        // Shifting both ends leaves the rest of a running move as long as it was.
        m_destination += delta;
        m_isMoving = delta != vec2f(0, 0);
        keepInBounds();
    }
    return m_isMoving;
}

bool Camera::moveTo(float speed, vec2f destination)
{
    if (!std::isfinite(speed) || !isFinite(destination))
        return m_isMoving;

    // Without a positive speed the camera jumps. The comparison comes first, because afterwards
    // the position has already changed.
    if (speed <= 0) {
        m_isMoving = destination != m_position;
        setPosition(destination);
        return m_isMoving;
    }
    m_speed = speed;
    m_destination = destination;
    m_motion = Motion::Moving;
    // Clamped before the comparison: a destination outside the bounds that comes down to the
    // present position is no movement.
    keepInBounds();
    m_isMoving = m_destination != m_position;
    return m_isMoving;
}

void Camera::cancelMovement()
{
    // Only a move is stopped; a quake runs on to its end.
    m_destination = m_position;
    if (m_motion == Motion::Moving)
        m_motion = Motion::Idle;
}

void Camera::quake(vec2f direction, float distance, float outSeconds, float backSeconds)
{
    const vec2f push = direction * distance;
    // A move has precedence, so a quake asked for meanwhile is dropped, not postponed. The two
    // durations are passed as a point merely to test both at once.
    if (m_motion == Motion::Moving || !isFinite(m_position + push) || !isFinite({outSeconds, backSeconds}))
        return;
    m_motion = Motion::Quaking;
    m_quake = {m_position, push, time::TimeManager::instance().getVirtualSeconds(), std::max(0.0F, outSeconds),
               backSeconds};
}

bool Camera::isNear(vec2f point, float distance) const
{
    const auto isWithinReach = [&](vec2f target) {
        return std::abs(m_position.x - target.x) <= distance && std::abs(m_position.y - target.y) <= distance;
    };
    // The distance is measured on each axis, so the reach is a square. With bounds enabled, a
    // point near their edge may be out of the centre's range; being near the closest centre
    // allowed counts as well.
    return isWithinReach(point) || (m_areBoundsEnabled && isWithinReach(clampCentre(point)));
}

void Camera::setZoom(float zoom)
{
    if (!std::isfinite(zoom))
        return;
    m_targetZoom = zoom;
    applyZoom(zoom);
}

void Camera::setTargetZoom(float zoom)
{
    if (std::isfinite(zoom))
        m_targetZoom = zoom;
}

void Camera::setMaximumZoom(float zoom)
{
    if (!std::isfinite(zoom))
        return;
    m_configuredMaximumZoom = zoom;
    fitZoomToBounds();
    applyZoom(m_zoom);
}

void Camera::applyZoom(float zoom)
{
    // The maximum is applied last and so wins when the bounds force it below the minimum.
    m_zoom = std::min(std::max(zoom, kMinimumZoom), m_maximumZoom);
    // Zoom is world units per pixel: a window 800 wide at zoom 2 shows 1600 units, so a larger
    // zoom shows more of the world.
    m_viewSize = glm::round(vec2f(m_windowSize) * m_zoom);
}

void Camera::setLevel(std::int32_t level)
{
    m_level = std::min(m_highestLevel, std::max(m_lowestLevel, level));
}

std::int32_t Camera::changeLevel(std::int32_t delta)
{
    // Added in double precision, where the sum of two 32-bit integers cannot overflow.
    setLevel(tools::toInt32(static_cast<double>(m_level) + delta));
    return m_level;
}

void Camera::setLevelRange(std::int32_t lowest, std::int32_t highest)
{
    m_lowestLevel = lowest;
    m_highestLevel = highest;
    setLevel(m_level);
}

void Camera::setBounds(const Rect& bounds)
{
    if (!isFinite(bounds.getSize()))
        return;
    m_bounds = bounds;
    if (m_areBoundsEnabled)
        clampToBounds();
}

void Camera::setBoundsEnabled(bool isEnabled)
{
    m_areBoundsEnabled = isEnabled;
    if (isEnabled)
        clampToBounds();
    else
        fitZoomToBounds();
}

void Camera::fitZoomToBounds()
{
    m_maximumZoom = m_configuredMaximumZoom;
    if (m_areBoundsEnabled && m_windowSize.x > 0 && m_windowSize.y > 0) {
        // The zoom at which the view just fills the bounds, taken from the tighter axis. Bounds of
        // 1600 by 900 in a window of 800 by 600 give 2 and 1.5, so 1.5 is the limit.
        const vec2f fitting = m_bounds.getSize() / vec2f(m_windowSize);
        m_maximumZoom = std::min({m_maximumZoom, fitting.x, fitting.y});
    }
    m_maximumZoom = std::max(m_maximumZoom, kLeastFittedZoom);
}

void Camera::clampToBounds()
{
    // The order matters: the limit caps the zoom, the zoom sets the view size, and `clampCentre`
    // relies on that size.
    fitZoomToBounds();
    applyZoom(m_zoom);
    m_position = clampCentre(m_position);
    m_destination = clampCentre(m_destination);
}

void Camera::keepInBounds()
{
    if (!m_areBoundsEnabled)
        return;
    m_position = clampCentre(m_position);
    m_destination = clampCentre(m_destination);
}

vec2f Camera::clampCentre(vec2f centre) const
{
    const vec2f halfView = m_viewSize / 2.0F;
    const vec2f lowest = vec2f(m_bounds.minX, m_bounds.minY) + halfView;
    const vec2f highest = vec2f(m_bounds.maxX, m_bounds.maxY) - halfView;
    // Bounds from 0 to 100 and a view of 40 keep the centre between 20 and 80. When the view is
    // larger than the bounds the two limits cross, and the lower one wins because it is applied
    // last.
    return glm::max(glm::min(centre, highest), lowest);
}

void Camera::setFlipped(bool isFlipped)
{
    if (!isFinite(m_flipExtent - m_position))
        return;
    m_isFlipped = isFlipped;
    m_position = m_flipExtent - m_position;
}

std::array<vec2f, 4> Camera::getViewCorners() const
{
    const Rect view = getViewRect();
    // World y grows upwards, so the corners run top left, bottom left, top right, bottom right.
    return {{{view.minX, view.maxY}, {view.minX, view.minY}, {view.maxX, view.maxY}, {view.maxX, view.minY}}};
}

vec2f Camera::screenToWorld(vec2i pixel) const
{
    // The halves are whole pixels and the vertical one is taken from the bottom, to agree with
    // `worldToScreen`. With a height of 601 the centre is row 301 here, and there 601 - 300 gives
    // 301 too.
    const vec2f centrePixel(m_windowSize.x / 2, m_windowSize.y - m_windowSize.y / 2);
    return (vec2f(pixel) - centrePixel) * vec2f(m_zoom, -m_zoom) + m_position;
}

vec2i Camera::worldToScreen(vec2f point) const
{
    const vec2f fromBottomLeft = (point - m_position) / m_zoom + vec2f(m_windowSize / 2);
    return {tools::toInt32(fromBottomLeft.x), tools::toInt32(static_cast<float>(m_windowSize.y) - fromBottomLeft.y)};
}

} // namespace kro::scene
