#pragma once

#include "engine/script/binding/Conversion.h"

namespace kro::script {

/// A script callback: a function and the `this` to call it with. By default there is none, and calling does nothing.
///
/// A script error is reported by the host and ends only the call. The Function may be destroyed while it runs.
class Function {
public:
    Function() = default;
    Function(Object environment, Object function)
        : m_environment(std::move(environment))
        , m_function(std::move(function))
    {
    }

    explicit operator bool() const { return !m_function.isNull(); }

    /// The script's result; null when there is no function or it failed.
    template <class... Args>
    Object operator()(const Args&... args) const
    {
        return tryCall(args...).value_or(Object());
    }

    /// Nothing when there is no function or it failed.
    template <class... Args>
    std::optional<Object> tryCall(const Args&... args) const
    {
        static_assert(sizeof...(Args) <= kMaxArguments);
        if (!*this)
            return std::nullopt;
        detail::Stack stack;
        stack.push(m_function);
        stack.push(m_environment);
        (detail::push(stack.vm(), args), ...);
        return callPushed(sizeof...(Args));
    }

private:
    /// The machine guarantees native code only fifteen free stack slots.
    static constexpr std::size_t kMaxArguments = 6;

    static std::optional<Object> callPushed(int argumentCount);

    Object m_environment;
    Object m_function;
};

} // namespace kro::script
