#pragma once

#include "engine/browser/DataSource.h"
#include "engine/browser/WebCore.h"
#include "engine/browser/WebSession.h"
#include "engine/browser/WebView.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>

namespace kro::browser {

/// A transparent view on real pages. They find a global object "Native", with `call(name, ...)`, which gives a result,
/// and `notify(name, ...)`, which does not; both go to `m_handlers[name]`.
class BrowserTest : public testing::Test, protected DataSource, LoadListener, ViewListener, JSMethodHandler {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    /// For pages that are not meant to hang, however busy the machine is.
    static constexpr std::chrono::seconds kPatientTimeout{60};

protected:
    explicit BrowserTest(std::chrono::milliseconds hangTimeout = kPatientTimeout);
    ~BrowserTest() override;

    /// Shows `body` and waits until `m_page` is its object `page`, which has a method `evaluate`.
    void load(const std::string& body);
    JSValue evaluate(const std::string& code) { return m_page.invoke("evaluate", {code}); }
    /// The expression's value as the page writes it in JSON.
    std::string json(const std::string& expression);

    [[nodiscard]] bool updateUntil(const std::function<bool()>& isDone);
    [[nodiscard]] testing::AssertionResult becomes(const std::string& expression, const std::string& expectedJson);
    [[nodiscard]] bool printed(const std::string& message);

    test::LogCapture m_log;
    std::optional<WebCore> m_core;
    std::unique_ptr<WebSession> m_session;
    std::unique_ptr<WebView> m_view;
    JSObject m_page;

    std::map<std::string, std::string> m_files;
    std::map<std::string, std::function<JSValue(const JSArray&)>> m_handlers;
    std::vector<std::string> m_requests;
    std::vector<std::string> m_console;
    std::vector<std::string> m_loadEvents;
    std::vector<FocusedElementType> m_focusChanges;

private:
    void onRequest(int requestId, const std::string& path) override;
    void onBeginLoadingFrame(WebView&, bool isMainFrame) override;
    void onFailLoadingFrame(WebView&, const std::string& description) override;
    void onFinishLoadingFrame(WebView&, bool isMainFrame) override;
    void onDocumentReady(WebView& view) override;
    void onChangeFocus(WebView&, FocusedElementType type) override;
    void onConsoleMessage(WebView&, const std::string& message, int, const std::string&) override;
    void onMethodCall(WebView& view, RemoteId object, const std::string& method, const JSArray& arguments) override;
    JSValue onMethodCallWithResult(WebView&, RemoteId, const std::string&, const JSArray& arguments) override;
};

} // namespace kro::browser
