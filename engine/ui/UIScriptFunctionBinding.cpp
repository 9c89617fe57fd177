/*
 * Reads a page's arguments by position for the binding template, with defaults for those left out.
 */
#include "engine/ui/UIScriptFunctionBinding.h"

namespace kro::ui {

const browser::JSValue& IUIScriptFunctionBinding::getValue(const browser::JSArray& arguments, std::size_t index)
{
    // Static because the function returns a reference, which must outlive the call; the same holds
    // for the empty text below.
    static const browser::JSValue s_missing;
    return index < arguments.size() ? arguments[index] : s_missing;
}

const std::string& IUIScriptFunctionBinding::getText(const browser::JSArray& arguments, std::size_t index)
{
    static const std::string s_missing;
    if (index >= arguments.size())
        return s_missing;
    if (!arguments[index].isString())
        throw UIScriptFunctionParamCastingException("Invalid script function parameter type. (Error: String required)");
    return arguments[index].asString();
}

} // namespace kro::ui
