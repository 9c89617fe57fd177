/*
 * Notes the virtual time at construction and derives ages from it, in milliseconds and in seconds.
 * The fades set their starting alpha first, so fadeOut makes a half faded-in sprite opaque at
 * once.
 */
#include "game/tactical/effects/TimedSprite.h"

#include "engine/time/TimeManager.h"

namespace game::tactical {

using namespace kro;

TimedSprite::TimedSprite(scene::Brush* brush)
    : m_createdMs(time::TimeManager::instance().getVirtualMilliseconds())
    , m_createdSeconds(time::TimeManager::instance().getVirtualSeconds())
{
    setFlag(scene::entity::EntityFlag::StaysAtRoot);
    getSprite().setBrush(brush);
}

std::int64_t TimedSprite::getAgeMs() const
{
    // The signed cast keeps short spans right when the clock wraps or runs backwards: created at
    // 1000 and read at 900, the age is -100.
    return static_cast<std::int32_t>(time::TimeManager::instance().getVirtualMilliseconds() - m_createdMs);
}

float TimedSprite::getAgeSeconds() const
{
    return time::TimeManager::instance().getVirtualSeconds() - m_createdSeconds;
}

void TimedSprite::fadeIn(std::uint32_t milliseconds)
{
    getSprite().setAlpha(0);
    getSprite().fadeIn(milliseconds);
}

void TimedSprite::fadeOut(std::uint32_t milliseconds)
{
    getSprite().setAlpha(color::kMax);
    getSprite().fadeOut(milliseconds);
}

vec2f mirrorFor(const render::ICamera* camera, vec2f point)
{
    return camera ? camera->mirrorIfFlipped(point) : point;
}

} // namespace game::tactical
