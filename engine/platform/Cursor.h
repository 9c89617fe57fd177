/*
 * Holds the loaded cursors by name, and tells the wanted cursor apart from the one the window
 * already has.
 */
#pragma once

#include "engine/platform/ICursor.h"
#include "engine/platform/os/Desktop.h"

#include <map>
#include <string>

namespace kro::platform {

class Cursor final : public ICursor {
public:
    explicit Cursor(os::Desktop& desktop);

    void setWindow(os::WindowId window);

    void apply() override;
    void loadFolder(std::string_view folder) override;
    bool load(std::string_view path) override;
    bool select(std::string_view name) override;
    void setEnabled(bool isEnabled) override;
    [[nodiscard]] bool isEnabled() const override { return m_isEnabled; }

private:
    bool add(std::string_view path, std::string_view bytes);

    // Must outlive this object, which calls it whenever the cursor changes.
    os::Desktop& m_desktop;
    // The transparent comparison lets select() search by string_view without building a string.
    std::map<std::string, os::CursorId, std::less<>> m_cursors;
    os::CursorId m_invisible;
    os::CursorId m_selected = os::Desktop::kNone;
    // What m_window was last given; apply() skips the system call while it matches.
    os::CursorId m_applied = os::Desktop::kNone;
    os::WindowId m_window = os::Desktop::kNone;
    bool m_isEnabled = true;
};

} // namespace kro::platform
