#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

/// Values on their way to or from a page.
///
/// - A value is a finite tree and a copy: nothing is shared with the page. Where a page's value contains itself, or is
///   nested deeper than `kMaxValueDepth`, it is cut: the property is missing, the element undefined.
/// - Strings are UTF-8 and cross as data. Invalid bytes and lone surrogates arrive as U+FFFD.
/// - A page's number is an integer when it is whole and fits 32 bits, otherwise a double.
/// - Functions do not cross; `JSObject::hasMethod` tells which ones an object has. A page object's properties are its
///   own enumerable ones that are neither functions nor undefined.
namespace kro::browser {

namespace detail {
struct RemoteObject;
}

constexpr int kMaxValueDepth = 128;

/// The same page object always has the same id, and the objects of later pages get new ones. Fits 31 bits.
using RemoteId = std::uint32_t;

enum class Error {
    None,
    BadParameters,
    ObjectGone,     ///< The object's page has been replaced.
    ConnectionGone, ///< The page's process has died.
    TimedOut,       ///< The page hangs.
    WebViewGone,
    Generic, ///< The method is missing or threw, or calls are nested too deeply.
};

class JSValue;
using JSArray = std::vector<JSValue>;

/// Named values; cheap to copy. An object that came from a page is *remote*: it holds the properties as they were at
/// that moment, and keeps the page's object alive and callable. It may safely outlive its page and its view.
class JSObject {
public:
    using Property = std::pair<std::string, JSValue>;

    /// An empty local object.
    JSObject() = default;
    explicit JSObject(std::shared_ptr<const detail::RemoteObject> remote) : m_remote(std::move(remote)) {}

    /// 0 for a local object.
    [[nodiscard]] RemoteId getRemoteId() const;

    /// In the order in which they were added, or in which the page lists them.
    [[nodiscard]] const std::vector<Property>& getProperties() const;
    [[nodiscard]] bool hasProperty(std::string_view name) const;
    /// Undefined when missing. The reference lives as long as this object stays unchanged.
    [[nodiscard]] const JSValue& getProperty(std::string_view name) const;
    /// `name` must be new. Changes this copy only, never the page.
    void addProperty(std::string name, JSValue value);

    /// Inherited methods count.
    [[nodiscard]] bool hasMethod(std::string_view name) const;

    /// Declares a method of a global object (`WebView::createGlobalObject`) for the pages loaded from now on; their
    /// calls go to the view's `JSMethodHandler`. A page waits only for methods with a result.
    void setCustomMethod(const std::string& name, bool hasResult);

    /// Runs the page's method, after every asynchronous call made before, and waits for its result; undefined on
    /// failure. The page may call the method handler meanwhile, and the handler may destroy this object or the view.
    JSValue invoke(std::string_view method, const JSArray& arguments) const;
    /// Queues the call and returns at once. Calls run in order, from the next `WebCore::update` or `invoke` on.
    void invokeAsync(std::string_view method, const JSArray& arguments) const;

    /// Why the object cannot be called any more, or else how its last call ended.
    [[nodiscard]] Error getLastError() const;

private:
    std::shared_ptr<std::vector<Property>> m_properties; ///< Shared between copies until one of them changes.
    std::shared_ptr<const detail::RemoteObject> m_remote;
};

/// Undefined, null, a boolean, an integer, a double, a string, an object or an array.
class JSValue {
public:
    enum class Type { Undefined, Null, Boolean, Integer, Double, String, Object, Array };

    JSValue() = default;
    JSValue(bool value) : m_value(value) {}
    JSValue(std::int32_t value) : m_value(value) {}
    JSValue(double value) : m_value(value) {}
    JSValue(std::string value) : m_value(std::move(value)) {}
    JSValue(const char* value) : m_value(std::string(value)) {}
    JSValue(JSObject value) : m_value(std::move(value)) {}
    JSValue(JSArray value) : m_value(std::move(value)) {}
    JSValue(const void*) = delete; // would become a boolean

    static JSValue null();

    [[nodiscard]] Type getType() const { return static_cast<Type>(m_value.index()); }
    [[nodiscard]] bool isUndefined() const { return getType() == Type::Undefined; }
    [[nodiscard]] bool isNull() const { return getType() == Type::Null; }
    [[nodiscard]] bool isBoolean() const { return getType() == Type::Boolean; }
    [[nodiscard]] bool isInteger() const { return getType() == Type::Integer; }
    [[nodiscard]] bool isDouble() const { return getType() == Type::Double; }
    [[nodiscard]] bool isString() const { return getType() == Type::String; }
    [[nodiscard]] bool isObject() const { return getType() == Type::Object; }
    [[nodiscard]] bool isArray() const { return getType() == Type::Array; }

    /// @name Each requires the value to be of that type, and throws `std::bad_variant_access` otherwise.
    /// @{
    [[nodiscard]] bool asBoolean() const { return std::get<bool>(m_value); }
    [[nodiscard]] std::int32_t asInteger() const { return std::get<std::int32_t>(m_value); }
    [[nodiscard]] double asDouble() const { return std::get<double>(m_value); }
    [[nodiscard]] const std::string& asString() const { return std::get<std::string>(m_value); }
    [[nodiscard]] const JSObject& asObject() const { return std::get<JSObject>(m_value); }
    [[nodiscard]] const JSArray& asArray() const { return std::get<JSArray>(m_value); }
    /// @}

private:
    std::variant<std::monostate, std::nullptr_t, bool, std::int32_t, double, std::string, JSObject, JSArray> m_value;
};

} // namespace kro::browser
