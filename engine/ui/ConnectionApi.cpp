/*
 * Gives scripts tables with which to call screens and components of the page. `connectToUi` looks
 * up a screen, tells it about the connection and returns a table with the screen's id;
 * `connectToModule` on that table returns another that holds a component's id as well. Each call
 * reads the ids back from its table and has the view look up the target, so the tables keep no
 * pointer to a page object.
 */
#include "engine/ui/ConnectionApi.h"

#include "engine/script/binding/Binding.h"
#include "engine/tools/Log.h"
#include "engine/ui/ScriptLink.h"
#include "engine/ui/UIScriptBridge.h"
#include "engine/ui/UIView.h"
#include "engine/ui/ValueConversion.h"

namespace kro::ui {
namespace {

using browser::RemoteId;
using script::Object;

constexpr std::string_view kHostIdKey = "jsHostId";
constexpr std::string_view kComponentIdKey = "jsComponentId";

enum class CallMode { Synchronous, Asynchronous };

// Logs the pieces as one message and returns null, so that a caller can report and leave in a
// single statement.
template <class... Pieces>
Object fail(const Pieces&... pieces)
{
    tools::logError("Script", pieces...);
    return {};
}

/// A connection can outlive the user interface.
UIView* findView(std::string_view function)
{
    if (const ScriptLink* link = ScriptLink::find())
        return &link->getView();
    tools::logCritical("Script", "Failed to direct \"", function, "\" to UI. Reason: UI is not initialized.");
    return nullptr;
}

// Scripts can write to the table, so the type is checked first: a value that is not an integer
// counts as no id.
std::optional<RemoteId> findId(const Object& connection, std::string_view key)
{
    const Object id = script::Table(connection).get(key);
    return id.getType() == script::Type::Integer ? std::optional(id.as<RemoteId>()) : std::nullopt;
}

// One body serves both `call` and `asyncCall`, which differ just in the last step. The checks
// before it run in the same order for both.
template <CallMode kMode>
Object callUi(const script::This& connection, const std::string& method, const Object& value)
{
    if (method.empty())
        return fail("Failed to call js host. Reason: No method name given.");
    if (!connection.isTable())
        return fail("Failed to call js host method \"", method, "\". Reason: Host id not accessible.");
    UIView* view = findView("call");
    // `findView` has already logged the reason.
    if (!view)
        return {};
    const std::optional<RemoteId> host = findId(connection, kHostIdKey);
    if (!host)
        return fail("Failed to call js host method \"", method, "\". Reason: Invalid Host id.");

    // A missing component id is no error, unlike a missing host id: it means that the table stands
    // for the screen itself, and the call goes to the host.
    const std::optional<RemoteId> component = findId(connection, kComponentIdKey);
    const browser::JSValue argument = convertVMValueToJS(value);
    if constexpr (kMode == CallMode::Asynchronous) {
        // Success gives null too, as no result is waited for; a failure goes on to the log line
        // below.
        if (component ? view->callComponentAsync(*host, *component, method, argument)
                      : view->callHostAsync(*host, method, argument))
            return {};
    } else {
        // Tests whether the target was found, not what the method returned.
        if (const auto result = component ? view->callComponent(*host, *component, method, argument)
                                          : view->callHost(*host, method, argument))
            return convertCallResult(*result);
    }
    return fail("Failed to call \"", method, "\". Reason: Host not found.");
}

// Leaves `connectToModule` out; `connectToUi` adds it for screens, so a component's table has no
// way to connect further.
script::Table createConnection(RemoteId host)
{
    script::Table connection = script::Table::create();
    script::bind(connection)
        .function("call", &callUi<CallMode::Synchronous>)
        .function("asyncCall", &callUi<CallMode::Asynchronous>);
    connection.set(kHostIdKey, host);
    return connection;
}

Object connectToModule(const script::This& connection, const std::string& name, const Object& value)
{
    if (name.empty())
        return fail("Failed to connect to js component. Reason: No component name given.");
    if (!connection.isTable())
        return fail("Failed to connect to js component \"", name, "\". Reason: Host id not accessible.");
    UIView* view = findView("connectToModule");
    if (!view)
        return {};
    const std::optional<RemoteId> host = findId(connection, kHostIdKey);
    if (!host)
        return fail("Failed to connect to UI module. Reason: Invalid host object id.");

    const std::optional<RemoteId> component = view->connectComponent(*host, name, convertVMValueToJS(value));
    if (!component)
        return fail("Failed to connect to UI component object \"", *host, "\". Reason: Object id not found.");
    // A new table, so the connection it was made from goes on calling the host.
    return createConnection(*host).set(kComponentIdKey, *component);
}

} // namespace

Object connectToUi(UIView& view, const std::string& hostName, const Object& value)
{
    const UIScriptObject* screen = view.getBridge().findObject(hostName);
    if (!screen)
        return fail("Failed to connect to \"", hostName, "\". Reason: Host not found.");

    // The screen gets the script's value through "onConnection"; the script gets its table without
    // waiting for the page to handle it.
    screen->invokeAsync("onConnection", convertVMValueToJS(value));
    script::Table connection = createConnection(screen->getRemoteId());
    script::bind(connection).function("connectToModule", &connectToModule);
    return connection;
}

void disconnectFromUi(UIView& view, const Object& connection)
{
    const std::optional<RemoteId> host = findId(connection, kHostIdKey);
    if (!connection.isTable())
        fail("Failed to disconnect from ui component. Reason: Invalid host handle.");
    else if (!host)
        fail("Failed to disconnect from ui component. Reason: Invalid host id.");
    else if (!view.disconnectComponent(*host))
        fail("Failed to disconnect from ui component \"", *host, "\". Reason: Host id not found.");
}

} // namespace kro::ui
