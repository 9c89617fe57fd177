#pragma once

#include "engine/browser/Listeners.h"
#include "engine/ui/UIScriptObject.h"

namespace kro::ui {

/// The screens and built-in objects of the present page, which share one set of names. It passes the page's calls on
/// to their native functions.
class UIScriptBridge final : private browser::JSMethodHandler {
public:
    explicit UIScriptBridge(browser::WebView& webView);
    ~UIScriptBridge() override;

    /// Finds or makes an object that the pages loaded from now on see under that name. Null on failure.
    UIScriptObject* getGlobalObject(const std::string& name);
    /// Replaces the object of that name, unless it stands for the same page object. Null when out of memory.
    UIScriptObject* createScreenObject(const std::string& name, const browser::JSObject& object,
                                       const browser::JSValue& modules);

    // Components are not found here.
    [[nodiscard]] UIScriptObject* findObject(const std::string& name) const;
    [[nodiscard]] UIScriptObject* findObject(browser::RemoteId id) const;

    void removeObject(const std::string& name);
    void clear();

private:
    void onMethodCall(browser::WebView& webView, browser::RemoteId id, const std::string& method,
                      const browser::JSArray& arguments) override;
    browser::JSValue onMethodCallWithResult(browser::WebView&, browser::RemoteId id, const std::string& method,
                                            const browser::JSArray& arguments) override;

    browser::WebView& m_webView;
    /// By name only: a page may register one object under several names, and a page has few screens.
    std::map<std::string, tools::TIntrusiveSmartPointer<UIScriptObject>> m_objects;
};

} // namespace kro::ui
