/*
 * Draws the software cursor's sprite at the mouse position, turning window pixels into the sprite
 * context's centred coordinates.
 */
#include "engine/ui/UICursor.h"

#include "engine/render/RenderManager.h"
#include "engine/scene/Sprite.h"

namespace kro::ui {

UICursor::UICursor() : m_sprite(std::make_unique<scene::Sprite>())
{
    m_sprite->setFlags(scene::SpriteFlag::IgnoreCameraFlip);
}

UICursor::~UICursor() = default;

void UICursor::draw(render::Context& context)
{
    if (m_isHardware || !m_sprite->getBrush())
        return;

    // In an 800 by 600 window the centre is (400, 300), so position (100, 50) becomes (-300, 250).
    const vec2f centre = vec2f(render::RenderManager::instance().getWindowSize()) / 2.0F;
    const vec2f position(m_position);
    m_sprite->draw(context, {position.x - centre.x, centre.y - position.y});
    context.flush();
}

} // namespace kro::ui
