#pragma once

#include "engine/browser/JSValue.h"
#include "engine/tools/IntrusiveSmartPointer.h"
#include "engine/tools/WeakRef.h"
#include "engine/ui/UIScriptFunctionBinding.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kro::ui {

/// The native side of a page's object: a screen, one of its components, or a built-in object such as "SQ".
///
/// Weak references to it end when its screen is replaced or another page is loaded. The count only serves to keep it
/// in memory until the calls under way have returned.
class UIScriptObject final : public tools::ReferenceCounter, public tools::Trackable {
public:
    /// `modules` is an array of {name, module}; anything else in it, or in its place, is skipped.
    UIScriptObject(browser::JSObject object, std::string name, const browser::JSValue& modules = {});

    [[nodiscard]] const std::string& getName() const { return m_name; }
    [[nodiscard]] const browser::JSObject& getObject() const { return m_object; }
    [[nodiscard]] browser::RemoteId getRemoteId() const { return m_object.getRemoteId(); }

    // These three log an error when they fail.
    bool registerComponent(const std::string& name, const browser::JSValue& value);
    [[nodiscard]] UIScriptObject* queryComponent(std::string_view name) const;
    [[nodiscard]] UIScriptObject* queryComponentById(browser::RemoteId id) const;

    // Both wait for the page, which may call scripts meanwhile. Undefined on failure.
    browser::JSValue invoke(std::string_view method) const;
    browser::JSValue invoke(std::string_view method, browser::JSValue argument) const;

    void invokeAsync(std::string_view method) const;
    void invokeAsync(std::string_view method, browser::JSValue argument) const;
    /// An empty text arrives as null.
    void invokeAsyncString(std::string_view method, std::string_view text) const;

    /// Offers a native function to the pages loaded from now on. A name keeps its first binding.
    void bindFunction(const std::string& method, std::unique_ptr<IUIScriptFunctionBinding> binding);
    [[nodiscard]] IUIScriptFunctionBinding* findFunction(std::string_view method) const;

    /// Ends the weak references to this object and to its components.
    void retire();

private:
    browser::JSObject m_object;
    std::string m_name;
    std::map<std::string, std::unique_ptr<IUIScriptFunctionBinding>, std::less<>> m_bindings;
    std::map<std::string, tools::TIntrusiveSmartPointer<UIScriptObject>, std::less<>> m_components;
};

/// A text as the page receives it: null when it is empty.
[[nodiscard]] browser::JSValue toJSValue(std::string_view text);

} // namespace kro::ui
