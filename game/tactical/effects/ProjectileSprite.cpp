#include "game/tactical/effects/ProjectileSprite.h"

#include "engine/tools/Math.h"

#include <glm/geometric.hpp>

namespace game::tactical {

using namespace kro;

namespace {

constexpr std::uint32_t kFadeMs = 140;
constexpr float kFadeOutDistance = 200;

constexpr float kSecondsPerUnit = 0.0007F;
constexpr float kMaxFlightSeconds = 0.75F;
/// Gives a flight from a tile to itself a duration.
constexpr vec2f kTargetLift{0, 5};

constexpr float kArcPerUnit = 0.19F;
constexpr float kMaxArc = 260;

/// Only the way across the screen makes an arc, whose top lies half of it above the straight line.
vec2f getFlightPoint(vec2f from, vec2f to, float t)
{
    const float arc = std::min(std::abs(to.x - from.x) * kArcPerUnit, kMaxArc);
    return from + (to - from) * t + vec2f(0, 2 * arc * t * (1 - t));
}

/// Clockwise from straight up, from 0 to 360 degrees.
float getBearing(vec2f way)
{
    constexpr float kFullTurn = 360;
    const float degrees = tools::toDegrees(std::atan2(way.x, way.y));
    return degrees < 0 ? degrees + kFullTurn : degrees;
}

} // namespace

ProjectileSprite::ProjectileSprite(scene::Brush* brush, Tile& from, Tile& to, float scale)
    : TimedSprite(brush)
    , m_from(&from)
    , m_to(&to)
    , m_flightSeconds(
          std::min(glm::distance(from.getPos(), to.getPos() + kTargetLift) * kSecondsPerUnit, kMaxFlightSeconds))
{
    setFlag(scene::entity::EntityFlag::Stored, false);
    setPosition(from.getPos());
    getSprite().setScale(scale);
    fadeIn(kFadeMs);
}

void ProjectileSprite::render(render::RenderQueue& queue)
{
    const Tile* from = m_from.get();
    const Tile* to = m_to.get();
    const float t = getAgeSeconds() / m_flightSeconds;
    if (!from || !to || t >= 1) {
        kill();
        return;
    }

    // Asked anew each frame, so that the flight follows a flip of the camera.
    const vec2f target = to->getPos();
    setPosition(getFlightPoint(from->getPos(), target, t));
    const vec2f way = target - getPosition();
    getSprite().setRotation(-getBearing(way));
    if (glm::length(way) <= kFadeOutDistance && !std::exchange(m_isFadingOut, true))
        fadeOut(kFadeMs);
    Plane::render(queue);
}

} // namespace game::tactical
