#pragma once

#include <memory>
#include <string>

namespace kro::browser {

namespace detail {
class Context;
}

class DataSource;

/// JavaScript and web fonts are always on; plug-ins and proxies are never used.
struct WebPreferences {
    bool webAudio = false;
    bool webGl = false;
    bool smoothScrolling = false;
    bool universalAccessFromFileUrls = false;
};

/// The cache, the storage and the data sources that views share. Made by `WebCore::createWebSession`.
class WebSession {
public:
    explicit WebSession(const WebPreferences& preferences);
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    /// Sends the requests for "asset://HOST/..." to `source`, which is not owned and must outlive the session.
    void addDataSource(const std::string& host, DataSource& source);

    /// Files are requested anew by the next page.
    void clearCache();

    [[nodiscard]] detail::Context& getContext() { return *m_context; }

private:
    std::unique_ptr<detail::Context> m_context;
};

} // namespace kro::browser
