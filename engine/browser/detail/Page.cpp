/*
 * Drives one web view: it injects the scripts, carries the bridge's messages and reports to the
 * listeners. Handlers of browser signals mostly put closures into `m_events`, which `deliver` runs
 * later, whereas method calls from the bridge go straight to their listener. `open` must follow
 * construction before events are delivered, because the closures dereference `m_view`. `endFrame`
 * then flushes the bridge and ends a process whose document blocks the next load for too long.
 * `close` cuts all these paths while the object itself may live on.
 */
#include "engine/browser/detail/Page.h"

#include "engine/browser/WebCore.h"
#include "engine/browser/detail/Context.h"
#include "engine/browser/detail/Scripts.h"
#include "engine/browser/extension/Messages.h"
#include "engine/tools/Log.h"

namespace kro::browser::detail {

namespace {

constexpr const char* kFrameWorld = "korvath";

WebKitWebView* makeWebView(const Context& context)
{
    return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.getHandle(), "settings",
                                        context.getSettings(), nullptr));
}

std::string textOf(JSCValue* value)
{
    // Null and values that are not strings give an empty text, so the message handlers need no
    // checks of their own.
    return value && jsc_value_is_string(value) ? takeString(jsc_value_to_string(value)) : std::string();
}

std::string_view addressOf(WebKitWebView* webView)
{
    const char* url = webkit_web_view_get_uri(webView);
    return url ? url : "";
}

bool leadsWithinDocument(std::string_view from, std::string_view to)
{
    const std::size_t fragment = to.find('#');
    return fragment != to.npos && to.substr(0, fragment) == from.substr(0, from.find('#'));
}

} // namespace

Page::Page(WebCore& core, WebSession& session, int width, int height, Clock::duration hangTimeout)
    : m_core(core)
    , m_session(session)
    , m_hangTimeout(hangTimeout)
    , m_webView(makeWebView(session.getContext()))
    , m_window(std::in_place, GTK_WIDGET(m_webView), width, height)
    , m_input(GTK_WIDGET(m_webView))
    , m_bridge(*this, hangTimeout)
{
}

void Page::open(WebView& view)
{
    m_view = &view;
    // This pointer leads to the bridge but shares ownership of the page, so whoever holds it keeps
    // the whole page alive. It needs a page that a `shared_ptr` already owns, which is why this
    // cannot happen in the constructor.
    m_bridge.setSelf(std::shared_ptr<Bridge>(shared_from_this(), &m_bridge));
    installScripts();
    connectSignals();
}

void Page::close()
{
    // The order matters. A null view stops the loops in `deliver`, should an event be what closes
    // the page. The events are cleared after the bridge disconnects, so that anything deferred
    // meanwhile goes too. The handlers are removed before the process is ended, so its end does
    // not call back here. The window goes last because it owns the web view that the lines before
    // it use.
    m_view = nullptr;
    m_listeners = {};
    m_bridge.disconnect(Error::WebViewGone);
    m_events.clear();
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(m_webView), this);
    g_signal_handlers_disconnect_by_data(m_webView, this);
    webkit_web_view_terminate_web_process(m_webView);
    m_window.reset();
}

void Page::installScripts()
{
    using Script = GlibPointer<WebKitUserScript, webkit_user_script_unref>;
    constexpr auto kFrames = WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES;
    constexpr auto kTime = WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START;
    const char* const assetPages[] = {"asset://*/*", nullptr};
    // The bridge runs in the page's own world, and just on asset pages. The frame script below has
    // no list of addresses, so it runs in every page, in a separate world.
    const Script bridge(webkit_user_script_new(m_bridge.getPageScript().c_str(), kFrames, kTime, assetPages, nullptr));
    const Script frame(webkit_user_script_new_for_world(kFrameScript, kFrames, kTime, kFrameWorld, nullptr, nullptr));

    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(m_webView);
    webkit_user_content_manager_add_script(content, frame.get());
    webkit_user_content_manager_add_script(content, bridge.get());
    webkit_user_content_manager_register_script_message_handler(content, "bridge");
    // Must name the world that the frame script runs in, because a handler is visible only in its
    // own world. The page's own scripts thus do not see "frame".
    webkit_user_content_manager_register_script_message_handler_in_world(content, "frame", kFrameWorld);
    connectSignal<&Page::onBridgeMessage>(content, "script-message-received::bridge", this);
    connectSignal<&Page::onFrameMessage>(content, "script-message-received::frame", this);
}

