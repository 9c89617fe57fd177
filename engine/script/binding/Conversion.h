#pragma once

// How C++ types cross to scripts and back.
//
//   C++                        from a script                                  to a script
//   bool                       any value, by its truth                        bool
//   integers                   the low 32 bits; a float is truncated          32-bit signed integer
//   float, double              any number, NaN and infinity included          float
//   enums                      -  (take an int and check it)                  integer
//   string, string_view        any value, in its text form                    string
//   Object                     any value                                      the value
//   Table, Array               a table, an array                              the value, or null
//   optional<T>                null or T                                      null or T
//   vector<T>                  an array of T                                  a new array
//   T& of a Trackable          an instance of Class<T>, or a table whose      T's getScriptTable() if it has one,
//                              "CppInstance" is a T                           else a new instance of Class<T>
//   T* of a Trackable          the same, or null for null and for any value   the same, or null; so do smart pointers
//                              that stands for no native object               and WeakRef
//   T with a Converter<T>      its fromScript                                 its toScript
//   any other T                an instance of Class<T>                        a new instance that owns a copy
//
// An object of another class, or one that is gone, is an error for T* as well. A Class is looked up when a value
// crosses, so it may be made later, and in a higher module, than the functions that use it.

#include "engine/script/binding/Marshal.h"
#include "engine/tools/IntrusiveSmartPointer.h"

#include <concepts>
#include <optional>

namespace kro::script {

/// Specialise it with `static T fromScript(const Object&)`, `static Object toScript(const T&)` or both, where every
/// binding that uses `T` sees it.
template <class T>
struct Converter {
};

/// Lets a `Derived` be given where a `Base` is asked for.
template <class Derived, class Base>
requires std::derived_from<Derived, Base> && std::derived_from<Base, tools::Trackable>
void declareBase()
{
    detail::typeInfo<Derived>.base = &detail::typeInfo<Base>;
}

namespace detail {

template <class T>
concept Referable = std::derived_from<std::remove_cv_t<T>, tools::Trackable>;

template <class T, template <class...> class Template>
inline constexpr bool kIsInstanceOf = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIsInstanceOf<Template<Args...>, Template> = true;

template <class T>
concept HasFromScript = requires(const Object& object)
{
    Converter<T>::fromScript(object);
};

/// A type whose script form is an instance that owns a copy.
template <class T>
concept OwnedValue =
    std::is_class_v<T> && !Referable<T> && !std::derived_from<T, Object> && !HasFromScript<T> &&
    !std::convertible_to<T, std::string_view> && !kIsInstanceOf<T, std::optional> && !kIsInstanceOf<T, std::vector>;

template <class T>
T read(StackSlot slot)
{
    if constexpr (HasFromScript<T>) {
        return Converter<T>::fromScript(Stack::read(slot));
    } else if constexpr (std::same_as<T, bool>) {
        return readBool(slot);
    } else if constexpr (std::integral<T>) {
        return static_cast<T>(readInteger(slot));
    } else if constexpr (std::floating_point<T>) {
        return static_cast<T>(readNumber(slot));
    } else if constexpr (std::same_as<T, std::string>) {
        std::string buffer;
        return std::string(readText(slot, buffer));
    } else if constexpr (std::same_as<T, Object>) {
        return Stack::read(slot);
    } else if constexpr (std::derived_from<T, Object>) {
        requireType(slot, T::kType);
        return T(Stack::read(slot));
    } else if constexpr (kIsInstanceOf<T, std::optional>) {
        return typeAt(slot) == Type::Null ? T() : T(read<typename T::value_type>(slot));
    } else if constexpr (kIsInstanceOf<T, std::vector>) {
        requireType(slot, Type::Array);
        T values;
        for (const Slot& element : Stack::read(slot).getSlots())
            values.push_back(element.value.as<typename T::value_type>());
        return values;
    } else {
        static_assert(OwnedValue<T>, "this type cannot be read from a script");
        return *static_cast<const T*>(readValue(slot, typeInfo<T>));
    }
}

template <class T>
void push(SQVM* vm, const T& value)
{
    if constexpr (requires { Converter<T>::toScript(value); }) {
        Stack::push(vm, Converter<T>::toScript(value));
    } else if constexpr (std::same_as<T, std::nullptr_t>) {
        pushNull(vm);
    } else if constexpr (std::same_as<T, bool>) {
        pushBool(vm, value);
    } else if constexpr (std::integral<T> || std::is_enum_v<T>) {
        pushInteger(vm, static_cast<std::int32_t>(value));
    } else if constexpr (std::floating_point<T>) {
        pushFloat(vm, static_cast<float>(value));
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
        pushText(vm, value);
    } else if constexpr (std::derived_from<T, Object>) {
        Stack::push(vm, value);
    } else if constexpr (Referable<T>) {
        if constexpr (requires(T & object) { object.getScriptTable(); }) {
            Stack::push(vm, const_cast<T&>(value).getScriptTable());
        } else {
            const tools::WeakId handle = value.getWeakId();
            pushInstance(vm, typeInfo<T>, &handle);
        }
    } else if constexpr (std::is_pointer_v<T> || kIsInstanceOf<T, std::optional>) {
        value ? push(vm, *value) : pushNull(vm);
    } else if constexpr (requires { requires std::is_pointer_v<decltype(value.get())>; }) {
        push(vm, value.get());
    } else if constexpr (kIsInstanceOf<T, std::vector>) {
        pushArray(vm);
        for (const auto& element : value) {
            push(vm, element);
            appendToArray(vm);
        }
    } else {
        pushInstance(vm, typeInfo<T>, &value);
    }
}

/// Holds a Trackable for the length of a call.
template <class T>
class Hold {
public:
    explicit Hold(tools::WeakId handle) : m_handle(handle)
    {
        if constexpr (kIsCounted) {
            // An object without references is not owned through its count, and a pin would delete it.
            if (T* object = static_cast<T*>(handle.resolve()); object && object->getReferenceCount() > 0)
                m_pin = object;
        }
    }

