/*
 * Runs one web page as a layer over the game: input goes in, page events go out to listeners, and
 * script calls reach the page's objects by remote id. Loading clears the old objects, binds the
 * built-in functions and then starts the page, which hands its screens back through
 * "UI.registerScreens". Listeners may load another page from inside a callback, so m_loadCount
 * marks the current load and the step that sees it change gives up the rest of its work. Screens
 * and components are looked up afresh in the bridge for each call.
 */
#include "engine/ui/UIView.h"

#include "engine/browser/BitmapSurface.h"
#include "engine/browser/WebSession.h"
#include "engine/browser/WebView.h"
#include "engine/input/InputManager.h"
#include "engine/tools/Log.h"
#include "engine/ui/PageApi.h"
#include "engine/ui/PageInput.h"
#include "engine/ui/UICursor.h"
#include "engine/ui/UIScriptBridge.h"
#include "engine/ui/UIViewRenderer.h"

#include <algorithm>

namespace kro::ui {
namespace {

using browser::JSValue;
using browser::RemoteId;

// Shared by onKeyEvent and onChangeFocus, so that both mean the same by a text field.
bool takesText(browser::FocusedElementType type)
{
    return type == browser::FocusedElementType::TextInput || type == browser::FocusedElementType::EditableContent;
}

// The marker may stand anywhere, so a prefix before it does no harm. The result is a view into
// `text` and must not outlive it; a marker at the very end gives an empty view, not nothing.
std::optional<std::string_view> findTextAfter(std::string_view text, std::string_view marker)
{
    const std::size_t position = text.find(marker);
    return position != std::string_view::npos ? std::optional(text.substr(position + marker.size())) : std::nullopt;
}

// std::function deduces the signature from the pointer or lambda, so `function` must have exactly
// one: an overloaded name or a generic lambda does not compile here.
template <class Function>
void bindFunction(UIScriptObject& object, const std::string& method, Function function)
{
    UIScriptFunctionBinding binding(std::function{function});
    object.bindFunction(method, std::make_unique<decltype(binding)>(std::move(binding)));
}

} // namespace

// The web view must not be null. It is declared first, so it exists before the bridge that refers
// to it and is destroyed after it.
UIView::UIView(std::unique_ptr<browser::WebView> webView, vec2i size)
    : m_webView(std::move(webView))
    , m_renderer(std::make_unique<UIViewRenderer>(size))
    , m_cursor(std::make_unique<UICursor>())
    , m_bridge(std::make_unique<UIScriptBridge>(*m_webView))
{
    m_webView->setLoadListener(this);
    m_webView->setViewListener(this);
    m_webView->setTransparent(true);

    // `this` is the key by which the destructor removes both listeners, and the lambdas hold it
    // too.
    input::InputManager& input = input::InputManager::instance();
    input.addPointerListener(this, [this](const input::Pointer::Event& event) { return onPointerEvent(event); });
    input.addKeyListener(this, [this](const input::Key::Event& event) { return onKeyEvent(event); });
}

// Input is cut off first, then the listeners get a last onBeforeLoad while all members still
// exist. The web view is detached before it is destroyed, as it goes last and would otherwise call
// into a view that is mostly gone.
UIView::~UIView()
{
    input::InputManager::instance().removeListener(this);
    notify([this](IUIViewListener& listener) { listener.onBeforeLoad(*this); });
    m_webView->setLoadListener(nullptr);
    m_webView->setViewListener(nullptr);
}

void UIView::addListener(IUIViewListener* listener)
{
    m_listeners.push_back(listener);
}

void UIView::removeListener(IUIViewListener* listener)
{
    if (const auto entry = std::ranges::find(m_listeners, listener); entry != m_listeners.end())
        m_listeners.erase(entry);
}

// Walks a copy, because listeners may add or remove others while they are told. One added during
// the round waits for the next round; one removed is skipped.
bool UIView::notify(tools::FunctionRef<void(IUIViewListener&)> tell)
{
    const std::uint32_t loadCount = m_loadCount;
    for (IUIViewListener* listener : std::vector(m_listeners)) {
        // Only compares the pointer, so a listener that was removed and destroyed earlier in the
        // round is not touched.
        if (std::ranges::count(m_listeners, listener) > 0)
            tell(*listener);
        if (m_loadCount != loadCount)
            return false;
    }
    return true;
}

// Raising the count first stops every round still under way for the older load. If a listener
// answers onBeforeLoad of page A (count 1) by loading B (count 2), B is set up completely, then
// A's notify sees 2 instead of 1 and A returns before it can clear B's objects.
void UIView::loadURL(std::string url)
{
    ++m_loadCount;
    if (!notify([this](IUIViewListener& listener) { listener.onBeforeLoad(*this); }))
        return;

    // Bindings reach only pages loaded after them, so the built-ins and whatever listeners add
    // must be in place before loadUrl; clearing later would drop them again.
    m_webView->getSession().clearCache();
    m_bridge->clear();
    registerBuiltins();
    if (!notify([this](IUIViewListener& listener) { listener.onBuiltinsRegistered(*this); }))
        return;

    m_webView->loadUrl(url);
    m_url = std::move(url);
}

// Runs before onBuiltinsRegistered. As a name keeps its first binding, a listener cannot replace
// these methods on the same object.
void UIView::registerBuiltins()
{
    if (UIScriptObject* system = m_bridge->getGlobalObject("System"))
        bindFunction(*system, "openURL", &page::openURL);
    if (UIScriptObject* ui = m_bridge->getGlobalObject("UI"))
        bindFunction(*ui, "registerScreens", [this](const JSValue& screens) { registerScreens(screens); });
    if (UIScriptObject* scripts = m_bridge->getGlobalObject("SQ")) {
        bindFunction(*scripts, "execute", &page::execute);
        bindFunction(*scripts, "call", &page::call);
        bindFunction(*scripts, "callParam2", &page::callParam2);
        bindFunction(*scripts, "callParam3", &page::callParam3);
        bindFunction(*scripts, "asyncCall", &page::asyncCall);
    }
}

// Entries that are not objects are skipped. When a listener loads another page, the loop ends
// without onRegisterScreensEnd, since the remaining screens belong to a page that is gone.
void UIView::registerScreens(const JSValue& screens)
{
    if (!screens.isArray() || !notify([this](IUIViewListener& listener) { listener.onRegisterScreensBegin(*this); }))
        return;
    for (const JSValue& entry : screens.asArray()) {
        if (entry.isObject() && !registerScreen(entry.asObject()))
            return;
    }
    notify([this](IUIViewListener& listener) { listener.onRegisterScreensEnd(*this); });
}

// A malformed entry gives true, so that the entries after it are still registered. "modules" only
// has to be present, whatever its type.
bool UIView::registerScreen(const browser::JSObject& entry)
{
    const JSValue& name = entry.getProperty("name");
    const JSValue& instance = entry.getProperty("instance");
    if (!name.isString() || !instance.isObject() || !entry.hasProperty("modules"))
        return true;

    // This reference keeps the object in memory through the round, even if the page replaces the
    // screen meanwhile. A null screen is announced as well, so listeners must check the pointer.
    const tools::TIntrusiveSmartPointer<UIScriptObject> screen =
        m_bridge->createScreenObject(name.asString(), instance.asObject(), entry.getProperty("modules"));
    const bool isSamePage = notify([&](IUIViewListener& listener) {
        // An earlier listener's call may have made the page replace the screen.
        if (!screen || !screen->isRevoked())
            listener.onScreenRegistered(*this, screen.get());
    });
    if (screen)
        tools::logDebug("UI", "Screen \"", name.asString(), "\" successfully registered.");
    return isSamePage;
}

// The page gets every pointer event, even one that then goes on to the game; the result only
// decides whether the game sees it too.
bool UIView::onPointerEvent(const input::Pointer::Event& event)
{
    injectPointerEvent(*m_webView, event);
    m_isPointerOverUI = !isTransparentAt(event.x, event.y);
    return m_isPointerOverUI;
}

// Without a picture of the view's size, or outside it, the answer is false and the page keeps the
// event. An alpha of 1 is enough to count as covered. The bounds are tested first because
// getAlphaAt is reached only for pixels within the surface.
bool UIView::isTransparentAt(std::int32_t x, std::int32_t y)
{
    const browser::BitmapSurface* surface = m_renderer->findSurface(*m_webView);
    return surface && x >= 0 && y >= 0 && x < surface->getWidth() && y < surface->getHeight() &&
           surface->getAlphaAt(x, y) == 0;
}

bool UIView::onKeyEvent(const input::Key::Event& event)
{
    // Read before the key is injected, since the key itself may move the focus.
    const bool isTyping = takesText(m_webView->getFocusedElementType());
    // Outside a text field, browsers may take Backspace for "go back".
    if (isTyping || event.key != input::Key::Code::Backspace)
        m_webView->injectKeyboardEvent(toKeyboardEvent(event));
    return isTyping;
}

// The returned id is the one that callComponent and callComponentAsync expect as `component`.
std::optional<RemoteId> UIView::connectComponent(RemoteId host, std::string_view component, JSValue value)
{
    const UIScriptObject* screen = m_bridge->findObject(host);
    const UIScriptObject* target = screen ? screen->queryComponent(component) : nullptr;
    if (!target)
        return std::nullopt;
    target->invokeAsync("onConnection", std::move(value));
    return target->getRemoteId();
}

bool UIView::disconnectComponent(RemoteId host)
{
    const UIScriptObject* screen = m_bridge->findObject(host);
    if (screen)
        screen->invokeAsync("onDisconnection");
    return screen != nullptr;
}

// Nothing means that there is no such screen; an undefined value means that the call into the page
// failed. The page may run scripts while this waits, so the screen pointer is not used afterwards.
std::optional<JSValue> UIView::callHost(RemoteId host, std::string_view method, JSValue value)
{
    const UIScriptObject* screen = m_bridge->findObject(host);
    return screen ? std::optional(screen->invoke(method, std::move(value))) : std::nullopt;
}

bool UIView::callHostAsync(RemoteId host, std::string_view method, JSValue value)
{
    const UIScriptObject* screen = m_bridge->findObject(host);
    if (screen)
        screen->invokeAsync(method, std::move(value));
    return screen != nullptr;
}

std::optional<JSValue> UIView::callComponent(RemoteId host, RemoteId component, std::string_view method, JSValue value)
{
    const UIScriptObject* target = findComponent(host, component);
    return target ? std::optional(target->invoke(method, std::move(value))) : std::nullopt;
}

bool UIView::callComponentAsync(RemoteId host, RemoteId component, std::string_view method, JSValue value)
{
    const UIScriptObject* target = findComponent(host, component);
    if (target)
        target->invokeAsync(method, std::move(value));
    return target != nullptr;
}

// Searches only the components of the host screen, so the id of another screen's component gives
// null.
UIScriptObject* UIView::findComponent(RemoteId host, RemoteId component) const
{
    const UIScriptObject* screen = m_bridge->findObject(host);
    return screen ? screen->queryComponentById(component) : nullptr;
}

void UIView::onBeginLoadingFrame(browser::WebView&, bool)
{
    notify([this](IUIViewListener& listener) { listener.onBeginLoadingFrame(*this); });
}

void UIView::onFailLoadingFrame(browser::WebView&, const std::string& description)
{
    notify([&](IUIViewListener& listener) { listener.onFailLoadingFrame(*this, description); });
}

void UIView::onFinishLoadingFrame(browser::WebView&, bool)
{
    notify([this](IUIViewListener& listener) { listener.onFinishLoadingFrame(*this); });
}

void UIView::onDocumentReady(browser::WebView&)
{
    m_webView->focus();
    notify([this](IUIViewListener& listener) { listener.onDocumentReady(*this); });
}

void UIView::onChangeFocus(browser::WebView&, browser::FocusedElementType type)
{
    input::InputManager::instance().setCoalescing(!takesText(type));
}

// The first marker that matches decides. If "is not defined" is missing, `end` is npos and substr
// takes all the remaining text.
void UIView::onConsoleMessage(browser::WebView&, const std::string& message, int, const std::string&)
{
    if (const auto reference = findTextAfter(message, "ReferenceError:")) {
        const std::size_t end = reference->find(" is not defined");
        tools::logError("UI", "Reference error: \"", reference->substr(0, end),
                        end != std::string_view::npos ? "\" is not defined." : "\"");
    } else if (const auto syntax = findTextAfter(message, "SyntaxError:")) {
        tools::logError("UI", "Syntax error: \"", *syntax, '"');
    } else if (const auto type = findTextAfter(message, "TypeError:")) {
        tools::logError("UI", "Type error: \"", *type, '"');
    } else {
        tools::logDebug("UI", message);
    }
}

} // namespace kro::ui
