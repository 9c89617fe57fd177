/*
 * Sets up an ephemeral WebKit context with its settings, and answers the pages' requests for one
 * custom scheme from registered data sources. WebKit calls `onRequest`, which does no more than
 * queue the request. Later `serveNextRequest` or `serveRequest` picks one, and both end in
 * `serve`, which takes it off the queue and hands it to the source of its host. The WebKit context
 * carries a pointer back to its owner, set by the constructor and cleared by the destructor, so
 * that a late request finds nobody instead of a dead object.
 */
#include "engine/browser/detail/Context.h"

#include "engine/browser/DataSource.h"
#include "engine/browser/extension/Messages.h"
#include "engine/tools/Log.h"

#include <algorithm>
#include <filesystem>

namespace kro::browser::detail {

namespace {

/// The browser's context may outlive ours, and finds ours under this key while that exists.
constexpr const char* kOwnerKey = "korvath-context";

WebKitSettings* makeSettings(const WebPreferences& preferences)
{
    // The caller takes over this new reference; here `m_settings` releases it.
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_default_charset(settings, "utf-8");
    // A page that is left must end, not sleep and come back with its old bridge.
    webkit_settings_set_enable_page_cache(settings, FALSE);
    webkit_settings_set_enable_fullscreen(settings, FALSE);
    webkit_settings_set_enable_webaudio(settings, preferences.webAudio);
    webkit_settings_set_enable_webgl(settings, preferences.webGl);
    webkit_settings_set_enable_smooth_scrolling(settings, preferences.smoothScrolling);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, preferences.universalAccessFromFileUrls);
    return settings;
}

/// Left alone, the browser saves into the player's home folder, under any name that the page likes.
void refuseDownload(WebKitWebContext*, WebKitDownload* download, void*)
{
    // The plus turns the lambda into a plain function pointer, which the cast in `G_CALLBACK`
    // needs.
    const auto cancel = +[](WebKitDownload* self, const char* fileName, void*) -> gboolean {
        tools::logWarning("UI", "A page may not download \"", fileName, "\".");
        webkit_download_cancel(self);
        // TRUE ends the signal here, so the default handler does not choose a destination after
        // all.
        return TRUE;
    };
    g_signal_connect(download, "decide-destination", G_CALLBACK(cancel), nullptr);
}

/// Commands reach a page through the module in its process, which lies in a folder beside the program's.
void addPageModule(WebKitWebContext* context)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    const fs::path folder = (program.parent_path() / extension::kModuleFolder).lexically_normal();
    if (!fs::exists(folder / extension::kModuleName, error)) {
        // A missing module is only logged: the context is still built and the folder set.
        tools::logError("UI", "The module for the pages' processes is missing: \"",
                        (folder / extension::kModuleName).string(), "\". No page can be called.");
    }
    webkit_web_context_set_web_extensions_directory(context, folder.c_str());
}

} // namespace

Context::Context(const WebPreferences& preferences)
    : m_context(webkit_web_context_new_ephemeral())
    , m_settings(makeSettings(preferences))
{
    // Before the first page, which starts the first of the browser's processes.
    addPageModule(getHandle());
    webkit_web_context_set_cache_model(getHandle(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    webkit_website_data_manager_set_network_proxy_settings(webkit_web_context_get_website_data_manager(getHandle()),
                                                           WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
    // This is the bare address of the object, so it must not move. The owning pointers rule out a
    // copy, and the declared destructor leaves no implicit move.
    g_object_set_data(G_OBJECT(getHandle()), kOwnerKey, this);
    g_signal_connect(getHandle(), "download-started", G_CALLBACK(refuseDownload), nullptr);
    // The handler gets the WebKit context, not `this`, because it stays registered after our
    // destructor has run.
    webkit_web_context_register_uri_scheme(getHandle(), kAssetScheme, onRequest, getHandle(), nullptr);
    webkit_security_manager_register_uri_scheme_as_display_isolated(
        webkit_web_context_get_security_manager(getHandle()), kAssetScheme);
}

Context::~Context()
{
    // The members are released only after this body, so the handle is still valid here.
    g_object_set_data(G_OBJECT(getHandle()), kOwnerKey, nullptr);
}

void Context::clearCache()
{
    // A time span of 0 covers data of any age. The clearing runs asynchronously, and without a
    // callback nobody learns when it is done.
    webkit_website_data_manager_clear(webkit_web_context_get_website_data_manager(getHandle()),
                                      WEBKIT_WEBSITE_DATA_MEMORY_CACHE, 0, nullptr, nullptr, nullptr);
}

void Context::onRequest(WebKitURISchemeRequest* request, void* context)
{
    // Wrapped before the lookup: when the owner is gone, the wrapper is destroyed on return
    // instead of being queued.
    auto pending = std::make_unique<AssetRequest>(request);
    if (auto* self = static_cast<Context*>(g_object_get_data(G_OBJECT(context), kOwnerKey)))
        self->m_requests.push_back(std::move(pending));
}

bool Context::serveNextRequest()
{
    // With an empty queue `begin()` equals `end()`, which `serve` answers with false.
    return serve(m_requests.begin());
}

bool Context::serveRequest(const std::string& url)
{
    // Of several requests for the same URL, this takes the one that has waited longest.
    return serve(std::ranges::find(m_requests, url, &AssetRequest::getUrl));
}

bool Context::serve(const Requests::iterator& position)
{
    if (position == m_requests.end())
        return false;
    // Taken out before the source is called, so the queue is in order while foreign code runs. The
    // erase invalidates `position`.
    auto request = std::move(*position);
    m_requests.erase(position);
    // A request for an unknown host is dropped on return, yet counts as handled, since it has left
    // the queue. Sources are held by bare pointer and must outlive their use here.
    if (const auto source = m_sources.find(request->getHost()); source != m_sources.end())
        source->second->serve(std::move(request));
    return true;
}

} // namespace kro::browser::detail
