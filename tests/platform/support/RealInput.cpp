/*
 * Sends input and window requests to the X server, mostly by running xdotool, and over a
 * short-lived connection of its own for clearing the focus and closing the window.
 */
#include "tests/platform/support/RealInput.h"

#include "tests/support/Environment.h"
#include "tests/support/Process.h"

#include <X11/Xlib.h>

#include <memory>
#include <stdexcept>

namespace test {
namespace {

// Opens the display named by DISPLAY. Closing it when the pointer goes also flushes the requests
// still queued, so callers need no XFlush.
auto connect()
{
    return std::unique_ptr<Display, decltype(&XCloseDisplay)>(XOpenDisplay(nullptr), XCloseDisplay);
}

} // namespace

std::string xdotool(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "xdotool");
    return runProgram(arguments);
}

std::string findGameWindow()
{
    std::string id;
    // The search fails when nothing matches, and also when a window vanishes under it.
    const auto search = [&id] {
        try {
            // stoul reads the first id if several windows match and throws on empty output, which
            // counts as not found yet.
            id = std::to_string(std::stoul(xdotool({"search", "--onlyvisible", "--name", "^Korvath - "})));
        } catch (const std::exception&) {
            return false;
        }
        return true;
    };
    if (!waitUntil(search))
        throw std::runtime_error("The game has no window.");
    return id;
}

void focusGameWindow()
{
    xdotool({"windowfocus", findGameWindow()});
}

void unfocusGameWindow()
{
    // The temporary connection lasts until the end of this statement, after which the request has
    // been sent.
    XSetInputFocus(connect().get(), None, RevertToNone, CurrentTime);
}

void closeGameWindow()
{
    const auto display = connect();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(findGameWindow());
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // Asks the window to close by protocol, which leaves the decision to the program, instead of
    // destroying the window from outside.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(display.get(), event.xclient.window, False, NoEventMask, &event);
}

void movePointer(int x, int y)
{
    xdotool({"mousemove", "--window", findGameWindow(), std::to_string(x), std::to_string(y)});
}

void click(int button)
{
    xdotool({"click", "--delay", "0", std::to_string(button)});
}

void pressKey(const std::string& key)
{
    xdotool({"key", key});
}

} // namespace test
