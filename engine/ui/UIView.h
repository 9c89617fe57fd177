#pragma once

#include "engine/browser/Listeners.h"
#include "engine/input/Pointer.h"
#include "engine/tools/FunctionRef.h"
#include "engine/tools/Vector.h"
#include "engine/ui/IUIViewListener.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kro::ui {

class UICursor;
class UIScriptBridge;
class UIViewRenderer;

/// The page that lies over the game. It sees all input first and lets through what it has no use for: pointer events
/// on fully transparent pixels, and keys while no text field has the focus.
class UIView final : private browser::LoadListener, private browser::ViewListener {
public:
    /// `size` is the window's, which the web view has too.
    UIView(std::unique_ptr<browser::WebView> webView, vec2i size);
    ~UIView() override;

    /// Not owned. A listener that is added twice is told twice, and must be removed twice.
    void addListener(IUIViewListener* listener);
    void removeListener(IUIViewListener* listener);

    /// Drops the present page's objects at once; the new page loads over the following frames.
    void loadURL(std::string url);
    [[nodiscard]] const std::string& getURL() const { return m_url; }

    /// A hidden view is not drawn, but still takes input.
    void setShown(bool isShown) { m_isShown = isShown; }
    [[nodiscard]] bool isShown() const { return m_isShown; }
    /// Whether the page took the last pointer event.
    [[nodiscard]] bool isPointerOverUI() const { return m_isPointerOverUI; }

    // The input listeners; true consumes the event.
    bool onPointerEvent(const input::Pointer::Event& event);
    bool onKeyEvent(const input::Key::Event& event);

    // The scripts' calls into the page. Each gives false or nothing when the screen or the component is not registered.
    std::optional<browser::RemoteId> connectComponent(browser::RemoteId host, std::string_view component,
                                                      browser::JSValue value);
    bool disconnectComponent(browser::RemoteId host);
    std::optional<browser::JSValue> callHost(browser::RemoteId host, std::string_view method, browser::JSValue value);
    bool callHostAsync(browser::RemoteId host, std::string_view method, browser::JSValue value);
    std::optional<browser::JSValue> callComponent(browser::RemoteId host, browser::RemoteId component,
                                                  std::string_view method, browser::JSValue value);
    bool callComponentAsync(browser::RemoteId host, browser::RemoteId component, std::string_view method,
                            browser::JSValue value);

    [[nodiscard]] browser::WebView& getWebView() { return *m_webView; }
    [[nodiscard]] UIViewRenderer& getRenderer() { return *m_renderer; }
    [[nodiscard]] UICursor& getCursor() { return *m_cursor; }
    [[nodiscard]] UIScriptBridge& getBridge() { return *m_bridge; }

private:
    void registerBuiltins();
    void registerScreens(const browser::JSValue& screens);
    /// False when a listener has loaded another page.
    bool registerScreen(const browser::JSObject& entry);
    [[nodiscard]] UIScriptObject* findComponent(browser::RemoteId host, browser::RemoteId component) const;
    [[nodiscard]] bool isTransparentAt(std::int32_t x, std::int32_t y);

    /// Tells the listeners in order. Stops, and returns false, when one of them loads another page.
    bool notify(tools::FunctionRef<void(IUIViewListener&)> tell);

    void onBeginLoadingFrame(browser::WebView&, bool isMainFrame) override;
    void onFailLoadingFrame(browser::WebView&, const std::string& description) override;
    void onFinishLoadingFrame(browser::WebView&, bool isMainFrame) override;
    void onDocumentReady(browser::WebView&) override;
    void onChangeFocus(browser::WebView&, browser::FocusedElementType type) override;
    void onConsoleMessage(browser::WebView&, const std::string& message, int line, const std::string& source) override;

    std::unique_ptr<browser::WebView> m_webView;
    std::unique_ptr<UIViewRenderer> m_renderer;
    std::unique_ptr<UICursor> m_cursor;
    std::unique_ptr<UIScriptBridge> m_bridge;
    std::vector<IUIViewListener*> m_listeners;
    std::string m_url;
    std::uint32_t m_loadCount = 0;
    bool m_isPointerOverUI = false;
    bool m_isShown = true;
};

} // namespace kro::ui
