/*
 * Carries requests from the page into the script engine and brings the results back as page
 * values. The calls share one path: check the names, look up the instance and its method, convert
 * the argument, run the method and convert what it returns. `asyncCall` takes that path as well,
 * but hands its outcome to a callback object instead of returning it.
 */
#include "engine/ui/PageApi.h"

#include "engine/platform/os/Shell.h"
#include "engine/script/ScriptManager.h"
#include "engine/tools/Log.h"
#include "engine/ui/ValueConversion.h"

namespace kro::ui::page {
namespace {

using browser::JSArray;
using browser::JSValue;

// Logs one error at most: with both names empty, the host is the one reported.
bool checkNames(const std::string& host, const std::string& method)
{
    if (host.empty())
        tools::logError("UI", "Failed to connect to script host. Error: Invalid host name.");
    else if (method.empty())
        tools::logError("UI", "Failed to call script host. Error: Invalid method name.");
    return !host.empty() && !method.empty();
}

/// Nothing when the host or its method is missing.
std::optional<JSValue> callScriptHost(const std::string& hostName, const std::string& methodName, const JSValue& value)
{
    const script::Table host = script::ScriptManager::instance().getInstances().getInstance(hostName);
    if (!host) {
        tools::logError("Script", "Failed to find SQ host \"", hostName, "\" while calling \"", methodName,
                        "\". Reason: Invalid host.");
        return std::nullopt;
    }
    const script::Function method = host.getFunction(methodName);
    if (!method) {
        tools::logError("Script", "Failed to find SQ host method. Reason: Host method \"", methodName, "\" not found.");
        return std::nullopt;
    }
    // Without a converted argument the method is called with none at all, which a script can tell
    // from being passed null.
    const std::optional<script::Object> argument = convertHostArgument(value);
    return convertVMValueToJS(argument ? method(*argument) : method());
}

// "onSuccess" alone marks a callback object; "onError" is not asked for. The type is tested first
// because `asObject` needs an object.
bool isCallbackObject(const JSValue& value)
{
    return value.isObject() && value.asObject().hasMethod("onSuccess");
}

} // namespace

void openURL(const std::string& url)
{
    // A zero byte would cut the address short, and so open another one.
    if (!url.empty() && url.find('\0') == std::string::npos)
        platform::os::openURL(url.c_str());
}

void execute(const std::string& source)
{
    if (!source.empty())
        script::ScriptManager::instance().executeString(source);
}

JSValue call(const std::string& host, const std::string& method, const JSValue& value)
{
    return checkNames(host, method) ? callScriptHost(host, method, value).value_or(JSValue()) : JSValue();
}

// For the values 1 and 2 the script method gets one array, [1, 2], not two arguments.
JSValue callParam2(const std::string& host, const std::string& method, const JSValue& first, const JSValue& second)
{
    return call(host, method, JSArray{first, second});
}

JSValue callParam3(const std::string& host, const std::string& method, const JSValue& first, const JSValue& second,
                   const JSValue& third)
{
    return call(host, method, JSArray{first, second, third});
}

void asyncCall(const std::string& host, const std::string& method, const JSValue& value, const JSValue& callbacks)
{
    if (!checkNames(host, method))
        return;

    // The script method runs right here, before `asyncCall` returns; just the report is
    // asynchronous. A callback object in place of the value is kept from the script, which gets
    // undefined instead.
    const std::optional<JSValue> result = callScriptHost(host, method, isCallbackObject(value) ? JSValue() : value);

    // Pages may rely on getting no callback without a value.
    if (value.isUndefined() || value.isNull())
        return;
    // With (5, callbacks) the script gets 5 and `callbacks` hears the result; with a callback
    // object as the value and no valid `callbacks`, the value itself hears it.
    const JSValue& receiver = isCallbackObject(callbacks) ? callbacks : value;
    if (!isCallbackObject(receiver))
        return;
    // Nothing here means a missing host or method. A method that raised an error still has a
    // result, null, and so ends in "onSuccess".
    if (result)
        receiver.asObject().invokeAsync("onSuccess", {*result});
    else
        receiver.asObject().invokeAsync("onError", {});
}

} // namespace kro::ui::page
