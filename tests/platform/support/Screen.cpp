/*
 * Deals with the X server from outside the game. One half polls xdotool until the game's window
 * has the expected box or two seconds have passed; the other keeps a property on the root window,
 * over a connection of its own, for as long as the object lives.
 */
#include "tests/platform/support/Screen.h"

#include "engine/tools/String.h"
#include "tests/platform/support/RealInput.h"
#include "tests/support/Environment.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#include <regex>

namespace test {

std::string waitForWindowBox(const std::string& expected)
{
    static const std::regex kReport(R"(Position: (-?\d+),(-?\d+)[\s\S]*Geometry: (\d+)x(\d+))");
    constexpr std::chrono::seconds kLimit{2};
    std::string box;
    const auto read = [&] {
        const std::string report = xdotool({"getwindowgeometry", findGameWindow()});
        std::smatch parts;
        // Position 640,300 with geometry 640x480 becomes "640x480 at 640,300". A report of another
        // form is kept whole, so that a failed comparison shows it.
        box = std::regex_search(report, parts, kReport)
                  ? kro::tools::concat(parts[3].str(), 'x', parts[4].str(), " at ", parts[1].str(), ',', parts[2].str())
                  : report;
        return box == expected;
    };
    (void)waitUntil(read, kLimit);
    return box;
}

struct PublishedWorkArea::Connection {
    Display* display;
    Atom property;
};

PublishedWorkArea::PublishedWorkArea(long x, long y, long width, long height)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("No display to publish a work area on.");
    m_connection.reset(new Connection{display, XInternAtom(display, "_NET_WORKAREA", False)});
    // Xlib takes 32-bit values as longs.
    const std::array<long, 4> area{x, y, width, height};
    XChangeProperty(display, DefaultRootWindow(display), m_connection->property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area.data()), static_cast<int>(area.size()));
    // XChangeProperty only queues the request; after this round trip the server has handled it
    // before the constructor returns.
    XSync(display, False);
}

PublishedWorkArea::~PublishedWorkArea()
{
    XDeleteProperty(m_connection->display, DefaultRootWindow(m_connection->display), m_connection->property);
    XCloseDisplay(m_connection->display);
}

} // namespace test
