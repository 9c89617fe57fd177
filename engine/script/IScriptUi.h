#pragma once

#include "engine/script/binding/Machine.h"
#include "engine/tools/Vector.h"

namespace kro::script {

/// All that scripts reach of the pages and the cursor. The user interface implements it and installs itself with
/// ScriptManager::setUi.
class IScriptUi {
public:
    /// The output of the script function "print".
    virtual void print(std::string_view text) = 0;
    /// Any value, not only a table.
    virtual void logTable(const Object& value) = 0;
    /// A script error; the caller also logs the text. The failing function is the first frame.
    virtual void sendCallstack(const std::string& text, const std::vector<CallFrame>& frames) = 0;

    /// The connection table of a screen, or null. The name is not empty.
    virtual Object connect(const std::string& hostName, const Object& value) = 0;
    virtual void disconnect(const Object& connection) = 0;

    /// Whether the page took the last pointer event.
    [[nodiscard]] virtual bool isMouseOver() const = 0;

    // These two act on both the software and the hardware cursor. The name is not empty.
    virtual void setCursor(const std::string& brushName) = 0;
    virtual void setCursorHardware(bool isHardware) = 0;
    [[nodiscard]] virtual bool isCursorHardware() const = 0;

    /// In window pixels.
    virtual void setCursorPosition(vec2i position) = 0;
    [[nodiscard]] virtual vec2i getCursorPosition() const = 0;

    // Of the cursor's brush, in pixels with y downwards; zero without a brush.
    [[nodiscard]] virtual vec2i getCursorSize() const = 0;
    [[nodiscard]] virtual vec2i getCursorOffsets() const = 0;

protected:
    ~IScriptUi() = default;
};

} // namespace kro::script
