#pragma once

#include "engine/script/ScriptManager.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIScriptObject.h"
#include "engine/ui/UIView.h"
#include "tests/scene/support/SceneWorld.h"

#include <optional>

namespace test {

/// The engine up to the user interface, with no page yet.
class UIWorld : public SceneWorld {
public:
    /// For pages that are not meant to hang, however busy the machine is.
    static constexpr std::chrono::seconds kPatientTimeout{60};

    explicit UIWorld(std::chrono::milliseconds hangTimeout = kPatientTimeout);

    [[nodiscard]] kro::ui::UIManager& getUI() { return *m_ui; }
    [[nodiscard]] kro::ui::UIView& getView() { return m_ui->getView(); }
    void closeUI() { m_ui.reset(); }

    /// Shows `body` and waits until it has loaded. Its object `page`, to which it may add methods, is the screen
    /// "Main", with the object `part` as the component "Part". Both note their connections in the array `heard`.
    void load(const std::string& body = {});
    /// Null when there is none.
    [[nodiscard]] kro::ui::UIScriptObject* findScreen(const std::string& name = "Main");
    /// Runs code in the page and gives its value as JSON, or "undefined".
    std::string evaluate(const std::string& code);

    /// Runs frames, without drawing them, until `isDone` holds; false if it never does.
    [[nodiscard]] bool runUntil(const std::function<bool()>& isDone);
    /// Runs frames until `evaluate` gives that text.
    [[nodiscard]] testing::AssertionResult becomes(const std::string& code, const std::string& json);

    void resetGraphics() override;

private:
    kro::script::ScriptManager m_scripts;
    std::optional<kro::ui::UIManager> m_ui;
};

} // namespace test
