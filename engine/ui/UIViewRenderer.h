#pragma once

#include "engine/tools/Vector.h"
#include "engine/ui/PageCoverage.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace kro::browser {
class BitmapSurface;
class WebView;
} // namespace kro::browser

namespace kro::render {
class Context;
class ProceduralTextureResource;
} // namespace kro::render

namespace kro::ui {

/// Keeps the page's picture in a texture and draws it over the whole window, leaving out what is clear.
class UIViewRenderer {
public:
    explicit UIViewRenderer(vec2i viewSize);
    ~UIViewRenderer();

    /// Nothing is drawn from now until the page has been painted at that size.
    void createTexture(vec2i viewSize);
    /// The page's picture; null while there is none of the view's size.
    [[nodiscard]] browser::BitmapSurface* findSurface(browser::WebView& webView) const;

    /// Uploads the picture if it has changed. Without vertical sync, at most about sixty times a second.
    void update(browser::WebView& webView);
    /// The context must blend premultiplied colours and take its positions as they are.
    void draw(render::Context& context);

private:
    void addPart(render::Context& context, const PageCoverage::Run& part);

    std::unique_ptr<render::ProceduralTextureResource> m_texture;
    vec2i m_viewSize{0, 0};
    std::optional<std::uint32_t> m_lastUpdateMs;
    bool m_hasPicture = false;
    PageCoverage m_coverage;
};

} // namespace kro::ui
