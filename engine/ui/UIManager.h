#pragma once

// The HTML user interface: one page, drawn over the game, that takes input first and talks to the scripts.
//
// - It needs the platform and the log, time, file, input, render, scene and script managers, and goes before them.
// - Pages call in from `browser::WebCore::update`, and while a synchronous call into the page waits.
// - Any such call may replace a screen or load another page. Refer to page objects through `tools::WeakRef`.
// - Main thread only.

#include "engine/browser/WebCore.h"
#include "engine/tools/ByteBuffer.h"
#include "engine/tools/IntrusiveSmartPointer.h"
#include "engine/tools/Singleton.h"

#include <memory>

namespace kro::render {
class Context;
}

namespace kro::ui {

class ScriptLink;
class UIConsoleLog;
class UIDataSource;
class UIResourcePolicies;
class UIView;

class UIManager final : public tools::Singleton<UIManager> {
public:
    explicit UIManager(const browser::WebConfig& config = {});
    /// Gives a page that is still loading a short time to finish.
    ~UIManager();

    /// The last step of a frame: while the view is shown, refreshes and draws it, and the software cursor over it.
    void update();
    /// After a graphics reset: follows the platform's video mode.
    void onResize();

    /// The engine core runs its update once per frame, before the states are drawn.
    [[nodiscard]] browser::WebCore& getWebCore() { return *m_webCore; }
    [[nodiscard]] UIView& getView() { return *m_view; }
    [[nodiscard]] UIDataSource& getDataSource() { return *m_dataSource; }
    [[nodiscard]] UIConsoleLog& getConsoleLog() { return *m_consoleLog; }
    /// "UISprite", for sprites over the game: in window pixels, from the centre, y upwards.
    [[nodiscard]] render::Context& getSpriteContext() { return *m_spriteContext; }

private:
    void createBrowser(const browser::WebConfig& config);
    void createContexts();
    void finishLoading();

    // Each of these outlives those below it.
    tools::ByteBuffer m_readBuffer;
    std::unique_ptr<UIResourcePolicies> m_policies;
    std::unique_ptr<browser::WebCore> m_webCore;
    std::unique_ptr<UIDataSource> m_dataSource;
    std::unique_ptr<browser::WebSession> m_session;
    std::unique_ptr<UIConsoleLog> m_consoleLog;
    std::unique_ptr<UIView> m_view;
    std::unique_ptr<ScriptLink> m_scriptLink;

    tools::TIntrusiveSmartPointer<render::Context> m_viewContext;
    tools::TIntrusiveSmartPointer<render::Context> m_spriteContext;
};

} // namespace kro::ui