void Page::connectSignals()
{
    connectSignal<&Page::onLoadChanged>(m_webView, "load-changed", this);
    connectSignal<&Page::onLoadFailed>(m_webView, "load-failed", this);
    connectSignal<&Page::onDecidePolicy>(m_webView, "decide-policy", this);
    connectSignal<&Page::onProcessTerminated>(m_webView, "web-process-terminated", this);
    connectSignal<&Page::onScriptDialog>(m_webView, "script-dialog", this);
    // Each of these would open a window on the desktop.
    for (const char* signal :
         {"context-menu", "show-option-menu", "run-file-chooser", "run-color-chooser", "print", "authenticate"})
        g_signal_connect(m_webView, signal, G_CALLBACK(gtk_true), nullptr);
}

// ---- Loading

void Page::loadUrl(const std::string& url)
{
    // A hung page could not make way for the new one, so its process is ended first. A move within
    // the document skips both branches: the document stays, and so do the bridge's connection and
    // its objects.
    if (m_bridge.isHung()) {
        restartProcess();
    } else if (!m_showsDocument || !leadsWithinDocument(addressOf(m_webView), url)) {
        m_bridge.disconnect(Error::ObjectGone);
        // Only a document that is already shown can delay the load, so without one there is
        // nothing for `endFrame` to time.
        m_awaitedUrl = m_showsDocument ? url : "";
        m_loadDelay.restart();
    }
    webkit_web_view_load_uri(m_webView, url.c_str());
}

bool Page::isLoading() const
{
    return webkit_web_view_is_loading(m_webView);
}

void Page::restartProcess()
{
    // Has to happen here, since `onProcessTerminated` returns before its own disconnect when the
    // end was requested through the API.
    m_bridge.disconnect(Error::ObjectGone);
    webkit_web_view_terminate_web_process(m_webView);
}

void Page::setTransparent(bool transparent)
{
    const GdkRGBA background = transparent ? GdkRGBA{0, 0, 0, 0} : GdkRGBA{1, 1, 1, 1};
    webkit_web_view_set_background_color(m_webView, &background);
}

void Page::onLoadChanged(WebKitLoadEvent event)
{
    if (event == WEBKIT_LOAD_STARTED) {
        // WebKit reports a load as finished even after it has failed. The flag lasts from the
        // failure to the next start and keeps listeners from hearing of both outcomes.
        m_loadFailed = false;
        notifyLoad([this](LoadListener& listener) { listener.onBeginLoadingFrame(*m_view, true); });
    } else if (event == WEBKIT_LOAD_COMMITTED) {
        m_showsDocument = true;
        // The old document has made way, so `endFrame` no longer counts against this load.
        m_awaitedUrl.clear();
        changeFocus(FocusedElementType::None);
        // An asset page announces itself, perhaps even before this signal.
        if (!addressOf(m_webView).starts_with(tools::concat(kAssetScheme, ":")))
            m_bridge.disconnect(Error::ObjectGone);
    } else if (event == WEBKIT_LOAD_FINISHED && !m_loadFailed) {
        notifyLoad([this](LoadListener& listener) { listener.onFinishLoadingFrame(*m_view, true); });
    }
}

gboolean Page::onLoadFailed(WebKitLoadEvent, const char*, GError* error)
{
    m_loadFailed = true;
    // The text is copied because the error belongs to the signal and may be gone when the event
    // runs.
    notifyLoad([this, description = std::string(error->message)](LoadListener& listener) {
        listener.onFailLoadingFrame(*m_view, description);
    });
    return TRUE; // no error page
}

