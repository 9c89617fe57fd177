/*
 * Converts between slots of the machine's stack and C++ values. Readers check the type in the slot
 * and throw when it does not fit, except readBool, which takes any value, and readText, which
 * falls back on the text form. Each push function adds one value on top, while appendToArray takes
 * one off.
 */
#include "engine/script/binding/Internals.h"
#include "engine/tools/Math.h"

namespace kro::script::detail {

namespace {

// The copy holds no reference, so it is good only while the slot keeps the value alive.
HSQOBJECT rawAt(StackSlot slot)
{
    HSQOBJECT raw;
    sq_getstackobj(slot.vm, slot.index, &raw);
    return raw;
}

[[noreturn]] void throwWrongType(StackSlot slot, const char* expected)
{
    throwError("wrong type: expected ", expected, ", got ", nameOf(typeAt(slot)));
}

// Points into the machine's own string. The length is asked for, so zero bytes inside the text
// survive.
std::string_view stringAt(StackSlot slot)
{
    const HSQOBJECT raw = rawAt(slot);
    return {sq_objtostring(&raw), static_cast<std::size_t>(sq_getsize(slot.vm, slot.index))};
}

} // namespace

const char* nameOf(Type type)
{
    // In the order of the enumeration, and as the script operator `typeof` spells them.
    static constexpr const char* kNames[] = {"null",   "bool",     "integer",  "float",     "string",   "table",
                                             "array",  "function", "function", "generator", "userdata", "userdata",
                                             "thread", "class",    "instance", "weakref",   "internal"};
    // Type::Internal must stay the last enumerator for this to catch a missing name.
    static_assert(std::size(kNames) == static_cast<std::size_t>(Type::Internal) + 1);
    return kNames[static_cast<std::size_t>(type)];
}

void requireType(StackSlot slot, Type type)
{
    if (typeAt(slot) != type)
        throwWrongType(slot, nameOf(type));
}

// Follows the script's idea of truth: null, false, 0 and 0.0 are false, while an empty string is
// true.
bool readBool(StackSlot slot)
{
    SQBool value;
    sq_tobool(slot.vm, slot.index, &value);
    return value != SQFalse;
}

std::int32_t readInteger(StackSlot slot)
{
    const HSQOBJECT raw = rawAt(slot);
    if (sq_isinteger(raw))
        return static_cast<std::int32_t>(raw._unVal.nInteger);
    if (!sq_isfloat(raw))
        throwWrongType(slot, "number");
    return tools::toInt32(raw._unVal.fFloat);
}

double readNumber(StackSlot slot)
{
    const HSQOBJECT raw = rawAt(slot);
    if (sq_isfloat(raw))
        return raw._unVal.fFloat;
    if (!sq_isinteger(raw))
        throwWrongType(slot, "number");
    // Exact up to 2^53; larger integers may be rounded.
    return static_cast<double>(raw._unVal.nInteger);
}

std::string_view readText(StackSlot slot, std::string& buffer)
{
    if (sq_gettype(slot.vm, slot.index) == OT_STRING)
        return stringAt(slot);

    if (SQ_FAILED(sq_tostring(slot.vm, slot.index)))
        throwError("the ", nameOf(typeAt(slot)), " has no text form: its _tostring failed");
    // Copied before the pop, which may free the string. The returned view then depends on the
    // buffer, so the buffer must outlive it.
    buffer = stringAt({slot.vm, -1});
    sq_poptop(slot.vm);
    return buffer;
}

void pushNull(SQVM* vm)
{
    sq_pushnull(vm);
}

void pushBool(SQVM* vm, bool value)
{
    sq_pushbool(vm, value);
}

void pushInteger(SQVM* vm, std::int32_t value)
{
    sq_pushinteger(vm, value);
}

void pushFloat(SQVM* vm, float value)
{
    sq_pushfloat(vm, value);
}

void pushText(SQVM* vm, std::string_view text)
{
    // An empty view may have no data, for which the machine would push null.
    sq_pushstring(vm, text.empty() ? "" : text.data(), static_cast<SQInteger>(text.size()));
}

void pushArray(SQVM* vm)
{
    sq_newarray(vm, 0);
}

void appendToArray(SQVM* vm)
{
    // The value is at -1 and the array at -2. The append pops the value, which leaves the array on
    // top for the next one.
    sq_arrayappend(vm, -2);
}

} // namespace kro::script::detail
