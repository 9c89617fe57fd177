#pragma once

#include <string_view>

namespace kro::platform {

/// The system's mouse cursor, loaded from ".cur" and ".ani" files and named after them without the extension.
class ICursor {
public:
    virtual ~ICursor() = default;

    /// Brings the window's cursor up to date; the platform does so after every event poll.
    virtual void apply() = 0;
    /// Loads the files of a virtual folder and skips those that are no cursors.
    virtual void loadFolder(std::string_view folder) = 0;
    /// Takes a real path. The first cursor loaded under a name stays.
    virtual bool load(std::string_view path) = 0;
    /// An unknown name changes nothing.
    virtual bool select(std::string_view name) = 0;
    /// While disabled the window shows no cursor.
    virtual void setEnabled(bool isEnabled) = 0;
    [[nodiscard]] virtual bool isEnabled() const = 0;
};

} // namespace kro::platform