gboolean Page::onDecidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type)
{
    // FALSE leaves the decision to WebKit's default handling.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION || !m_core.getResourceInterceptor())
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    // The extra reference lets the decision be answered after the signal has returned; TRUE tells
    // WebKit that an answer will come. The interceptor is looked up again on delivery, as it may
    // have been removed by then, in which case the navigation goes ahead.
    defer([this, pending = std::shared_ptr(retain(decision)),
           url = std::string(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)))] {
        ResourceInterceptor* interceptor = m_core.getResourceInterceptor();
        if (interceptor && interceptor->onFilterNavigation(url))
            webkit_policy_decision_ignore(pending.get());
        else
            webkit_policy_decision_use(pending.get());
    });
    return TRUE;
}

void Page::onProcessTerminated(WebKitWebProcessTerminationReason reason)
{
    m_showsDocument = false;
    m_awaitedUrl.clear();
    changeFocus(FocusedElementType::None);
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API)
        return;
    m_bridge.disconnect(Error::ConnectionGone);
    defer([] { tools::logError("UI", "The page's process has ended unexpectedly."); });
}

// ---- Events

void Page::defer(std::function<void()> event)
{
    m_events.push_back(std::move(event));
}

unsigned Page::deliver()
{
    // The bridge's counter keeps running, so the difference is what this call answered: 7 before
    // and 9 after gives 2.
    const unsigned answersBefore = m_bridge.getAnswerCount();
    while (m_view && m_session.getContext().serveNextRequest()) {
    }
    // Only those that are here now: an event that calls the page may bring new ones without end.
    for (std::size_t count = m_events.size(); count > 0 && m_view; --count) {
        // Moved out of the queue before it runs, because an event may add others or, by closing
        // the page, clear the queue. With three events waiting, one that defers a fourth leaves it
        // for the next call.
        const auto event = std::move(m_events.front());
        m_events.pop_front();
        event();
    }
    return m_bridge.getAnswerCount() - answersBefore;
}

void Page::endFrame()
{
    m_bridge.flush();
    if (m_view && !m_awaitedUrl.empty() && isLoading() && m_loadDelay.tick() > m_hangTimeout) {
        // Taken out of the member first: `onProcessTerminated` clears `m_awaitedUrl`, and
        // `loadUrl` assigns to it while still reading its argument.
        const std::string url = std::exchange(m_awaitedUrl, {});
        tools::logError("UI", "The page does not make way for \"", url, "\" and is ended by force.");
        restartProcess();
        loadUrl(url);
    }
}

void Page::notifyLoad(std::function<void(LoadListener&)> notification)
{
    // The listener is looked up on delivery, so one that is removed in the meantime is not called.
    defer([this, notification = std::move(notification)] {
        if (m_listeners.load)
            notification(*m_listeners.load);
    });
}

void Page::changeFocus(FocusedElementType type)
{
    // Comparing on delivery, in queue order, drops repeats. If a commit and the end of the process
    // both queue `None`, the listener hears of it at most once. The new type is stored even
    // without a listener.
    defer([this, type] {
        if (std::exchange(m_focusedElementType, type) != type && m_listeners.view)
            m_listeners.view->onChangeFocus(*m_view, type);
    });
}

void Page::onFrameMessage(WebKitJavascriptResult* message)
{
    // For a focus message the last character is the type's number: "focus2" gives '2' - '0' = 2.
    const std::string text = textOf(webkit_javascript_result_get_js_value(message));
    if (text == "ready")
        notifyLoad([this](LoadListener& listener) { listener.onDocumentReady(*m_view); });
    else if (text == "frameBegin")
        notifyLoad([this](LoadListener& listener) { listener.onBeginLoadingFrame(*m_view, false); });
    else if (text == "frameFinish")
        notifyLoad([this](LoadListener& listener) { listener.onFinishLoadingFrame(*m_view, false); });
    else if (text.starts_with("focus"))
        changeFocus(static_cast<FocusedElementType>(text.back() - '0'));
}

// ---- The bridge's transport