    [[nodiscard]] bool isEmpty() const { return m_handle.isEmpty(); }

    /// Resolves anew, because reading a later argument can run a script.
    [[nodiscard]] T& get() const
    {
        tools::Trackable* object = m_handle.resolve();
        if (!object)
            throwGone(typeInfo<T>);
        return static_cast<T&>(*object);
    }

private:
    static constexpr bool kIsCounted = std::derived_from<T, tools::ReferenceCounter> && std::is_destructible_v<T>;
    struct NoPin {};

    tools::WeakId m_handle;
    [[no_unique_address]] std::conditional_t<kIsCounted, tools::TIntrusiveSmartPointer<T>, NoPin> m_pin;
};

/// One argument on its way to a parameter of type `Param`.
template <class Param, class T = std::remove_cvref_t<Param>>
struct Argument {
    explicit Argument(StackSlot slot) : value(read<T>(slot)) {}
    [[nodiscard]] Param get() { return static_cast<Param&&>(value); }

    T value;
};

template <class Param>
struct Argument<Param, std::string_view> {
    explicit Argument(StackSlot slot) : text(readText(slot, buffer)) {}
    [[nodiscard]] std::string_view get() const { return text; }

    std::string buffer;
    std::string_view text;
};

template <class Param, OwnedValue T>
struct Argument<Param, T> {
    explicit Argument(StackSlot slot) : value(static_cast<T*>(readValue(slot, typeInfo<T>))) {}
    [[nodiscard]] T& get() const { return *value; }

    T* value;
};

template <class Param, Referable T>
struct Argument<Param, T> : Hold<T> {
    explicit Argument(StackSlot slot) : Hold<T>(readHandle(slot, typeInfo<T>)) {}
};

template <class Param, Referable T>
struct Argument<Param, T*> {
    explicit Argument(StackSlot slot) : hold(readOptionalHandle(slot, typeInfo<std::remove_const_t<T>>)) {}
    [[nodiscard]] T* get() const { return hold.isEmpty() ? nullptr : &hold.get(); }

    Hold<std::remove_const_t<T>> hold;
};

} // namespace detail

template <class T>
Object Object::from(const T& value)
{
    if constexpr (std::derived_from<T, Object>) {
        return value;
    } else {
        const detail::Stack stack;
        detail::push(stack.vm(), value);
        return detail::Stack::read(stack.top());
    }
}

template <class T>
T Object::as() const
{
    using Bare = std::remove_cvref_t<T>;
    static_assert(!std::same_as<Bare, std::string_view> &&
                      (!std::is_reference_v<T> || detail::Referable<Bare> || detail::OwnedValue<Bare>),
                  "the result would dangle");
    detail::Stack stack;
    return detail::Argument<T>(stack.push(*this)).get();
}

template <class T>
T* Object::find() const
{
    if (isNull())
        return nullptr;
    detail::Stack stack;
    const detail::TypeInfo& type = detail::typeInfo<std::remove_const_t<T>>;
    if constexpr (detail::Referable<T>)
        return static_cast<T*>(detail::findObject(stack.push(*this), type));
    else
        return static_cast<T*>(detail::findValue(stack.push(*this), type));
}

} // namespace kro::script
