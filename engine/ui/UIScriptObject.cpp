/*
 * Wraps one page object with the components it contains and the native functions bound to it.
 * Components come from the modules list at construction or from registerComponent, and are
 * themselves objects of this type. Calls into the page go through the invoke methods, while calls
 * from the page find their function through findFunction. Retiring an object cuts the weak
 * references to it and to its components.
 */
#include "engine/ui/UIScriptObject.h"

#include "engine/tools/Log.h"

namespace kro::ui {

using browser::JSValue;

UIScriptObject::UIScriptObject(browser::JSObject object, std::string name, const JSValue& modules)
    : m_object(std::move(object))
    , m_name(std::move(name))
{
    // Anything but an array, such as the empty value used for global objects, means no components.
    if (!modules.isArray())
        return;
    for (const JSValue& entry : modules.asArray()) {
        if (!entry.isObject())
            continue;
        const JSValue& componentName = entry.asObject().getProperty("name");
        const JSValue& component = entry.asObject().getProperty("module");
        // Entries look like {name: "list", module: {...}}. Those without a text name and an object
        // are skipped silently, while an empty or repeated name reaches registerComponent and is
        // logged there.
        if (componentName.isString() && component.isObject())
            registerComponent(componentName.asString(), component);
    }
}

bool UIScriptObject::registerComponent(const std::string& name, const JSValue& value)
{
    std::string problem;
    if (name.empty())
        problem = value.isObject() ? "Invalid component name." : "Invalid component name and object.";
    else if (!value.isObject())
        problem = "Invalid object.";
    else if (m_components.contains(name))
        problem = tools::concat("Component \"", name, "\" already registered.");

    if (!problem.empty()) {
        tools::logError("UI", "Failed to register component. Error: ", problem);
        return false;
    }
    // Made without a modules list, so a component starts with no components of its own.
    m_components.emplace(name, tools::makeIntrusive<UIScriptObject>(value.asObject(), name));
    return true;
}

UIScriptObject* UIScriptObject::queryComponent(std::string_view name) const
{
    if (const auto entry = m_components.find(name); entry != m_components.end())
        return entry->second.get();

    // A failed query is logged here, so callers need only test for null;
    // UIScriptBridge::findObject, by contrast, stays silent.
    if (name.empty())
        tools::logError("UI", "Failed to query component. Error: No component name given.");
    else
        tools::logError("UI", "Failed to query component. Error: Invalid component name \"", name, "\".");
    return nullptr;
}

UIScriptObject* UIScriptObject::queryComponentById(browser::RemoteId id) const
{
    for (const auto& [name, component] : m_components) {
        if (component->getRemoteId() == id)
            return component.get();
    }
    tools::logError("UI", "Failed to query component. Error: Invalid component id \"", id, "\".");
    return nullptr;
}

JSValue UIScriptObject::invoke(std::string_view method) const
{
    // Waits for the page's answer, and the page may call native functions meanwhile. Such a call
    // can retire this object, so callers should hold on to it if they use it afterwards.
    return m_object.invoke(method, {});
}

JSValue UIScriptObject::invoke(std::string_view method, JSValue argument) const
{
    return m_object.invoke(method, {std::move(argument)});
}

void UIScriptObject::invokeAsync(std::string_view method) const
{
    m_object.invokeAsync(method, {});
}

void UIScriptObject::invokeAsync(std::string_view method, JSValue argument) const
{
    m_object.invokeAsync(method, {std::move(argument)});
}

void UIScriptObject::invokeAsyncString(std::string_view method, std::string_view text) const
{
    invokeAsync(method, toJSValue(text));
}

void UIScriptObject::bindFunction(const std::string& method, std::unique_ptr<IUIScriptFunctionBinding> binding)
{
    // Read before the move below, which leaves the pointer empty.
    const bool hasResult = binding->hasResult();
    // The first binding of a name stays. Only then is the page told of the method, with the kind
    // of call that matches the binding, so the two cannot disagree.
    if (m_bindings.try_emplace(method, std::move(binding)).second)
        m_object.setCustomMethod(method, hasResult);
}

IUIScriptFunctionBinding* UIScriptObject::findFunction(std::string_view method) const
{
    const auto entry = m_bindings.find(method);
    return entry != m_bindings.end() ? entry->second.get() : nullptr;
}

void UIScriptObject::retire()
{
    // Only weak references end here; the object itself lives until its last smart pointer goes, so
    // a native function that is running can still return.
    revokeWeakRefs();
    for (const auto& [name, component] : m_components)
        component->retire();
}

JSValue toJSValue(std::string_view text)
{
    // An empty text reaches the page as null, not as "". This applies to console lines and tags
    // and to invokeAsyncString too, so page code has to expect null there.
    return text.empty() ? JSValue::null() : JSValue(std::string(text));
}

} // namespace kro::ui
