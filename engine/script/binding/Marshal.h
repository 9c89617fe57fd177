#pragma once

// What the binding templates are compiled against: all work on the machine's stack is done out of line, so that they
// stay small and no user of a binding sees the machine's own header. Every function throws ScriptException for a value
// that does not fit.

#include "engine/script/binding/Object.h"
#include "engine/tools/WeakRef.h"

#include <string_view>

struct SQVM;

namespace kro::script::detail {

struct StackSlot {
    SQVM* vm;
    int index;
};

/// Gives access to the main stack and restores its height afterwards.
class Stack {
public:
    Stack();
    Stack(const Stack&) = delete;
    Stack& operator=(const Stack&) = delete;
    ~Stack();

    [[nodiscard]] SQVM* vm() const { return m_vm; }
    [[nodiscard]] StackSlot top() const;
    StackSlot push(const Object& object);

    [[nodiscard]] static Object read(StackSlot slot);
    static void push(SQVM* vm, const Object& object);

private:
    SQVM* m_vm;
    int m_height;
};

struct ClassRecord;

/// What is known of one C++ type at run time. Its address is the type's identity.
struct TypeInfo {
    const TypeInfo* base = nullptr;
    /// Null until a Class of the type has been made.
    ClassRecord* scriptClass = nullptr;
};

template <class T>
inline constinit TypeInfo typeInfo;

[[nodiscard]] Type typeAt(StackSlot slot);
void requireType(StackSlot slot, Type type);

[[nodiscard]] bool readBool(StackSlot slot);
[[nodiscard]] std::int32_t readInteger(StackSlot slot);
[[nodiscard]] double readNumber(StackSlot slot);
/// Views a string where it is; the text form of another value is made in `buffer`.
[[nodiscard]] std::string_view readText(StackSlot slot, std::string& buffer);
[[nodiscard]] void* readValue(StackSlot slot, const TypeInfo& type);
/// A handle to a living object.
[[nodiscard]] tools::WeakId readHandle(StackSlot slot, const TypeInfo& type);
/// The same, or an empty handle for a value that stands for no native object.
[[nodiscard]] tools::WeakId readOptionalHandle(StackSlot slot, const TypeInfo& type);
[[noreturn]] void throwGone(const TypeInfo& type);

// These two answer null instead of throwing.
[[nodiscard]] void* findValue(StackSlot slot, const TypeInfo& type);
[[nodiscard]] tools::Trackable* findObject(StackSlot slot, const TypeInfo& type);

void pushNull(SQVM* vm);
void pushBool(SQVM* vm, bool value);
void pushInteger(SQVM* vm, std::int32_t value);
void pushFloat(SQVM* vm, float value);
void pushText(SQVM* vm, std::string_view text);
void pushArray(SQVM* vm);
/// Moves the top value to the end of the array below it.
void appendToArray(SQVM* vm);
/// A new instance with a copy of the payload: the value itself, or the WeakId of a Trackable.
void pushInstance(SQVM* vm, const TypeInfo& type, const void* payload);

} // namespace kro::script::detail
