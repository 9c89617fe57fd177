#pragma once

#include "engine/platform/WindowPlacement.h"
#include "engine/platform/os/CursorFile.h"

#include <memory>
#include <optional>
#include <span>

namespace kro::platform::os {

using WindowId = unsigned long;
using CursorId = unsigned long;

/// What the window library does not offer of the X server, over a connection of its own. Without a server every
/// operation does nothing.
class Desktop {
public:
    /// No window; and for a cursor, the system's default.
    static constexpr unsigned long kNone = 0;

    Desktop();
    ~Desktop();

    [[nodiscard]] bool isAvailable() const { return m_connection != nullptr; }
    /// In hertz, when the display can tell.
    [[nodiscard]] std::optional<std::uint32_t> getRefreshRate() const;

    void focus(WindowId window);

    /// The part of the screen that the window manager leaves to windows (without its panels), when it tells.
    [[nodiscard]] std::optional<ScreenArea> getWorkArea() const;
    /// The frame that the window manager has put around `window`, waiting a moment for it to do so. None without a
    /// window manager; an estimate when it does not tell.
    [[nodiscard]] FrameExtents waitForFrameExtents(WindowId window) const;

    /// Cursors last as long as this object.
    [[nodiscard]] CursorId createCursor(std::span<const CursorFrame> frames);
    void setCursor(WindowId window, CursorId cursor);

private:
    struct Connection;

    [[nodiscard]] bool hasWindowManager() const;

    std::unique_ptr<Connection> m_connection;
};

} // namespace kro::platform::os
