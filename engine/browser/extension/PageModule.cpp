// The module that the browser loads into every page's process. It hands the program's commands to the bridge of an
// asset page as one string, and replies with the receipt, so that commands cross as data and no code is compiled for
// them. It lives in a process of the browser's: it links nothing of ours, is built without our sanitizers, and throws
// nothing.

#include "engine/browser/extension/Messages.h"

#include <JavaScriptCore/JavaScript.h>
#include <webkit2/webkit-web-extension.h>

#include <cstring>
#include <memory>

namespace {

using namespace kro::browser::extension;

struct StringRelease {
    void operator()(OpaqueJSString* text) const { JSStringRelease(text); }
};
using String = std::unique_ptr<OpaqueJSString, StringRelease>;

/// Whether the main world holds an asset page now. The page's address would not do: it names the next document as soon
/// as that is asked for, while the one shown still runs and is called. Pages cannot replace `location` nor its members.
bool holdsAssetDocument(JSContextRef context)
{
    static const String kLocation(JSStringCreateWithUTF8CString("location"));
    static const String kProtocol(JSStringCreateWithUTF8CString("protocol"));
    static const String kAssetProtocol(JSStringCreateWithUTF8CString("asset:"));
    const JSValueRef location =
        JSObjectGetProperty(context, JSContextGetGlobalObject(context), kLocation.get(), nullptr);
    if (!location || !JSValueIsObject(context, location))
        return false;
    const JSValueRef protocol =
        JSObjectGetProperty(context, JSValueToObject(context, location, nullptr), kProtocol.get(), nullptr);
    return protocol && JSValueIsStrictEqual(context, protocol, JSValueMakeString(context, kAssetProtocol.get()));
}

/// The bridge's `receive` from the page's main world, as Bridge.js defines it before any script of the page; null when
/// the page has none.
JSObjectRef findReceive(JSContextRef context, JSObjectRef* bridge)
{
    static const String kEntry(JSStringCreateWithUTF8CString("__korvathBridge"));
    static const String kReceive(JSStringCreateWithUTF8CString("receive"));
    const JSValueRef entry = JSObjectGetProperty(context, JSContextGetGlobalObject(context), kEntry.get(), nullptr);
    if (!entry || !JSValueIsObject(context, entry))
        return nullptr;
    *bridge = JSValueToObject(context, entry, nullptr);
    const JSValueRef receive = JSObjectGetProperty(context, *bridge, kReceive.get(), nullptr);
    if (!receive || !JSValueIsObject(context, receive))
        return nullptr;
    JSObjectRef function = JSValueToObject(context, receive, nullptr);
    return JSObjectIsFunction(context, function) ? function : nullptr;
}

/// The receipt as the reply's parameter: the empty text when the page is no asset page or has no bridge, or when that
/// throws or answers no string.
GVariant* deliver(WebKitWebPage* page, const char* commands)
{
    // The script engine's own interface is reached only through these getters; the object interface that replaces it
    // would wrap every value in an object of its own.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    JSGlobalContextRef context = webkit_frame_get_javascript_global_context(webkit_web_page_get_main_frame(page));
    G_GNUC_END_IGNORE_DEPRECATIONS
    JSObjectRef bridge = nullptr;
    JSObjectRef receive = context && holdsAssetDocument(context) ? findReceive(context, &bridge) : nullptr;
    if (!receive)
        return g_variant_new_string("");

    const String text(JSStringCreateWithUTF8CString(commands));
    const JSValueRef argument = JSValueMakeString(context, text.get());
    JSValueRef exception = nullptr;
    const JSValueRef result = JSObjectCallAsFunction(context, receive, bridge, 1, &argument, &exception);
    if (!result || !JSValueIsString(context, result))
        return g_variant_new_string("");

    const String receipt(JSValueToStringCopy(context, result, nullptr));
    const std::size_t size = JSStringGetMaximumUTF8CStringSize(receipt.get());
    auto* bytes = static_cast<char*>(g_malloc(size));
    JSStringGetUTF8CString(receipt.get(), bytes, size);
    return g_variant_new_take_string(bytes);
}

gboolean onMessage(WebKitWebPage* page, WebKitUserMessage* message, void*)
{
    if (std::strcmp(webkit_user_message_get_name(message), kCommandsMessage) != 0)
        return FALSE;
    GVariant* parameters = webkit_user_message_get_parameters(message);
    const char* commands = parameters && g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING)
                               ? g_variant_get_string(parameters, nullptr)
                               : "";
    webkit_user_message_send_reply(message, webkit_user_message_new(kCommandsMessage, deliver(page, commands)));
    return TRUE;
}

void onPageCreated(WebKitWebExtension*, WebKitWebPage* page, void*)
{
    g_signal_connect(page, "user-message-received", G_CALLBACK(onMessage), nullptr);
}

} // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension)
{
    g_signal_connect(extension, "page-created", G_CALLBACK(onPageCreated), nullptr);
}
