#pragma once

#include "engine/browser/JSValue.h"
#include "engine/tools/Exception.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace kro::ui {

/// A page has called a native function with arguments that it cannot take.
class UIScriptFunctionParamException : public tools::Exception {
public:
    explicit UIScriptFunctionParamException(std::string message) : Exception("UI", std::move(message)) {}
};

class UIScriptFunctionParamCastingException : public UIScriptFunctionParamException {
public:
    using UIScriptFunctionParamException::UIScriptFunctionParamException;
};

/// A native function that pages can call.
class IUIScriptFunctionBinding {
public:
    virtual ~IUIScriptFunctionBinding() = default;

    /// A page waits only for a function that has a result.
    [[nodiscard]] virtual bool hasResult() const = 0;
    /// May throw UIScriptFunctionParamException.
    virtual browser::JSValue invoke(const browser::JSArray& arguments) = 0;

protected:
    /// Undefined when missing.
    static const browser::JSValue& getValue(const browser::JSArray& arguments, std::size_t index);
    /// Empty when missing; throws for anything but a string.
    static const std::string& getText(const browser::JSArray& arguments, std::size_t index);
};

/// Each parameter is a `const std::string&` or a `const browser::JSValue&`; the result is a value or void.
template <class Result, class... Parameters>
class UIScriptFunctionBinding final : public IUIScriptFunctionBinding {
public:
    explicit UIScriptFunctionBinding(std::function<Result(Parameters...)> function) : m_function(std::move(function)) {}

    [[nodiscard]] bool hasResult() const override { return !std::is_void_v<Result>; }

    browser::JSValue invoke(const browser::JSArray& arguments) override
    {
        const auto call = [&]<std::size_t... Index>(std::index_sequence<Index...>)
        {
            return m_function(get<Parameters>(arguments, Index)...);
        };
        if constexpr (std::is_void_v<Result>) {
            call(std::index_sequence_for<Parameters...>{});
            return {};
        } else {
            return call(std::index_sequence_for<Parameters...>{});
        }
    }

private:
    template <class Parameter>
    static Parameter get(const browser::JSArray& arguments, std::size_t index)
    {
        if constexpr (std::is_same_v<Parameter, const std::string&>)
            return getText(arguments, index);
        else
            return getValue(arguments, index);
    }

    std::function<Result(Parameters...)> m_function;
};

} // namespace kro::ui
