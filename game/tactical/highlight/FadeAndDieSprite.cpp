#include "game/tactical/highlight/FadeAndDieSprite.h"

namespace game::tactical {

using namespace kro;

namespace {

constexpr std::uint32_t kFadeMs = 100;

} // namespace

FadeAndDieSprite::FadeAndDieSprite(scene::Brush* brush, vec2f position)
{
    // It removes itself when it is rendered, so it must be rendered also while it is out of view.
    setFlag(scene::entity::EntityFlag::StaysAtRoot);
    setPosition(position);
    scene::Sprite& sprite = getSprite();
    sprite.setBrush(brush);
    sprite.setFlags(scene::SpriteFlag::KeepUnmirrored);
    sprite.setAlpha(0);
    sprite.fadeIn(kFadeMs);
}

void FadeAndDieSprite::dismiss()
{
    setActive(false);
    getSprite().fadeOut(kFadeMs);
}

void FadeAndDieSprite::render(render::RenderQueue& queue)
{
    if (!isActive() && !getSprite().isFading())
        kill();
    else
        Plane::render(queue);
}

} // namespace game::tactical
