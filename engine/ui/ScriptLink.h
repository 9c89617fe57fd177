/*
 * Joins the script host to one view and one console. The class implements the script side's
 * interface for printing, page connections and the mouse cursor, and holds nothing but references
 * to the two objects given at construction, so it has no state of its own to keep in step. Being a
 * singleton, it also lets other code reach the view.
 */
#pragma once

#include "engine/script/IScriptUi.h"
#include "engine/tools/Singleton.h"

namespace kro::ui {

class UIConsoleLog;
class UIView;

/// Lends the view and the console to the script host for as long as it lives.
class ScriptLink final : public script::IScriptUi, public tools::Singleton<ScriptLink> {
public:
    ScriptLink(UIView& view, UIConsoleLog& console);
    ~ScriptLink();

    [[nodiscard]] UIView& getView() const { return m_view; }

    void print(std::string_view text) override;
    void logTable(const script::Object& value) override;
    void sendCallstack(const std::string& text, const std::vector<script::CallFrame>& frames) override;

    script::Object connect(const std::string& hostName, const script::Object& value) override;
    void disconnect(const script::Object& connection) override;

    [[nodiscard]] bool isMouseOver() const override;
    void setCursor(const std::string& brushName) override;
    void setCursorHardware(bool isHardware) override;
    [[nodiscard]] bool isCursorHardware() const override;
    void setCursorPosition(vec2i position) override;
    [[nodiscard]] vec2i getCursorPosition() const override;
    [[nodiscard]] vec2i getCursorSize() const override;
    [[nodiscard]] vec2i getCursorOffsets() const override;

private:
    // Neither reference is owned: UIManager declares the view and the console above its link, so
    // both are destroyed after it.
    UIView& m_view;
    UIConsoleLog& m_console;
};

} // namespace kro::ui
