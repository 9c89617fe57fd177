#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace kro::tools {

template <class Signature>
class FunctionRef;

/// A parameter that takes any function object without allocating. It does not own it, so it must not be stored.
template <class Result, class... Args>
class FunctionRef<Result(Args...)> {
public:
    template <class Callable>
    // NOLINTNEXTLINE(bugprone-forwarding-reference-overload): the constraint leaves copies to the copy constructor
    FunctionRef(Callable&& callable) requires(!std::is_same_v<std::remove_cvref_t<Callable>, FunctionRef> &&
                                              std::is_invocable_r_v<Result, Callable&, Args...>)
        : m_callable(const_cast<void*>(static_cast<const void*>(std::addressof(callable))))
        , m_call([](void* target, Args... args) -> Result {
            return (*static_cast<std::remove_reference_t<Callable>*>(target))(std::forward<Args>(args)...);
        })
    {
    }

    Result operator()(Args... args) const { return m_call(m_callable, std::forward<Args>(args)...); }

private:
    void* m_callable;
    Result (*m_call)(void*, Args...);
};

} // namespace kro::tools
