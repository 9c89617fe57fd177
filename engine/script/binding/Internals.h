#pragma once

// Shared by the sources of this folder, which alone see the machine's C interface.

#include "engine/script/ScriptException.h"
#include "engine/script/binding/Class.h"

#include <squirrel.h>

#include <span>

namespace kro::script::detail {

/// The main thread of the open machine, or null. Native code always calls scripts on it, also from a coroutine.
inline HSQUIRRELVM s_vm = nullptr;
/// Changes whenever a machine closes, which turns every Object of that machine into null.
inline std::uint32_t s_session = 1;
/// The innermost last.
inline std::vector<HSQUIRRELVM> s_runningCoroutines;

/// A script that is deeper in calls than this is taken to recurse without end.
inline constexpr SQInteger kMaxCallDepth = 65'536;

/// The count of values that a native function with a free variable must ask for. Scripts can call without even a
/// `this`, and a bound environment would then overwrite the variable.
inline constexpr SQInteger kAtLeastThis = -1;

struct Property {
    Object name;
    Native getter;
    /// Without a thunk when the property is read-only.
    Native setter;
};

struct ClassRecord {
    TypeInfo& type;
    std::string name;
    PayloadTraits traits;
    void (*construct)(void* payload) = nullptr;
    Object scriptClass;
    std::vector<Property> properties;
    /// The identities of the properties' names, packed for searching. Strings are interned.
    std::vector<std::uint64_t> propertyKeys;
};

/// What a "CppInstance" holds.
struct TypedHandle {
    tools::WeakId handle;
    const TypeInfo* type;
};

/// The type tag of the user data of a "CppInstance".
inline constexpr SQUserPointer kTypedHandleTag = &typeInfo<TypedHandle>;
inline constexpr std::string_view kCppInstanceKey = "CppInstance";

[[nodiscard]] const char* nameOf(Type type);
/// A value as error reports show it, without running any script; nothing for the machine's internal types.
[[nodiscard]] std::optional<std::string> describe(StackSlot slot);

/// Pushes a native function that runs the form with the call's count of arguments: a method of `receiver`, a function
/// that belongs to `owner`, or, with neither, a free one.
void pushFunction(SQVM* vm, std::string_view name, Arity arity, std::span<const Native> forms,
                  const ClassRecord* receiver, tools::WeakId owner);

/// Pushes the program of a source text. A failure also sets the machine's last error.
[[nodiscard]] SQRESULT compileSource(HSQUIRRELVM vm, std::string_view source, const std::string& sourceName);

/// The only way from the machine into C++: the machine is built without exceptions, so none may pass through it.
template <SQInteger (*Body)(HSQUIRRELVM)>
SQInteger trampoline(HSQUIRRELVM vm) noexcept
{
    try {
        return Body(vm);
    } catch (const std::exception& error) {
        return sq_throwerror(vm, error.what());
    } catch (...) {
        return sq_throwerror(vm, "unknown native error");
    }
}

/// Pushes user data that holds a `T`, which is destroyed with it.
template <class T, class... Args>
T& pushUserData(SQVM* vm, Args&&... args)
{
    static_assert(alignof(T) <= SQ_ALIGNMENT);
    T* data = new (sq_newuserdata(vm, sizeof(T))) T(std::forward<Args>(args)...);
    if constexpr (!std::is_trivially_destructible_v<T>) {
        sq_setreleasehook(vm, -1, [](SQUserPointer released, SQInteger) -> SQInteger {
            static_cast<T*>(released)->~T();
            return 1;
        });
    }
    return *data;
}

} // namespace kro::script::detail
