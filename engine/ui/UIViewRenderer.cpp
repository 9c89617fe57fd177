#include "engine/ui/UIViewRenderer.h"

#include "engine/browser/BitmapSurface.h"
#include "engine/browser/WebView.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/Context.h"
#include "engine/render/ProceduralTextureResource.h"
#include "engine/time/TimeManager.h"

namespace kro::ui {
namespace {

constexpr std::uint32_t kUpdateIntervalMs = 16;

} // namespace

UIViewRenderer::UIViewRenderer(vec2i viewSize) : m_texture(std::make_unique<render::ProceduralTextureResource>())
{
    m_texture->recreateOnRestore = false;
    m_texture->setTextureFlags({});
    createTexture(viewSize);
}

UIViewRenderer::~UIViewRenderer() = default;

void UIViewRenderer::createTexture(vec2i viewSize)
{
    m_viewSize = viewSize;
    m_texture->setPixels(render::ProceduralTextureResource::Format::Rgba, {}, render::computeTextureSize(viewSize));
    m_hasPicture = false;
}

browser::BitmapSurface* UIViewRenderer::findSurface(browser::WebView& webView) const
{
    browser::BitmapSurface* surface = webView.getSurface();
    return surface && vec2i(surface->getWidth(), surface->getHeight()) == m_viewSize ? surface : nullptr;
}

void UIViewRenderer::update(browser::WebView& webView)
{
    const std::uint32_t nowMs = time::TimeManager::instance().getRealMilliseconds();
    if (!IPlatform::instance().getVideoMode().vsync && m_lastUpdateMs && nowMs - *m_lastUpdateMs <= kUpdateIntervalMs)
        return;
    m_lastUpdateMs = nowMs;

    browser::BitmapSurface* surface = findSurface(webView);
    if (!surface || (m_hasPicture && !surface->isDirty()))
        return;
    m_texture->updatePixelsBgra(surface->getBuffer(), m_viewSize);
    surface->setDirty(false);
    m_hasPicture = true;
}

void UIViewRenderer::draw(render::Context& context)
{
    if (!m_hasPicture)
        return;

    const vec2f used = vec2f(m_viewSize) / vec2f(m_texture->getSize());
    context.addQuad({.corners = render::Quad::makeCorners(-1, 1, -1, 1),
                     .textureRect = {.left = 0, .right = used.x, .bottom = used.y, .top = 0}},
                    m_texture.get());
    context.flush();
}

} // namespace kro::ui
