#include "engine/browser/detail/PaintRepair.h"

#include <dlfcn.h>
#include <webkit2/webkit2.h>

namespace kro::browser::detail {

namespace {

using Painter = GlibPointer<cairo_t, cairo_destroy>;

constexpr const char* kRepairKey = "korvath-paint-repair";
constexpr unsigned kFirstSoundMinorVersion = 52;

/// The browser scrolls an opaque page by shifting its picture, which is empty. A fixed background, even one of no size,
/// makes it repaint instead.
constexpr const char* kRepaintWhenScrolling = R"(html::after {
    content: ''; position: absolute; top: 0; left: 0; background: linear-gradient(#0000, #0000) fixed;
})";

Painter makePainter(cairo_surface_t* target, const cairo_region_t* region)
{
    Painter painter(cairo_create(target));
    gdk_cairo_region(painter.get(), region);
    cairo_clip(painter.get());
    return painter;
}

} // namespace

bool PaintRepair::isNeeded()
{
    return webkit_get_minor_version() < kFirstSoundMinorVersion;
}

PaintRepair::PaintRepair(GtkWidget* webView) : m_webView(webView)
{
    const GlibPointer<WebKitUserStyleSheet, webkit_user_style_sheet_unref> style(webkit_user_style_sheet_new(
        kRepaintWhenScrolling, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr));
    webkit_user_content_manager_add_style_sheet(webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(webView)),
                                                style.get());
    g_object_set_data(G_OBJECT(webView), kRepairKey, this);
    connectSignal<&PaintRepair::onDraw>(webView, "draw", this);
}

PaintRepair::~PaintRepair()
{
    g_object_set_data(G_OBJECT(m_webView), kRepairKey, nullptr);
    g_signal_handlers_disconnect_by_data(m_webView, this);
}

void PaintRepair::collect(const cairo_region_t* region)
{
    fitPictureToWidget();
    // Ours is the last reference once the browser has replaced its picture.
    if (m_browserPicture && cairo_surface_get_reference_count(m_browserPicture.get()) > 1)
        drawBrowserPicture(makePainter(m_picture.get(), region).get());
    else
        m_browserPicture = drawAndFindBrowserPicture(region);

    if (m_browserPicture) {
        const Painter eraser = makePainter(m_browserPicture.get(), region);
        cairo_set_operator(eraser.get(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(eraser.get());
    }
}

void PaintRepair::fitPictureToWidget()
{
    const int width = gtk_widget_get_allocated_width(m_webView);
    const int height = gtk_widget_get_allocated_height(m_webView);
    if (!m_picture || cairo_image_surface_get_width(m_picture.get()) != width ||
        cairo_image_surface_get_height(m_picture.get()) != height)
        m_picture.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
}

void PaintRepair::drawBrowserPicture(cairo_t* painter)
{
    GTK_WIDGET_GET_CLASS(m_webView)->draw(m_webView, painter);
}

/// Watches which surface the widget draws from. Not for every paint: cairo never frees an observer's callbacks.
PaintRepair::Surface PaintRepair::drawAndFindBrowserPicture(const cairo_region_t* region)
{
    const Surface observer(cairo_surface_create_observer(m_picture.get(), CAIRO_SURFACE_OBSERVER_NORMAL));
    struct Copy {
        Painter painter;
        Surface source;
    } copy{makePainter(observer.get(), region), nullptr};

    const auto noteSource = [](cairo_surface_t*, cairo_surface_t*, void* data) {
        auto& [painter, source] = *static_cast<Copy*>(data);
        cairo_surface_t* surface = nullptr;
        if (cairo_pattern_get_surface(cairo_get_source(painter.get()), &surface) == CAIRO_STATUS_SUCCESS)
            source.reset(cairo_surface_reference(surface));
    };
    cairo_surface_observer_add_fill_callback(observer.get(), noteSource, &copy);
    cairo_surface_observer_add_paint_callback(observer.get(), noteSource, &copy);
    drawBrowserPicture(copy.painter.get());
    return std::move(copy.source);
}

gboolean PaintRepair::onDraw(cairo_t* painter)
{
    if (m_picture) {
        cairo_set_operator(painter, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(painter, m_picture.get(), 0, 0);
        cairo_paint(painter);
    }
    return TRUE;
}

} // namespace kro::browser::detail

/// Takes the place of the toolkit's function, which the browser calls right after each repaint and at no other time.
/// The toolkit's own calls do not come here.
extern "C" void gtk_widget_queue_draw_region(GtkWidget* widget, const cairo_region_t* region)
{
    using namespace kro::browser::detail;
    static const auto s_queueDraw =
        reinterpret_cast<decltype(&gtk_widget_queue_draw_region)>(dlsym(RTLD_NEXT, __func__));
    if (auto* repair = static_cast<PaintRepair*>(g_object_get_data(G_OBJECT(widget), kRepairKey)))
        repair->collect(region);
    s_queueDraw(widget, region);
}
