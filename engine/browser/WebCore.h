#pragma once

#include <chrono>
#include <memory>
#include <vector>

/// An embedded browser that paints HTML pages into memory.
///
/// - Everything here belongs to the main thread. There is one core at a time; it outlives its sessions, and a session
///   outlives its views.
/// - Listeners, method handlers and data sources are called from `WebCore::update` only. The one exception: a page
///   method run by `JSObject::invoke` gets what it waits for (a native method's result, a file) at once.
/// - Pages run in other processes, which never outlive this one. A page that hangs or dies makes calls fail in bounded
///   time, with an error logged under "UI"; loading a URL brings the view back.
/// - Only pages under "asset://" see global objects, can be called, or can load assets.
namespace kro::browser {

namespace detail {
class Page;
}

class ResourceInterceptor;
class WebSession;
class WebView;
struct WebPreferences;

/// The browser keeps no log of its own and offers no remote debugging.
struct WebConfig {
    /// How long a page may take to answer before it counts as hung. Further calls then fail without waiting.
    std::chrono::milliseconds hangTimeout{5000};
};

class WebCore {
public:
    /// Needs an X display; raises a critical error without one.
    explicit WebCore(const WebConfig& config = {});
    ~WebCore();
    WebCore(const WebCore&) = delete;
    WebCore& operator=(const WebCore&) = delete;

    /// Not owned; null lets every navigation through.
    void setResourceInterceptor(ResourceInterceptor* interceptor) { m_interceptor = interceptor; }
    [[nodiscard]] ResourceInterceptor* getResourceInterceptor() const { return m_interceptor; }

    /// The session lives in memory and stores nothing on disk.
    [[nodiscard]] std::unique_ptr<WebSession> createWebSession(const WebPreferences& preferences);
    [[nodiscard]] std::unique_ptr<WebView> createWebView(int width, int height, WebSession& session);

    /// Once per frame: sends the queued asynchronous calls and delivers events, method calls and data requests. Waits
    /// for a bounded time after it has answered a page's call, since another may follow, and when it comes a few
    /// milliseconds after the page was sent commands or an answer that it is still busy with, or right after another
    /// update while the page is busy. Does nothing when called from one of its own callbacks.
    void update();

private:
    void serve(bool followsUpdate);
    /// Returns the number of calls that were answered.
    unsigned deliver();

    WebConfig m_config;
    ResourceInterceptor* m_interceptor = nullptr;
    std::vector<std::weak_ptr<detail::Page>> m_pages;
    bool m_updating = false;
    std::chrono::steady_clock::time_point m_lastUpdateEnd;
};

} // namespace kro::browser
