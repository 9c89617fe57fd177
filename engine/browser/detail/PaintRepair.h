#pragma once

#include "engine/browser/detail/GlibPointer.h"

#include <gtk/gtk.h>

namespace kro::browser::detail {

/// Works around a fault of the browser's software painting: each repainted part of the page is *blended over* its
/// picture of the page instead of replacing that part. On a transparent page nothing would ever vanish, and translucent
/// things would grow opaque. (Painting through OpenGL is free of this, but costs twenty times as much without a
/// graphics card.)
///
/// So the browser's picture is kept empty: every repainted part is moved out of it at once, into a picture of our own,
/// which the widget then shows.
class PaintRepair {
public:
    /// False for the versions of the browser that paint differently.
    [[nodiscard]] static bool isNeeded();

    /// `webView` must outlive this.
    explicit PaintRepair(GtkWidget* webView);
    ~PaintRepair();
    PaintRepair(const PaintRepair&) = delete;
    PaintRepair& operator=(const PaintRepair&) = delete;

    /// The browser has just repainted `region`.
    void collect(const cairo_region_t* region);

private:
    using Surface = GlibPointer<cairo_surface_t, cairo_surface_destroy>;

    void fitPictureToWidget();
    void drawBrowserPicture(cairo_t* painter);
    Surface drawAndFindBrowserPicture(const cairo_region_t* region);
    gboolean onDraw(cairo_t* painter);

    GtkWidget* m_webView;
    Surface m_picture;
    Surface m_browserPicture;
};

} // namespace kro::browser::detail
