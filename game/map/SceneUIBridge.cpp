/*
 * Draws an entity's sprites off screen and puts the resulting picture into the caller's buffer.
 * One render target and one context, made in the constructor, serve every call, and the target is
 * fitted to the sprites before it is pushed.
 */
#include "game/map/SceneUIBridge.h"

#include "engine/render/RenderManager.h"
#include "engine/render/RenderTarget.h"
#include "engine/tools/ScopeExit.h"
#include "game/map/SpriteStack.h"

namespace game {

using namespace kro;

namespace {

constexpr float kDepthScale = 1000;

} // namespace

SceneUIBridge::SceneUIBridge()
    : m_target(tools::makeIntrusive<render::RenderTarget>())
    , m_context(render::Context::createBlended("SpriteToUI", "shaders/sprite.vs", "shaders/sprite.fs", kDepthScale))
{
    m_target->clearOnBind = true;
    m_target->isPremultiplied = true;
}

SceneUIBridge::~SceneUIBridge() = default;

std::size_t SceneUIBridge::renderEntity(SpriteStack& entity, tools::ByteBuffer& buffer)
{
    const vec2i size = entity.getMaxSpriteSize();
    if (size.x <= 0 || size.y <= 0)
        return 0;

    m_target->fit(size);
    m_target->push();
    // The return expression runs before this does, so the pixels are read while the target is
    // still pushed.
    const tools::ScopeExit pop([this] { render::RenderManager::instance().popRenderTarget(*m_target); });
    entity.renderToContext(*m_context);
    m_context->flush();
    return m_target->readPixelsInto(buffer);
}

} // namespace game
