/*
 * Draws the overlay tiles as flat hexagons, at once instead of through queued nodes: first the
 * blended entries, then the additive ones on top. Both share one context, whose blend mode is put
 * back afterwards. Entries are cleared only after a drawing, so they survive a call that returns
 * early.
 */
#include "engine/scene/layer/HexOverlayTileLayer.h"

#include "engine/render/RenderManager.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace kro::scene::layer {

namespace {

/// Clockwise from the top left, in shares of the tile's box.
constexpr std::array<vec2f, 6> kHexagon{{{0.25F, 1}, {0.75F, 1}, {1, 0.5F}, {0.75F, 0}, {0.25F, 0}, {0, 0.5F}}};
// The right tip, two halves of the middle rectangle, and the left tip.
constexpr std::array<std::uint16_t, 12> kTriangles{1, 2, 3, 0, 1, 3, 0, 3, 4, 0, 4, 5};

} // namespace

void HexOverlayTileLayer::render(render::RenderQueue& queue, const Rect& /*view*/)
{
    const render::ICamera* camera = queue.getCamera();
    if (!getScene() || !camera || (getBlendedTiles().empty() && getAdditiveTiles().empty()))
        return;

    render::Context& context = *render::RenderManager::instance().findContext(material::kSimple);
    // Sends off what was gathered earlier before the camera and blend mode change under it.
    context.flush();
    context.setCamera(camera);
    const render::BlendMode formerMode = std::exchange(context.blendMode, render::BlendMode::Alpha);
    drawHexagons(context, *camera, getBlendedTiles());
    context.blendMode = render::BlendMode::Additive;
    drawHexagons(context, *camera, getAdditiveTiles());
    context.blendMode = formerMode;

    if (clearsAfterDrawing()) {
        getBlendedTiles().clear();
        getAdditiveTiles().clear();
    }
}

void HexOverlayTileLayer::drawHexagons(render::Context& context, const render::ICamera& camera,
                                       const Entries& entries) const
{
    const policy::HexProjection projection(*this, &camera);
    for (const OverlayTileEntry& entry : entries) {
        vec2f corner = projection.getCorner(entry.coords);
        // A tile on level 5 seen by a camera on level 3 is raised by 3 levels; without a tile the
        // hexagon stays at the base.
        if (const ITile* tile = getScene()->getTile(entry.coords))
            corner.y += static_cast<float>(std::min(tile->getLevel(), camera.getLevel())) * getLevelHeight();

        std::array<vec2f, kHexagon.size()> corners;
        std::ranges::transform(kHexagon, corners.begin(),
                               [&](vec2f share) { return corner + share * projection.getTileSize(); });
        context.addShape(corners, kTriangles, entry.tint);
    }
    // The caller switches the blend mode next, so these shapes must go out first.
    context.flush();
}

} // namespace kro::scene::layer
