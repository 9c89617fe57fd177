/*
 * Wraps a test's HTML in a page with a screen and a component, serves it from the data folder and
 * runs the engine until the page has got somewhere. Tests look into the page through its screen
 * object, whose `evaluate` answers in JSON. Waiting goes through `runUntil`, which moves the clock
 * and updates web core and resources before each check.
 */
#include "tests/ui/support/UIWorld.h"

#include "engine/browser/WebView.h"
#include "engine/tools/String.h"
#include "engine/ui/UIScriptBridge.h"

namespace test {
namespace {

using namespace kro;

constexpr std::chrono::milliseconds kFrameTime{20};

// The indirect `(0, eval)` runs code in the global scope, where it reaches the page's own
// variables. `JSON.stringify` gives no text for an undefined value, hence the fallback.
constexpr std::string_view kPageStart = R"(<!DOCTYPE html><meta charset="utf-8">
<style>body { margin: 0 } .box { position: absolute; box-sizing: border-box; width: 100px; height: 100px }</style>
<script>
    const heard = [];
    const makeObject = name => ({
        onConnection(value) { heard.push([name, value]); },
        onDisconnection() { heard.push([name]); },
        evaluate: code => JSON.stringify((0, eval)(code)) ?? "undefined",
    });
    const page = makeObject("page");
    const part = makeObject("part");
</script>
<body>)";

// Comes after the body, so that the body's scripts can add methods to `page` before it is
// registered.
constexpr std::string_view kPageEnd = R"(
<script>UI.registerScreens([{ name: "Main", instance: page, modules: [{ name: "Part", module: part }] }]);</script>)";

} // namespace

UIWorld::UIWorld(std::chrono::milliseconds hangTimeout) : m_ui(browser::WebConfig{.hangTimeout = hangTimeout})
{
}

void UIWorld::load(const std::string& body)
{
    write("ui/test.html", tools::concat(kPageStart, body, kPageEnd));
    getView().loadURL("asset://data/ui/test.html");
    EXPECT_TRUE(runUntil([this] { return findScreen() && !getView().getWebView().isLoading(); }));
}

ui::UIScriptObject* UIWorld::findScreen(const std::string& name)
{
    return getView().getBridge().findObject(name);
}

std::string UIWorld::evaluate(const std::string& code)
{
    const ui::UIScriptObject* screen = findScreen();
    // Without a screen the value stays empty, is no string, and gives the failure text below
    // instead of a crash.
    const browser::JSValue json = screen ? screen->invoke("evaluate", code) : browser::JSValue();
    return json.isString() ? json.asString() : "(the call failed)";
}

bool UIWorld::runUntil(const std::function<bool()>& isDone)
{
    return dispatchUntil([&] {
        step(kFrameTime);
        m_ui->getWebCore().update();
        getResources().update();
        return isDone();
    });
}

testing::AssertionResult UIWorld::becomes(const std::string& code, const std::string& json)
{
    if (runUntil([&] { return evaluate(code) == json; }))
        return testing::AssertionSuccess();
    // Evaluates once more, so the message shows the last value rather than just a timeout.
    return testing::AssertionFailure() << code << " is " << evaluate(code);
}

void UIWorld::resetGraphics()
{
    SceneWorld::resetGraphics();
    // After `closeUI` there is no user interface left to tell.
    if (m_ui)
        m_ui->onResize();
}

} // namespace test
