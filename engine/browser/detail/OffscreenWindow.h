#pragma once

#include "engine/browser/BitmapSurface.h"
#include "engine/browser/detail/GlibPointer.h"
#include "engine/browser/detail/PaintRepair.h"

#include <gtk/gtk.h>

#include <optional>

namespace kro::browser::detail {

/// A window that is never on the screen, and a copy of what its one widget paints.
class OffscreenWindow {
public:
    /// Takes over `content`, a new web view.
    OffscreenWindow(GtkWidget* content, int width, int height);

    void resize(int width, int height);
    /// Brings the copy up to date; null before the first paint.
    [[nodiscard]] BitmapSurface* getSurface();

private:
    using Region = GlibPointer<cairo_region_t, cairo_region_destroy>;

    gboolean onDamage(GdkEventExpose* event);
    void copyDamage();

    GlibPointer<GtkWidget, gtk_widget_destroy> m_window;
    std::optional<PaintRepair> m_repair;
    Region m_damage{cairo_region_create()};
    std::optional<BitmapSurface> m_surface;
};

} // namespace kro::browser::detail
