/*
 * Serves the script engine's requests to the user interface. While it exists it is registered with
 * the script manager, and it forwards what arrives: text, tables and call stacks to the console,
 * connections to the connection functions, and cursor settings to the view's cursor. Script values
 * and stack frames are turned into page values on the way. It holds the view and the console by
 * reference, so both must outlive it.
 */
#include "engine/ui/ScriptLink.h"

#include "engine/platform/IPlatform.h"
#include "engine/scene/Sprite.h"
#include "engine/script/ScriptManager.h"
#include "engine/tools/Math.h"
#include "engine/ui/ConnectionApi.h"
#include "engine/ui/UIConsoleLog.h"
#include "engine/ui/UICursor.h"
#include "engine/ui/UIView.h"
#include "engine/ui/ValueConversion.h"

namespace kro::ui {
namespace {

// Gives an object with file, function, line and variables, the last an array of name and value
// pairs. An array keeps the frame's order and lets two variables have the same name.
browser::JSObject describeFrame(const script::CallFrame& frame)
{
    browser::JSArray variables;
    for (const auto& [name, value] : frame.variables) {
        browser::JSObject variable;
        variable.addProperty("name", name);
        variable.addProperty("value", value);
        variables.emplace_back(std::move(variable));
    }

    browser::JSObject description;
    description.addProperty("file", frame.source);
    description.addProperty("function", frame.function);
    description.addProperty("line", frame.line);
    description.addProperty("variables", std::move(variables));
    return description;
}

} // namespace

ScriptLink::ScriptLink(UIView& view, UIConsoleLog& console) : m_view(view), m_console(console)
{
    script::ScriptManager::instance().setUi(this);
}

ScriptLink::~ScriptLink()
{
    // The manager was given a plain pointer to this object, so it has to be cleared before the
    // object goes.
    script::ScriptManager::instance().setUi(nullptr);
}

void ScriptLink::print(std::string_view text)
{
    m_console.print(text);
}

void ScriptLink::logTable(const script::Object& value)
{
    // Checked before the conversion, so that a large table costs nothing while no console is there
    // to show it.
    if (!m_console.getConsoleObject())
        return;
    // Tables are converted with their functions shown and logged under a label; other values go
    // out as they are.
    if (value.isTable())
        m_console.logObject("Table", convertVMValueToJS(value, Functions::Show));
    else
        m_console.logValue(convertVMValueToJS(value));
}

void ScriptLink::sendCallstack(const std::string& text, const std::vector<script::CallFrame>& frames)
{
    // As in `logTable`, the report is not even built without a console object.
    if (!m_console.getConsoleObject())
        return;

    browser::JSArray callstack;
    for (const script::CallFrame& frame : frames)
        callstack.emplace_back(describeFrame(frame));

    browser::JSObject report;
    report.addProperty("error", text);
    report.addProperty("callstack", std::move(callstack));
    m_console.logCallstack(std::move(report));
}

script::Object ScriptLink::connect(const std::string& hostName, const script::Object& value)
{
    return connectToUi(m_view, hostName, value);
}

void ScriptLink::disconnect(const script::Object& connection)
{
    disconnectFromUi(m_view, connection);
}

bool ScriptLink::isMouseOver() const
{
    return m_view.isPointerOverUI();
}

void ScriptLink::setCursor(const std::string& brushName)
{
    // The drawn cursor and the platform's cursor both get the brush, whichever is in use, so the
    // two stay in step when `setCursorHardware` switches between them.
    m_view.getCursor().getSprite().setBrushByName(brushName);
    IPlatform::instance().getCursor().select(brushName);
}

void ScriptLink::setCursorHardware(bool isHardware)
{
    m_view.getCursor().setHardware(isHardware);
    IPlatform::instance().getCursor().setEnabled(isHardware);
}

bool ScriptLink::isCursorHardware() const
{
    return m_view.getCursor().isHardware();
}

void ScriptLink::setCursorPosition(vec2i position)
{
    m_view.getCursor().setPosition(position);
}

vec2i ScriptLink::getCursorPosition() const
{
    return m_view.getCursor().getPosition();
}

vec2i ScriptLink::getCursorSize() const
{
    const scene::Brush* brush = m_view.getCursor().getSprite().getBrush();
    // Without a brush there is no image to measure, and the size is zero.
    return brush ? brush->getImageSize() : vec2i(0, 0);
}

vec2i ScriptLink::getCursorOffsets() const
{
    const scene::Brush* brush = m_view.getCursor().getSprite().getBrush();
    const vec2f offset = brush ? brush->getOffset() : vec2f(0, 0);
    // The vertical axis is turned round for scripts: a brush offset of (4, -6) is reported as (4,
    // 6).
    return {tools::toInt32(offset.x), tools::toInt32(-offset.y)};
}

} // namespace kro::ui
