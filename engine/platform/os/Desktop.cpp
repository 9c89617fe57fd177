#include "engine/platform/os/Desktop.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace kro::platform::os {

struct Desktop::Connection {
    Display* display;
};

Desktop::Desktop()
{
    if (Display* display = XOpenDisplay(nullptr))
        m_connection.reset(new Connection{display});
}

Desktop::~Desktop()
{
    if (m_connection)
        XCloseDisplay(m_connection->display);
}

std::optional<std::uint32_t> Desktop::getRefreshRate() const
{
    int eventBase = 0;
    int errorBase = 0;
    if (!m_connection || !XRRQueryExtension(m_connection->display, &eventBase, &errorBase))
        return std::nullopt;
    XRRScreenConfiguration* screen = XRRGetScreenInfo(m_connection->display, DefaultRootWindow(m_connection->display));
    if (!screen)
        return std::nullopt;
    const short rate = XRRConfigCurrentRate(screen);
    XRRFreeScreenConfigInfo(screen);
    return rate > 0 ? std::optional<std::uint32_t>(rate) : std::nullopt;
}

void Desktop::focus(WindowId window)
{
    // Focusing a window that is not on the screen is an X error, which ends the process.
    XWindowAttributes attributes;
    if (!m_connection || !XGetWindowAttributes(m_connection->display, window, &attributes) ||
        attributes.map_state != IsViewable)
        return;
    XSetInputFocus(m_connection->display, window, RevertToPointerRoot, CurrentTime);
    XSync(m_connection->display, False);
}

CursorId Desktop::createCursor(std::span<const CursorFrame> frames)
{
    if (!m_connection || frames.empty())
        return kNone;
    const std::unique_ptr<XcursorImages, decltype(&XcursorImagesDestroy)> images(
        XcursorImagesCreate(static_cast<int>(frames.size())), XcursorImagesDestroy);
    for (const CursorFrame& frame : frames) {
        XcursorImage* image = images ? XcursorImageCreate(frame.width, frame.height) : nullptr;
        if (!image)
            return kNone;
        image->xhot = static_cast<XcursorDim>(frame.hotX);
        image->yhot = static_cast<XcursorDim>(frame.hotY);
        image->delay = static_cast<XcursorUInt>(frame.delayMilliseconds);
        std::ranges::copy(frame.pixels, image->pixels);
        images->images[images->nimage++] = image;
    }
    return XcursorImagesLoadCursor(m_connection->display, images.get());
}

void Desktop::setCursor(WindowId window, CursorId cursor)
{
    if (!m_connection)
        return;
    XDefineCursor(m_connection->display, window, cursor);
    // The window belongs to another connection, which may destroy it next.
    XSync(m_connection->display, False);
}

} // namespace kro::platform::os
