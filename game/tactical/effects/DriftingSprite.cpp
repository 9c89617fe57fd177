/*
 * Runs effects that fade in, hold, fade out and then remove themselves. The base class times this
 * while rendering, and its subclasses supply only the drift for a given age.
 */
#include "game/tactical/effects/DriftingSprite.h"

#include "engine/tools/Math.h"

namespace game::tactical {

using namespace kro;

DriftingSprite::DriftingSprite(scene::Brush* brush, const Timing& timing) : TimedSprite(brush), m_timing(timing)
{
    if (timing.fadeInMs != 0)
        fadeIn(timing.fadeInMs);
}

void DriftingSprite::render(render::RenderQueue& queue)
{
    // Zero marks the end of the hold. With 200, 1000 and 300 ms the fade-out starts at age 1200
    // and the sprite is killed at 1500.
    const std::int64_t sinceHoldMs = getAgeMs() - m_timing.fadeInMs - m_timing.holdMs;
    if (sinceHoldMs >= m_timing.fadeOutMs) {
        kill();
        return;
    }
    // A first frame 50 ms late shortens that fade to 250 ms, so it still ends on time.
    if (sinceHoldMs >= 0 && !std::exchange(m_isFadingOut, true))
        fadeOut(m_timing.fadeOutMs - static_cast<std::uint32_t>(sinceHoldMs));

    getSprite().render(queue, mirrorFor(queue.getCamera(), getWorldPosition()) + getDrift(getAgeSeconds()), getDepth());
}

IconSprite::IconSprite(scene::Brush* brush, const Timing& timing, vec2f velocity)
    : DriftingSprite(brush, timing)
    , m_velocity(velocity)
{
    constexpr std::int32_t kDepth = -1000;
    setDepth(kDepth);
}

AttackSprite::AttackSprite(scene::Brush* brush, const Timing& timing, vec2f firstVelocity, std::uint32_t switchMs,
                           vec2f secondVelocity)
    : DriftingSprite(brush, timing)
    , m_firstVelocity(firstVelocity)
    , m_switchSeconds(tools::toSeconds(switchMs))
    , m_secondVelocity(secondVelocity)
{
}

vec2f AttackSprite::getDrift(float ageSeconds) const
{
    // Switching after 0.5 s from (0, 100) to (0, -40) gives (0, 10) at 1.5 s: 50 up, then 40 back.
    const float firstSeconds = std::min(ageSeconds, m_switchSeconds);
    return m_firstVelocity * firstSeconds + m_secondVelocity * (ageSeconds - firstSeconds);
}

} // namespace game::tactical
