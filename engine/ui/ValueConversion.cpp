/*
 * Copies values in both directions by recursion. Towards the page, PageValueBuilder walks tables
 * and arrays, remembering the containers it is inside and the bytes copied so far, to end cycles,
 * excessive depth and excessive size. Towards scripts, convertToScript and the two container
 * functions call each other. The exported functions add rules for the outermost value only, so the
 * same value can convert differently when it is nested.
 */
#include "engine/ui/ValueConversion.h"

#include "engine/tools/Log.h"

#include <algorithm>
#include <cstdio>

namespace kro::ui {
namespace {

using browser::JSArray;
using browser::JSObject;
using browser::JSValue;
using script::Type;

/// Tables that refer to each other are copied once for every way that leads to them, so a few dozen would fill any
/// memory.
constexpr std::size_t kMaxCopyBytes = std::size_t{32} << 20;

// The sizeof counts the terminating null, so the buffer fits "0x" and eight digits exactly: 255
// becomes 0x000000FF.
std::string formatPointer(std::uint32_t address)
{
    char text[sizeof "0x00000000"];
    std::snprintf(text, sizeof text, "0x%08X", address);
    return text;
}

// One builder serves one conversion, because the path, the byte count and the cut flag build up
// over the whole value.
class PageValueBuilder {
public:
    explicit PageValueBuilder(Functions functions) : m_functions(functions) {}

    /// Nothing for a value that pages do not see; undefined for one that is cut.
    std::optional<JSValue> convert(const script::Object& value)
    {
        switch (value.getType()) {
        case Type::Null:
            return JSValue::null();
        case Type::Bool:
            return value.isTrue();
        case Type::Integer:
            return value.as<std::int32_t>();
        case Type::Float:
            return value.as<double>();
        case Type::String:
            return copyText(value);
        case Type::Table:
        case Type::Array:
            return convertContainer(value);
        case Type::Closure:
            return describeFunction("[sq] function()");
        case Type::NativeClosure:
            return describeFunction("[c++] function()");
        case Type::Class:
            return "[sq] class";
        case Type::Instance:
            return "[sq] class instance";
        case Type::UserPointer:
            return formatPointer(static_cast<std::uint32_t>(value.getIdentity()));
        default:
            return std::nullopt;
        }
    }

    [[nodiscard]] bool hasCutForSize() const { return m_hasCutForSize; }

private:
    std::optional<JSValue> describeFunction(const char* text) const
    {
        return m_functions == Functions::Show ? std::optional<JSValue>(text) : std::nullopt;
    }

    std::string copyText(const script::Object& value)
    {
        auto text = value.as<std::string>();
        m_copiedBytes += text.size();
        return text;
    }

    // m_path holds only the containers still open. A table inside itself is therefore cut, while
    // one that appears twice side by side is copied twice. Each push needs its pop, or later
    // siblings would look like cycles.
    JSValue convertContainer(const script::Object& container)
    {
        if (m_path.size() >= browser::kMaxValueDepth || std::ranges::count(m_path, container.getIdentity()) > 0)
            return {};

        m_path.push_back(container.getIdentity());
        const std::vector<script::Slot> slots = container.getSlots();
        m_copiedBytes += slots.size() * sizeof(JSObject::Property);
        JSValue copy = container.isTable() ? JSValue(convertTableToJS(slots)) : JSValue(convertArrayToJS(slots));
        m_path.pop_back();
        return copy;
    }

    JSObject convertTableToJS(const std::vector<script::Slot>& slots)
    {
        JSObject object;
        for (const auto& [key, value] : slots) {
            if (!key.isString() || !hasRoom())
                continue;
            std::string name = copyText(key);
            // A table under this name, in any case, is replaced by a text and never walked.
            if (value.isTable() && tools::equalsIgnoreCase(name, "self"))
                object.addProperty(std::move(name), "[sq] self table");
            else if (std::optional<JSValue> property = convert(value); property && !property->isUndefined())
                object.addProperty(std::move(name), std::move(*property));
        }
        return object;
    }

    // Hidden values close the gap: [1, function, 2] arrives as [1, 2] under Functions::Hide. A cut
    // container stays as an undefined element and keeps its place.
    JSArray convertArrayToJS(const std::vector<script::Slot>& slots)
    {
        JSArray array;
        for (const script::Slot& slot : slots) {
            if (!hasRoom())
                break;
            if (std::optional<JSValue> element = convert(slot.value))
                array.push_back(std::move(*element));
        }
        return array;
    }

    // Asked before each entry. The byte count never falls, so the flag stays set once it is. A
    // value that passes the limit with its very last text is complete and not reported.
    bool hasRoom()
    {
        m_hasCutForSize = m_copiedBytes > kMaxCopyBytes;
        return !m_hasCutForSize;
    }

    Functions m_functions;
    /// The containers that are being copied, the outermost first.
    std::vector<std::uint64_t> m_path;
    std::size_t m_copiedBytes = 0;
    bool m_hasCutForSize = false;
};

script::Object convertToScript(const JSValue& value)
{
    switch (value.getType()) {
    case JSValue::Type::Boolean:
        return script::Object::from(value.asBoolean());
    case JSValue::Type::Integer:
        return script::Object::from(value.asInteger());
    case JSValue::Type::Double:
        return script::Object::from(value.asDouble());
    case JSValue::Type::String:
        return script::Object::from(value.asString());
    case JSValue::Type::Object:
        return convertJSObjectToTable(value.asObject());
    case JSValue::Type::Array:
        return convertJSArrayToArray(value.asArray());
    default:
        return {};
    }
}

} // namespace

JSValue convertVMValueToJS(const script::Object& value, Functions functions)
{
    // Only an outermost pointer becomes a number, the low 32 bits read as signed: 0x80000000 gives
    // -2147483648. Inside a container it is the text "0x80000000".
    if (value.getType() == Type::UserPointer)
        return static_cast<std::int32_t>(value.getIdentity());

    PageValueBuilder builder(functions);
    // A hidden function as the outermost value ends up as undefined.
    JSValue copy = builder.convert(value).value_or(JSValue());
    if (builder.hasCutForSize())
        tools::logError("UI", "Failed to convert all of a script value. Error: Value too large.");
    return copy;
}

// Arrays are dropped only as properties: {a: [1], b: {c: 2}} keeps just b, whereas an array inside
// an array is converted.
script::Table convertJSObjectToTable(const JSObject& object)
{
    script::Table table = script::Table::create();
    for (const auto& [name, value] : object.getProperties()) {
        if (!name.empty() && !value.isUndefined() && !value.isNull() && !value.isArray())
            table.set(name, convertToScript(value));
    }
    return table;
}

// Null and undefined elements become script nulls, so every index stays the same.
script::Array convertJSArrayToArray(const JSArray& array)
{
    script::Array elements = script::Array::create();
    for (const JSValue& element : array)
        elements.append(convertToScript(element));
    return elements;
}

// Null is passed on as a script null and still counts as an argument. Only an outermost boolean
// turns into an integer; one inside an object stays a boolean.
std::optional<script::Object> convertHostArgument(const JSValue& value)
{
    if (value.isUndefined())
        return std::nullopt;
    return value.isBoolean() ? script::Object::from(value.asBoolean() ? 1 : 0) : convertToScript(value);
}

script::Object convertCallResult(const JSValue& value)
{
    return value.isArray() ? script::Object() : convertToScript(value);
}

} // namespace kro::ui
