/*
 * Runs a browser view inside a test, serves its pages from memory and records what it reports.
 * `load` wraps a body in a page that hands its object `page` to C++, and later evaluations go
 * through that object. Tests wait with `updateUntil`, which keeps the core updated so that
 * requests, console messages and calls from the page can arrive at the callbacks.
 */
#include "tests/browser/BrowserTest.h"

#include "tests/support/Environment.h"

#include <filesystem>

namespace kro::browser {

BrowserTest::BrowserTest(std::chrono::milliseconds hangTimeout)
{
    test::requireDisplay();
    m_core.emplace(WebConfig{hangTimeout});
    m_session = m_core->createWebSession({.universalAccessFromFileUrls = true});
    m_session->addDataSource("data", *this);
    m_view = m_core->createWebView(kWidth, kHeight, *m_session);
    m_view->setTransparent(true);
    m_view->setLoadListener(this);
    m_view->setViewListener(this);
    m_view->setJSMethodHandler(this);

    JSObject native = m_view->createGlobalObject("Native").asObject();
    native.setCustomMethod("call", true);
    native.setCustomMethod("notify", false);
    m_handlers["echo"] = [](const JSArray& arguments) { return arguments.at(0); };
    m_handlers["loaded"] = [this](const JSArray& arguments) { return m_page = arguments.at(0).asObject(); };
}

BrowserTest::~BrowserTest()
{
    // Resets these two by hand because the lists and handlers that callbacks use are declared
    // after them and would be destroyed first.
    m_view.reset();
    m_session.reset();
}

void BrowserTest::load(const std::string& body)
{
    // Calling `eval` indirectly runs the code in the global scope, so a `var` in one evaluation is
    // there for the next.
    m_files["main.html"] = R"(<!DOCTYPE html><script>
        var page = { evaluate: code => (0, eval)(code) };
        addEventListener('load', () => Native.notify('loaded', page));
        </script><body style="margin: 0">)" +
                           body;
    // Without this the wait below could end with the object of the page before.
    m_page = {};
    m_view->loadUrl("asset://data/main.html");
    ASSERT_TRUE(updateUntil([&] { return m_page.getRemoteId() != 0 && !m_view->isLoading(); }));
}

std::string BrowserTest::json(const std::string& expression)
{
    const JSValue text = evaluate("JSON.stringify(" + expression + ")");
    // For undefined or a function, `JSON.stringify` gives undefined instead of a string.
    return text.isString() ? text.asString() : "undefined";
}

bool BrowserTest::updateUntil(const std::function<bool()>& isDone)
{
    return test::waitUntil([&] {
        m_core->update();
        return isDone();
    });
}

testing::AssertionResult BrowserTest::becomes(const std::string& expression, const std::string& expectedJson)
{
    if (updateUntil([&] { return json(expression) == expectedJson; }))
        return testing::AssertionSuccess();
    // Evaluates the expression once more, so the message shows the value after the time ran out.
    return testing::AssertionFailure() << expression << " is " << json(expression);
}

bool BrowserTest::printed(const std::string& message)
{
    // Messages stay in the list, so one printed before this call counts too.
    return updateUntil([&] { return std::ranges::count(m_console, message) > 0; });
}

void BrowserTest::onRequest(int requestId, const std::string& path)
{
    std::map<std::string, std::string> types{{".html", "text/html"}, {".js", "text/javascript"}, {".css", "text/css"}};
    m_requests.push_back(path);
    // An unknown path gets an empty entry and so an empty response; an extension that is not
    // listed gets an empty type.
    const std::string bytes = m_files[path];
    sendResponse(requestId, bytes.size(), bytes.empty() ? nullptr : bytes.data(),
                 types[std::filesystem::path(path).extension()]);
}

void BrowserTest::onBeginLoadingFrame(WebView&, bool isMainFrame)
{
    m_loadEvents.emplace_back(isMainFrame ? "begin" : "begin frame");
}

void BrowserTest::onFailLoadingFrame(WebView&, const std::string& description)
{
    m_loadEvents.push_back("fail: " + description);
}

void BrowserTest::onFinishLoadingFrame(WebView&, bool isMainFrame)
{
    m_loadEvents.emplace_back(isMainFrame ? "finish" : "finish frame");
}

void BrowserTest::onDocumentReady(WebView& view)
{
    m_loadEvents.emplace_back("ready");
    view.focus();
}

void BrowserTest::onChangeFocus(WebView&, FocusedElementType type)
{
    m_focusChanges.push_back(type);
}

void BrowserTest::onConsoleMessage(WebView&, const std::string& message, int, const std::string&)
{
    m_console.push_back(message);
}

void BrowserTest::onMethodCall(WebView& view, RemoteId object, const std::string& method, const JSArray& arguments)
{
    onMethodCallWithResult(view, object, method, arguments);
}

JSValue BrowserTest::onMethodCallWithResult(WebView&, RemoteId, const std::string&, const JSArray& arguments)
{
    // The page's first argument names the handler and the rest go to it: `Native.call('sum', 4)`
    // runs `m_handlers["sum"]` with [4]. A name without a handler makes `at` throw.
    return m_handlers.at(arguments.at(0).asString())({arguments.begin() + 1, arguments.end()});
}

} // namespace kro::browser
