#pragma once

#include "engine/browser/Listeners.h"
#include "engine/browser/detail/Bridge.h"
#include "engine/browser/detail/InputInjector.h"
#include "engine/browser/detail/OffscreenWindow.h"

#include <webkit2/webkit2.h>

namespace kro::browser {
class WebCore;
class WebSession;
} // namespace kro::browser

namespace kro::browser::detail {

/// The inside of a `WebView`: turns the browser's signals into events for the next update, and carries the bridge's
/// messages. Calls under way keep it alive after the view has closed it.
class Page final : public std::enable_shared_from_this<Page>, private IBridgeHost {
public:
    struct Listeners {
        LoadListener* load = nullptr;
        ViewListener* view = nullptr;
        JSMethodHandler* methods = nullptr;
    };

    Page(WebCore& core, WebSession& session, int width, int height, Clock::duration hangTimeout);

    void open(WebView& view);
    void close();

    [[nodiscard]] WebSession& getSession() { return m_session; }
    [[nodiscard]] Listeners& getListeners() { return m_listeners; }
    [[nodiscard]] Bridge& getBridge() { return m_bridge; }
    [[nodiscard]] OffscreenWindow& getWindow() { return *m_window; }
    [[nodiscard]] InputInjector& getInput() { return m_input; }
    [[nodiscard]] FocusedElementType getFocusedElementType() const { return m_focusedElementType; }

    void loadUrl(const std::string& url);
    [[nodiscard]] bool isLoading() const;
    void setTransparent(bool transparent);

    /// Runs the waiting events and data requests; returns the number of the page's calls that were answered.
    unsigned deliver();
    /// Once per frame, after `deliver`.
    void endFrame();

private:
    void sendCommands(int document, int lastSerial, const std::string& commands) override;
    void answerQuestion(const std::string& answer) override;
    void defer(std::function<void()> event) override;
    JSValue callMethod(const MethodCall& call) override;
    void reportConsoleMessage(const std::string& text, int line, const std::string& source) override;
    bool serveRequestNow(const std::string& url) override;

    void installScripts();
    void connectSignals();
    void restartProcess();
    void notifyLoad(std::function<void(LoadListener&)> notification);
    void changeFocus(FocusedElementType type);

    void onLoadChanged(WebKitLoadEvent event);
    gboolean onLoadFailed(WebKitLoadEvent event, const char* url, GError* error);
    gboolean onDecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
    void onProcessTerminated(WebKitWebProcessTerminationReason reason);
    gboolean onScriptDialog(WebKitScriptDialog* dialog);
    void onBridgeMessage(WebKitJavascriptResult* message);
    void onFrameMessage(WebKitJavascriptResult* message);

    WebCore& m_core;
    WebSession& m_session;
    const Clock::duration m_hangTimeout;
    WebView* m_view = nullptr; ///< Null once closed.
    Listeners m_listeners;

    WebKitWebView* m_webView; ///< Owned by the window.
    std::optional<OffscreenWindow> m_window;
    InputInjector m_input;
    Bridge m_bridge;
    GlibPointer<WebKitScriptDialog, webkit_script_dialog_unref> m_question;

    std::deque<std::function<void()>> m_events;
    FocusedElementType m_focusedElementType = FocusedElementType::None;
    bool m_loadFailed = false;
    bool m_showsDocument = false;
    std::string m_awaitedUrl; ///< A load for which the document that is shown has yet to make way.
    Stopwatch m_loadDelay;
};

} // namespace kro::browser::detail
