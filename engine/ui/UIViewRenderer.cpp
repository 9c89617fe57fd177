/*
 * Copies the page's bitmap into a texture when it changes and draws that texture as quads. The
 * usual order is update, then draw; until an upload has succeeded, draw does nothing. m_viewSize
 * ties the steps together: a surface of another size is ignored, so a resize shows nothing until
 * the page has caught up.
 */
#include "engine/ui/UIViewRenderer.h"

#include "engine/browser/BitmapSurface.h"
#include "engine/browser/WebView.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/Context.h"
#include "engine/render/ProceduralTextureResource.h"
#include "engine/render/RenderManager.h"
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

// Defined here because the header only declares the texture's class, and unique_ptr needs the full
// type to delete it.
UIViewRenderer::~UIViewRenderer() = default;

// Clearing m_hasPicture also makes the next update upload a surface that is not marked dirty.
void UIViewRenderer::createTexture(vec2i viewSize)
{
    m_viewSize = viewSize;
    m_texture->setPixels(render::ProceduralTextureResource::Format::Rgba, {}, render::computeTextureSize(viewSize));
    m_coverage.reset(viewSize);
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
    // With the last update at 100 ms, 116 still waits and 117 goes through. The unsigned
    // difference stays right when the clock wraps around.
    if (!IPlatform::instance().getVideoMode().vsync && m_lastUpdateMs && nowMs - *m_lastUpdateMs <= kUpdateIntervalMs)
        return;
    m_lastUpdateMs = nowMs;

    browser::BitmapSurface* surface = findSurface(webView);
    if (!surface || (m_hasPicture && !surface->isDirty()))
        return;
    m_texture->updatePixelsBgra(surface->getBuffer(), m_viewSize);
    m_coverage.scan(surface->getBuffer());
    surface->setDirty(false);
    m_hasPicture = true;
}

// Pixel for pixel, so that every part samples the texels that the whole picture would.
void UIViewRenderer::addPart(render::Context& context, const PageCoverage::Run& part)
{
    // In an 800 by 600 view, a part from (0, 0) to (400, 300) gets x from -1 to 0 and y from 0 to
    // 1, the upper left quarter.
    const vec2f view(m_viewSize);
    // The texture may be larger than the view, so its coordinates use its own size: 800 pixels of
    // a 1024 wide texture end at 0.78125.
    const vec2f texture(m_texture->getSize());
    const vec2f low(part.min);
    const vec2f high(part.max);
    // Positions are those of the viewport, from -1 to 1 and y upwards; the picture's top row is its first.
    context.addQuad({.corners = render::Quad::makeCorners(low.x / view.x * 2 - 1, high.x / view.x * 2 - 1,
                                                          1 - high.y / view.y * 2, 1 - low.y / view.y * 2),
                     .textureRect = {.left = low.x / texture.x,
                                     .right = high.x / texture.x,
                                     .bottom = high.y / texture.y,
                                     .top = low.y / texture.y}},
                    m_texture.get());
}

void UIViewRenderer::draw(render::Context& context)
{
    if (!m_hasPicture)
        return;

    if (render::RenderManager::instance().drawsFullGeometry()) {
        addPart(context, {.min = {0, 0}, .max = m_viewSize});
    } else {
        for (const PageCoverage::Run& run : m_coverage.getRuns())
            addPart(context, run);
    }
    context.flush();
}

} // namespace kro::ui
