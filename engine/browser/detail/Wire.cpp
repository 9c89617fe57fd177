#include "engine/browser/detail/Wire.h"

#include "engine/browser/detail/Json.h"
#include "engine/browser/detail/RemoteObject.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kro::browser::detail {

namespace {

constexpr std::string_view kUndefined = R"(["u"])";

void appendNested(std::string& out, const JSValue& value, int depth);

void appendDouble(std::string& out, double number)
{
    if (std::isnan(number)) {
        out += R"(["n","NaN"])";
    } else if (std::isinf(number)) {
        out += number > 0 ? R"(["n","Infinity"])" : R"(["n","-Infinity"])";
    } else {
        char digits[32];
        out.append(digits, std::to_chars(std::begin(digits), std::end(digits), number).ptr);
    }
}

void appendElements(std::string& out, const JSArray& elements, int depth)
{
    out += R"(["a")";
    for (const JSValue& element : elements) {
        out += ',';
        appendNested(out, element, depth + 1);
    }
    out += ']';
}

void appendProperties(std::string& out, const JSObject& object, int depth)
{
    out += R"(["o")";
    for (const auto& [name, value] : object.getProperties()) {
        out += ',';
        appendJsonString(out, name);
        out += ',';
        appendNested(out, value, depth + 1);
    }
    out += ']';
}

void appendNested(std::string& out, const JSValue& value, int depth)
{
    using Type = JSValue::Type;
    switch (depth > kMaxValueDepth ? Type::Undefined : value.getType()) {
    case Type::Undefined:
        out += kUndefined;
        break;
    case Type::Null:
        out += "null";
        break;
    case Type::Boolean:
        out += value.asBoolean() ? "true" : "false";
        break;
    case Type::Integer:
        out += std::to_string(value.asInteger());
        break;
    case Type::Double:
        appendDouble(out, value.asDouble());
        break;
    case Type::String:
        appendJsonString(out, value.asString());
        break;
    case Type::Object:
        appendProperties(out, value.asObject(), depth);
        break;
    case Type::Array:
        appendElements(out, value.asArray(), depth);
        break;
    }
}

/// Undefined for a name that the page does not write.
JSValue nonFiniteNumber(std::string_view name)
{
    using Limits = std::numeric_limits<double>;
    if (name == "NaN")
        return Limits::quiet_NaN();
    if (name == "Infinity")
        return Limits::infinity();
    return name == "-Infinity" ? JSValue(-Limits::infinity()) : JSValue();
}

JSObject decodeObject(FieldReader& fields, const std::shared_ptr<const Lease>& lease, RemoteId& highestId)
{
    auto remote = std::make_shared<RemoteObject>();
    remote->lease = lease;
    remote->id = static_cast<RemoteId>(fields.nextInteger());
    remote->slot = fields.nextInteger();
    for (FieldReader methods(fields.next()); !methods.atEnd();)
        remote->methods.emplace_back(methods.nextString());
    highestId = std::max(highestId, remote->id);

    JSObject object(std::move(remote));
    while (!fields.atEnd()) {
        const std::string_view name = fields.nextString();
        if (JSValue value = decodeValue(fields.next(), lease, highestId); !value.isUndefined())
            object.addProperty(std::string(name), std::move(value));
    }
    return object;
}

} // namespace

void appendValue(std::string& out, const JSValue& value)
{
    appendNested(out, value, 0);
}

void appendArray(std::string& out, const JSArray& elements)
{
    appendElements(out, elements, 0);
}

JSValue decodeValue(const JSValue& data, const std::shared_ptr<const Lease>& lease, RemoteId& highestId)
{
    if (!data.isArray())
        return data;
    FieldReader fields(data);
    const std::string_view tag = fields.nextString();
    if (tag == "r")
        return decodeObject(fields, lease, highestId);
    if (tag == "n")
        return nonFiniteNumber(fields.nextString());
    if (tag != "a")
        return {};
    return decodeElements(data, lease, highestId);
}

JSArray decodeElements(const JSValue& data, const std::shared_ptr<const Lease>& lease, RemoteId& highestId)
{
    return data.isArray() ? decodeElements(data.asArray(), lease, highestId) : JSArray();
}

JSArray decodeElements(JSArray tagged, const std::shared_ptr<const Lease>& lease, RemoteId& highestId)
{
    if (tagged.empty() || !tagged.front().isString() || tagged.front().asString() != "a")
        return {};
    tagged.erase(tagged.begin());
    // Scalars stand for themselves.
    for (JSValue& element : tagged) {
        if (element.isArray())
            element = decodeValue(element, lease, highestId);
    }
    return tagged;
}

} // namespace kro::browser::detail
