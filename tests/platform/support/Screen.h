#pragma once

// The screen as the X server sees it: where the game's window lies, and what a window manager would publish.

#include <memory>
#include <string>

namespace test {

/// "640x480 at 640,300": the size of the game's window and where it lies on the screen. Waits a moment for the X
/// server to show `expected`, and then tells what it shows.
[[nodiscard]] std::string waitForWindowBox(const std::string& expected);

/// The part of the screen that a window manager with panels leaves to windows, published for as long as this lives.
class PublishedWorkArea {
public:
    PublishedWorkArea(long x, long y, long width, long height);
    ~PublishedWorkArea();
    PublishedWorkArea(const PublishedWorkArea&) = delete;
    PublishedWorkArea& operator=(const PublishedWorkArea&) = delete;

private:
    struct Connection;

    std::unique_ptr<Connection> m_connection;
};

} // namespace test