/// Commands travel as a message to the module in the page's process, which hands them to the bridge's `receive` as a
/// string and replies with the receipt. So they cross as data, and the page compiles nothing for them.
void Page::sendCommands(int document, int lastSerial, const std::string& commands)
{
    // Travels with the request and tells the bridge which commands a receipt belongs to. The weak
    // pointer lets the page die while a reply is pending; the reply is then dropped.
    struct Delivery {
        std::weak_ptr<Page> page;
        int document;
        int lastSerial;
    };
    const auto onReply = [](GObject* webView, GAsyncResult* result, void* data) {
        // Takes back what was allocated for the call, so each way out of this function frees it.
        const std::unique_ptr<Delivery> delivery(static_cast<Delivery*>(data));
        GError* error = nullptr;
        const GlibPointer<WebKitUserMessage> reply(
            webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(webView), result, &error));
        const GlibPointer<GError, g_error_free> failure(error);
        const auto page = delivery->page.lock();
        if (!page)
            return;
        if (failure && g_error_matches(failure.get(), WEBKIT_USER_MESSAGE_ERROR, WEBKIT_USER_MESSAGE_UNHANDLED_MESSAGE))
            tools::logError("UI", "The page's process has not loaded the module for calls into the page.");
        // A failed call, or a reply that is not a string, becomes an empty receipt, so the bridge
        // hears about these commands either way.
        GVariant* receipt = reply ? webkit_user_message_get_parameters(reply.get()) : nullptr;
        const bool isText = receipt && g_variant_is_of_type(receipt, G_VARIANT_TYPE_STRING);
        page->m_bridge.onReceipt(delivery->document, delivery->lastSerial,
                                 isText ? g_variant_get_string(receipt, nullptr) : "");
    };

    // Document 3 with the commands "x" becomes "[3,x]".
    const std::string message = tools::concat("[", document, ",", commands, "]");
    webkit_web_view_send_message_to_page(
        m_webView, webkit_user_message_new(extension::kCommandsMessage, g_variant_new_string(message.c_str())), nullptr,
        onReply, new Delivery{weak_from_this(), document, lastSerial});
}

gboolean Page::onScriptDialog(WebKitScriptDialog* dialog)
{
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    const std::string_view text = webkit_script_dialog_get_message(dialog);
    if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        // Agrees to leave at once, so a page's question before unloading does not hold up the next
        // load.
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    } else if (type == WEBKIT_SCRIPT_DIALOG_PROMPT && m_bridge.isFromBridge(text)) {
        // Holding a reference keeps the prompt open, and the script that raised it waiting, until
        // `answerQuestion`. It is stored before the bridge is told, because the bridge may answer
        // within that very call.
        m_question.reset(webkit_script_dialog_ref(dialog));
        m_bridge.onQuestion(text);
    }
    return TRUE; // a dialog that nobody holds is dismissed
}

void Page::answerQuestion(const std::string& answer)
{
    // The text must be set before the reference is dropped, as closing the dialog hands it to the
    // script. Requires a question to be held.
    webkit_script_dialog_prompt_set_text(m_question.get(), answer.c_str());
    // The last reference closes the dialog. Closing it outright would crash the browser while its signal runs.
    m_question.reset();
}

void Page::onBridgeMessage(WebKitJavascriptResult* message)
{
    m_bridge.onPost(textOf(webkit_javascript_result_get_js_value(message)));
}

JSValue Page::callMethod(const MethodCall& call)
{
    // Runs the handler at once instead of deferring it, since the result is returned to the
    // caller. Without a handler, or for a call without result, that is a default `JSValue`.
    if (m_listeners.methods && call.hasResult)
        return m_listeners.methods->onMethodCallWithResult(*m_view, call.object, call.method, call.arguments);
    if (m_listeners.methods)
        m_listeners.methods->onMethodCall(*m_view, call.object, call.method, call.arguments);
    return {};
}

void Page::reportConsoleMessage(const std::string& text, int line, const std::string& source)
{
    // Captures copies, because the arguments are references that need not outlive this call.
    defer([this, text, line, source] {
        if (m_listeners.view)
            m_listeners.view->onConsoleMessage(*m_view, text, line, source);
    });
}

bool Page::serveRequestNow(const std::string& url)
{
    // Serves the request for this address directly, without waiting for `deliver` to reach it.
    return m_session.getContext().serveRequest(url);
}

} // namespace kro::browser::detail
