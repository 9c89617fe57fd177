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

/// Makes the functions of the base library that could bring the machine down raise errors instead.
void guardBaseLibrary();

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
