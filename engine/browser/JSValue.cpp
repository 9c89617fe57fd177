/*
 * Looks up and extends the properties of objects, and passes calls on to the bridge of the page
 * they came from. The bridge is held weakly, so a call first has to find it alive. How a call
 * ended is stored in the remote object, which copies share, so `getLastError` on one copy also
 * tells of calls made through another.
 */
#include "engine/browser/JSValue.h"

#include "engine/browser/detail/Bridge.h"
#include "engine/browser/detail/RemoteObject.h"

#include <algorithm>

namespace kro::browser {

namespace {

// Null for a local object, and once the bridge is gone.
std::shared_ptr<detail::Bridge> bridgeOf(const std::shared_ptr<const detail::RemoteObject>& remote)
{
    return remote ? remote->lease->bridge.lock() : nullptr;
}

} // namespace

JSValue JSValue::null()
{
    JSValue value;
    value.m_value = nullptr;
    return value;
}

RemoteId JSObject::getRemoteId() const
{
    return m_remote ? m_remote->id : 0;
}

const std::vector<JSObject::Property>& JSObject::getProperties() const
{
    static const std::vector<Property> s_none;
    return m_properties ? *m_properties : s_none;
}

bool JSObject::hasProperty(std::string_view name) const
{
    return std::ranges::find(getProperties(), name, &Property::first) != getProperties().end();
}

const JSValue& JSObject::getProperty(std::string_view name) const
{
    static const JSValue s_undefined;
    const auto found = std::ranges::find(getProperties(), name, &Property::first);
    return found != getProperties().end() ? found->second : s_undefined;
}

void JSObject::addProperty(std::string name, JSValue value)
{
    // A count of 0 means no list yet, and above 1 one shared with a copy; either way this object
    // gets its own before the append.
    if (m_properties.use_count() != 1)
        m_properties = std::make_shared<std::vector<Property>>(getProperties());
    m_properties->emplace_back(std::move(name), std::move(value));
}

bool JSObject::hasMethod(std::string_view name) const
{
    return m_remote && std::ranges::find(m_remote->methods, name) != m_remote->methods.end();
}

void JSObject::setCustomMethod(const std::string& name, bool hasResult)
{
    if (const auto bridge = bridgeOf(m_remote))
        m_remote->lastError =
            bridge->getGlobals().declareMethod(m_remote->id, name, hasResult) ? Error::None : Error::BadParameters;
}

JSValue JSObject::invoke(std::string_view method, const JSArray& arguments) const
{
    // A handler may destroy this object during the call; the local pointers keep what is used
    // after it alive.
    const auto remote = m_remote;
    const auto bridge = bridgeOf(remote);
    if (!bridge)
        return {};
    auto [value, error] = bridge->invoke(*remote, method, arguments);
    remote->lastError = error;
    return std::move(value);
}

void JSObject::invokeAsync(std::string_view method, const JSArray& arguments) const
{
    if (const auto bridge = bridgeOf(m_remote))
        m_remote->lastError = bridge->invokeAsync(*m_remote, method, arguments);
}

Error JSObject::getLastError() const
{
    if (!m_remote)
        return Error::None;
    const auto bridge = bridgeOf(m_remote);
    // An obstacle outranks the stored result: after a successful call, a lost bridge still gives
    // `WebViewGone`.
    const Error obstacle = bridge ? bridge->obstacleTo(*m_remote->lease) : Error::WebViewGone;
    return obstacle != Error::None ? obstacle : m_remote->lastError;
}

} // namespace kro::browser
