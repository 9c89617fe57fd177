#pragma once

// Turns a C++ callable into a Native: a plain record that the one trampoline can run. A thunk is compiled for each
// signature, not for each function.

#include "engine/script/binding/Conversion.h"

#include <cstring>
#include <utility>

namespace kro::script::detail {

/// The object that a call acts on: one of the two, or neither.
struct Target {
    tools::WeakId handle;
    void* value = nullptr;
};

struct Native {
    /// Room for a pointer to a member function.
    static constexpr std::size_t kCallableSize = 2 * sizeof(void*);

    /// Returns how many results it has pushed.
    int (*thunk)(const Native& native, Target target, StackSlot firstArgument) = nullptr;
    int argumentCount = 0;
    std::byte callable[kCallableSize] = {};
};

template <class Self>
struct Receiver {
    Receiver(Target target, SQVM*) : value(static_cast<Self*>(target.value)) {}
    [[nodiscard]] Self& get() const { return *value; }

    Self* value;
};

template <Referable Self>
struct Receiver<Self> : Hold<Self> {
    Receiver(Target target, SQVM*) : Hold<Self>(target.handle) {}
};

template <>
struct Receiver<This> {
    Receiver(Target, SQVM* vm) : self{Stack::read({vm, 1})} {}
    [[nodiscard]] const This& get() const { return self; }

    This self;
};

template <>
struct Receiver<void> {
    Receiver(Target, SQVM*) {}
};

template <int Index, class Param>
struct IndexedArgument : Argument<Param> {
    explicit IndexedArgument(StackSlot first) : Argument<Param>({first.vm, first.index + Index}) {}
};

template <class Self, class Callable, class Indices, class... Params>
struct Invocation;

/// The arguments are bases, so they are read from left to right.
template <class Self, class Callable, int... Index, class... Params>
struct Invocation<Self, Callable, std::integer_sequence<int, Index...>, Params...> : IndexedArgument<Index, Params>... {
    Invocation(Target target, StackSlot first) : IndexedArgument<Index, Params>(first)..., receiver(target, first.vm) {}

    decltype(auto) run(Callable callable)
    {
        if constexpr (std::is_void_v<Self>)
            return callable(IndexedArgument<Index, Params>::get()...);
        else if constexpr (std::is_member_function_pointer_v<Callable>)
            return (receiver.get().*callable)(IndexedArgument<Index, Params>::get()...);
        else if constexpr (!std::is_member_object_pointer_v<Callable>)
            return callable(receiver.get(), IndexedArgument<Index, Params>::get()...);
        else if constexpr (sizeof...(Params) == 0)
            return (receiver.get().*callable);
        else
            ((receiver.get().*callable = IndexedArgument<Index, Params>::get()), ...);
    }

    static int thunk(const Native& native, Target target, StackSlot first)
    {
        Callable callable;
        std::memcpy(&callable, native.callable, sizeof callable);
        Invocation invocation(target, first);
        if constexpr (std::is_void_v<decltype(invocation.run(callable))>) {
            invocation.run(callable);
            return 0;
        } else {
            push(first.vm, invocation.run(callable));
            return 1;
        }
    }

    Receiver<Self> receiver;
};

template <class Self, class... Params, class Callable>
Native erase(Callable callable)
{
    static_assert(sizeof callable <= Native::kCallableSize);
    using Call = Invocation<Self, Callable, std::make_integer_sequence<int, sizeof...(Params)>, Params...>;
    Native native{&Call::thunk, sizeof...(Params)};
    std::memcpy(native.callable, &callable, sizeof callable);
    return native;
}

// `Owner` is the type of the object that the function is bound to, or void.

template <class Owner, class Result>
Native makeNative(Result (*function)())
{
    return erase<void>(function);
}

template <class Owner, class Result, class First, class... Params>
Native makeNative(Result (*function)(First, Params...))
{
    using Bare = std::remove_cvref_t<First>;
    if constexpr (std::same_as<Bare, This>)
        return erase<This, Params...>(function);
    else if constexpr (std::derived_from<Owner, Bare>)
        return erase<Owner, Params...>(function);
    else
        return erase<void, First, Params...>(function);
}

template <class Owner, class Result, class Base, class... Params>
Native makeNative(Result (Base::*function)(Params...))
{
    return erase<Owner, Params...>(function);
}

template <class Owner, class Result, class Base, class... Params>
Native makeNative(Result (Base::*function)(Params...) const)
{
    return erase<Owner, Params...>(function);
}

template <class Owner, class Member, class Base>
Native makeNative(Member Base::*member) requires std::is_object_v<Member>
{
    return erase<Owner>(member);
}

template <class Owner, class Lambda>
Native makeNative(Lambda lambda) requires std::is_class_v<Lambda>
{
    static_assert(
        requires { +lambda; }, "a bound lambda has no captures and no auto parameters");
    return makeNative<Owner>(+lambda);
}

/// How a call with a count of arguments that no form takes is refused.
enum class Arity { Fixed, Overloaded };

} // namespace kro::script::detail
