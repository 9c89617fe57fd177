/*
 * Keeps the native counterparts of the page's objects by name and routes the page's method calls
 * to them. The bridge registers itself as the view's method handler for its whole life. A call
 * arrives with a remote id, which leads to an object, then to the function bound under the
 * method's name, and the result goes back to the page. Objects that leave the map are retired, so
 * weak references to them turn null even if someone still holds the object.
 */
#include "engine/ui/UIScriptBridge.h"

#include "engine/browser/WebView.h"
#include "engine/tools/Log.h"

#include <new>

namespace kro::ui {
namespace {

const char* describe(browser::Error error)
{
    switch (error) {
    case browser::Error::BadParameters:
        return "Bad parameters were supplied.";
    case browser::Error::ObjectGone:
        return "The object no longer exists.";
    case browser::Error::ConnectionGone:
        return "The IPC connection no longest exists.";
    case browser::Error::TimedOut:
        return "The operation timed out.";
    case browser::Error::WebViewGone:
        return "The WebView no longer exists.";
    case browser::Error::Generic:
        return "A generic error was encountered.";
    default:
        return "";
    }
}

} // namespace

UIScriptBridge::UIScriptBridge(browser::WebView& webView) : m_webView(webView)
{
    m_webView.setJSMethodHandler(this);
}

UIScriptBridge::~UIScriptBridge()
{
    // Detached before the objects go, so that no call from the page can reach a bridge that is
    // being taken down.
    m_webView.setJSMethodHandler(nullptr);
    clear();
}

UIScriptObject* UIScriptBridge::getGlobalObject(const std::string& name)
{
    if (UIScriptObject* object = findObject(name))
        return object;

    const browser::JSValue global = m_webView.createGlobalObject(name);
    // A failed creation yields a value that is not an object; the reason then comes from the
    // view's last error.
    if (global.isObject())
        return createScreenObject(name, global.asObject(), {});
    tools::logCritical("UI", "Failed to create global script object \"", name,
                       "\". Error: ", describe(m_webView.getLastError()));
    return nullptr;
}

UIScriptObject* UIScriptBridge::createScreenObject(const std::string& name, const browser::JSObject& object,
                                                   const browser::JSValue& modules)
{
    // Registering the same page object again returns the present counterpart with its bindings and
    // components, and the new modules are not read. A different id under the same name means a new
    // page object, so the old counterpart is retired below.
    if (UIScriptObject* existing = findObject(name); existing && existing->getRemoteId() == object.getRemoteId())
        return existing;

    removeObject(name);
    try {
        return m_objects.emplace(name, tools::makeIntrusive<UIScriptObject>(object, name, modules)).first->second.get();
    } catch (const std::bad_alloc&) {
        tools::logCritical("UI", "Failed to create script object \"", name, "\". Error: Out of memory.");
        return nullptr;
    }
}

UIScriptObject* UIScriptBridge::findObject(const std::string& name) const
{
    const auto entry = m_objects.find(name);
    return entry != m_objects.end() ? entry->second.get() : nullptr;
}

UIScriptObject* UIScriptBridge::findObject(browser::RemoteId id) const
{
    // If several names share one id, the first in the order of names is found.
    for (const auto& [name, object] : m_objects) {
        if (object->getRemoteId() == id)
            return object.get();
    }
    return nullptr;
}

void UIScriptBridge::removeObject(const std::string& name)
{
    // extract takes the entry out of the map first and keeps it alive until retire is done, so the
    // name can no longer be found by then.
    if (const auto entry = m_objects.extract(name))
        entry.mapped()->retire();
}

void UIScriptBridge::clear()
{
    // Retiring comes before the map lets go, because a smart pointer elsewhere, such as the one
    // held during a call, may keep an object alive.
    for (const auto& [name, object] : m_objects)
        object->retire();
    m_objects.clear();
}

void UIScriptBridge::onMethodCall(browser::WebView& webView, browser::RemoteId id, const std::string& method,
                                  const browser::JSArray& arguments)
{
    // Calls without a result take the same path, and the value returned is dropped.
    onMethodCallWithResult(webView, id, method, arguments);
}

browser::JSValue UIScriptBridge::onMethodCallWithResult(browser::WebView&, browser::RemoteId id,
                                                        const std::string& method, const browser::JSArray& arguments)
{
    // Held, because the function may load another page.
    const tools::TIntrusiveSmartPointer<UIScriptObject> object = findObject(id);
    IUIScriptFunctionBinding* function = object ? object->findFunction(method) : nullptr;
    if (!function)
        return {};

    try {
        return function->invoke(arguments);
    } catch (const UIScriptFunctionParamException& error) {
        // Wrong arguments are the page's mistake, so they end as a log line and an undefined
        // result instead of an exception passing through the browser.
        tools::logError("UI", error.getMessage());
        return {};
    }
}

} // namespace kro::ui
