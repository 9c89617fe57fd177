/*
 * Shows a sprite for a delay, fades it out, then kills the entity once the animation has finished
 * too. Both render and draw call advance first, which starts the fade from the entity's age and
 * tells whether to go on; only draw also scales the sprite by that age.
 */
#include "game/tactical/effects/FireAndForgetSprite.h"

#include "engine/render/Context.h"
#include "engine/tools/Math.h"

namespace game::tactical {

using namespace kro;

FireAndForgetSprite::FireAndForgetSprite(scene::Brush* brush, float startScale, float endScale, std::uint32_t delayMs,
                                         std::uint32_t fadeMs)
    : TimedSprite(brush)
    , m_startScale(startScale)
    , m_endScale(endScale)
    , m_delayMs(delayMs)
    , m_fadeMs(fadeMs)
{
    setFlag(scene::entity::EntityFlag::Stored, false);
    getSprite().setScale(startScale);
}

void FireAndForgetSprite::render(render::RenderQueue& queue)
{
    if (advance())
        getSprite().render(queue, mirrorFor(queue.getCamera(), getWorldPosition()), getDepth());
    else
        kill();
}

void FireAndForgetSprite::draw(render::Context& context)
{
    if (!advance()) {
        kill();
        return;
    }
    const float lifeSeconds = tools::toSeconds(m_delayMs) + tools::toSeconds(m_fadeMs);
    getSprite().setScale(m_startScale + (m_endScale - m_startScale) * getAgeSeconds() / lifeSeconds);
    getSprite().draw(context, mirrorFor(context.getCamera(), getWorldPosition()));
}

bool FireAndForgetSprite::advance()
{
    scene::Sprite& sprite = getSprite();
    if (m_hasBegunToFade)
        return sprite.isFading() || (sprite.isDrawable() && !sprite.isFinished());

    // A late frame shortens the fade: with a delay of 500 and a fade of 200, age 550 leaves 150
    // ms, begun at three quarters of full alpha. A fade of 0 ends the effect below, before it
    // could become a divisor.
    const std::int64_t lateMs = getAgeMs() - m_delayMs;
    if (lateMs < 0)
        return true;
    if (lateMs >= m_fadeMs)
        return false;

    m_hasBegunToFade = true;
    const std::int64_t leftMs = m_fadeMs - lateMs;
    sprite.setAlpha(static_cast<std::int32_t>(color::kMax * leftMs / m_fadeMs));
    sprite.fadeOut(static_cast<std::uint32_t>(leftMs));
    return true;
}

} // namespace game::tactical
