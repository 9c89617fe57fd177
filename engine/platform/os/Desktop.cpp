/*
 * Talks to the X server over a private connection to read window manager properties and the
 * refresh rate, and to set focus and cursors. The constructor tries to open the connection once;
 * if that fails, m_connection stays null and the public operations return an empty result or do
 * nothing. The queries about the work area, the frame and the window manager share readProperty(),
 * where an empty list stands for a missing property. Requests that change something end with
 * XSync, because no event loop here would flush them.
 */
#include "engine/platform/os/Desktop.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace kro::platform::os {
namespace {

/// How long a window manager may take to frame a new window, and how often to look meanwhile.
constexpr std::chrono::milliseconds kFrameWait{500};
constexpr std::chrono::milliseconds kFramePoll{5};
/// For a window manager that does not tell: a common border and title bar, so that a window still fits.
constexpr FrameExtents kAssumedFrame{.left = 4, .right = 4, .top = 32, .bottom = 4};
/// Enough for the work areas of many virtual desktops.
constexpr long kMaxPropertyValues = 1024;
// The work area comes as x, y, width and height; frame extents are also four numbers.
constexpr int kNumbersPerArea = 4;

/// The 32-bit values of a window's property; none when it has no such property.
std::vector<long> readProperty(Display* display, Window window, const char* name)
{
    // True asks for an existing atom only. If no program has created the name, no window can have
    // the property, and the result is None.
    const Atom property = XInternAtom(display, name, True);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (property == None || XGetWindowProperty(display, window, property, 0, kMaxPropertyValues, False, AnyPropertyType,
                                               &type, &format, &count, &remaining, &data) != Success)
        return {};
    std::vector<long> values;
    // Xlib hands 32-bit values over as longs.
    if (data && format == 32) {
        // The count is in values, not bytes: where a long has 8 bytes, four values fill 32. The
        // copy is made before XFree releases the data.
        const auto* first = reinterpret_cast<const long*>(data);
        values.assign(first, first + count);
    }
    if (data)
        XFree(data);
    return values;
}

} // namespace

// Defined here so that the header needs no Xlib types. The constructor and destructor must stay in
// this file too, since unique_ptr needs the complete type to delete it.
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
    // Closing the connection also frees the cursors made over it, so a CursorId must not be used
    // afterwards.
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
    // A rate of 0 means that it is unknown.
    return rate > 0 ? std::optional<std::uint32_t>(rate) : std::nullopt;
}

void Desktop::focus(WindowId window)
{
    // Focusing a window that is not on the screen is an X error, which ends the process.
    XWindowAttributes attributes;
    // The attributes are filled in only on success, so map_state must be tested last.
    if (!m_connection || !XGetWindowAttributes(m_connection->display, window, &attributes) ||
        attributes.map_state != IsViewable)
        return;
    // If the window later goes away, RevertToPointerRoot lets the focus follow the pointer's
    // window.
    XSetInputFocus(m_connection->display, window, RevertToPointerRoot, CurrentTime);
    XSync(m_connection->display, False);
}

bool Desktop::hasWindowManager() const
{
    return m_connection &&
           !readProperty(m_connection->display, DefaultRootWindow(m_connection->display), "_NET_SUPPORTING_WM_CHECK")
                .empty();
}

std::optional<ScreenArea> Desktop::getWorkArea() const
{
    if (!m_connection)
        return std::nullopt;
    Display* display = m_connection->display;
    const std::vector<long> areas = readProperty(display, DefaultRootWindow(display), "_NET_WORKAREA");
    const std::vector<long> current = readProperty(display, DefaultRootWindow(display), "_NET_CURRENT_DESKTOP");
    // The list holds four numbers for each virtual desktop. Desktop 2 starts at index 8 and so
    // needs at least 12 values. An unknown or negative desktop counts as the first.
    const auto first = static_cast<std::size_t>(current.empty() ? 0 : std::max(0L, current.front())) * kNumbersPerArea;
    if (areas.size() < first + kNumbersPerArea)
        return std::nullopt;
    return ScreenArea{.x = static_cast<int>(areas[first]),
                      .y = static_cast<int>(areas[first + 1]),
                      .width = static_cast<int>(areas[first + 2]),
                      .height = static_cast<int>(areas[first + 3])};
}

FrameExtents Desktop::waitForFrameExtents(WindowId window) const
{
    // Without a window manager no frame will come, so this avoids waiting out the whole of
    // kFrameWait. It also ensures that m_connection is set for the loop.
    if (!hasWindowManager())
        return {};
    const auto deadline = std::chrono::steady_clock::now() + kFrameWait;
    do {
        // The property lists left, right, top and bottom, in that order. Fewer values count as not
        // there yet, and the loop looks at least once before it gives up.
        if (const std::vector<long> frame = readProperty(m_connection->display, window, "_NET_FRAME_EXTENTS");
            frame.size() >= kNumbersPerArea)
            return {.left = static_cast<int>(frame[0]),
                    .right = static_cast<int>(frame[1]),
                    .top = static_cast<int>(frame[2]),
                    .bottom = static_cast<int>(frame[3])};
        std::this_thread::sleep_for(kFramePoll);
    } while (std::chrono::steady_clock::now() < deadline);
    return kAssumedFrame;
}

CursorId Desktop::createCursor(std::span<const CursorFrame> frames)
{
    if (!m_connection || frames.empty())
        return kNone;
    // Owns the images added so far, so an early return frees them as well.
    const std::unique_ptr<XcursorImages, decltype(&XcursorImagesDestroy)> images(
        XcursorImagesCreate(static_cast<int>(frames.size())), XcursorImagesDestroy);
    for (const CursorFrame& frame : frames) {
        XcursorImage* image = images ? XcursorImageCreate(frame.width, frame.height) : nullptr;
        // Also covers a failed allocation of the list itself, since image is then null.
        if (!image)
            return kNone;
        image->xhot = static_cast<XcursorDim>(frame.hotX);
        image->yhot = static_cast<XcursorDim>(frame.hotY);
        image->delay = static_cast<XcursorUInt>(frame.delayMilliseconds);
        // Copies as many pixels as the frame holds, so that number must be width * height. Xcursor
        // wants the same premultiplied ARGB.
        std::ranges::copy(frame.pixels, image->pixels);
        // A new list has room for the requested number but an nimage of 0; counting up here is
        // what makes the image part of the cursor and of the cleanup.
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
