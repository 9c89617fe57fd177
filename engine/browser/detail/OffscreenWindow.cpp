/*
 * Hosts one widget in a GTK offscreen window and copies its painted pixels into a bitmap on
 * demand. Damage signals merely add rectangles to a pending region; the pixels move when the
 * surface is asked for, so several repaints between two requests cost one copy.
 */
#include "engine/browser/detail/OffscreenWindow.h"

#include <algorithm>

namespace kro::browser::detail {

namespace {

constexpr int kMaxSidePixels = 16384;

} // namespace

OffscreenWindow::OffscreenWindow(GtkWidget* content, int width, int height) : m_window(gtk_offscreen_window_new())
{
    GtkWidget* window = m_window.get();
    // Null when the screen has no visual with an alpha channel; the window then keeps its default
    // one.
    if (GdkVisual* withAlpha = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window)))
        gtk_widget_set_visual(window, withAlpha);
    gtk_widget_set_app_paintable(window, TRUE);
    gtk_container_add(GTK_CONTAINER(window), content);
    // Members die in reverse order, so the repair lets go of the widget before `m_window` destroys
    // it.
    if (PaintRepair::isNeeded())
        m_repair.emplace(content);
    connectSignal<&OffscreenWindow::onDamage>(window, "damage-event", this);
    resize(width, height);
    gtk_widget_show_all(window);
}

void OffscreenWindow::resize(int width, int height)
{
    // A width of 0 becomes 1, and one of 20000 becomes 16384.
    gtk_widget_set_size_request(m_window.get(), std::clamp(width, 1, kMaxSidePixels),
                                std::clamp(height, 1, kMaxSidePixels));
}

gboolean OffscreenWindow::onDamage(GdkEventExpose* event)
{
    cairo_region_union_rectangle(m_damage.get(), &event->area);
    return TRUE;
}

BitmapSurface* OffscreenWindow::getSurface()
{
    if (!cairo_region_is_empty(m_damage.get()))
        copyDamage();
    return m_surface ? &*m_surface : nullptr;
}

void OffscreenWindow::copyDamage()
{
    // Leaves an empty region behind, so a further request without new damage copies nothing.
    const Region damage = std::exchange(m_damage, Region(cairo_region_create()));
    GdkWindow* window = gtk_widget_get_window(m_window.get());
    const int width = gdk_window_get_width(window);
    const int height = gdk_window_get_height(window);
    const bool resized = !m_surface || m_surface->getWidth() != width || m_surface->getHeight() != height;
    if (resized)
        m_surface.emplace(width, height);

    const GlibPointer<cairo_surface_t, cairo_surface_destroy> target(cairo_image_surface_create_for_data(
        m_surface->getBuffer(), CAIRO_FORMAT_ARGB32, width, height, width * BitmapSurface::kBytesPerPixel));
    const GlibPointer<cairo_t, cairo_destroy> painter(cairo_create(target.get()));
    // A new bitmap holds no earlier picture, so it is painted in full; otherwise the clip limits
    // the copy to the damage.
    if (!resized) {
        gdk_cairo_region(painter.get(), damage.get());
        cairo_clip(painter.get());
    }
    // Replaces the pixels together with their alpha. Cairo's default operator would blend
    // translucent parts over the old copy.
    cairo_set_operator(painter.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(painter.get(), gdk_offscreen_window_get_surface(window), 0, 0);
    cairo_paint(painter.get());
    m_surface->setDirty(true);
}

} // namespace kro::browser::detail
