#pragma once

#include "engine/browser/WebSession.h"
#include "engine/browser/detail/AssetRequest.h"

#include <deque>
#include <map>

namespace kro::browser::detail {

/// The inside of a `WebSession`.
class Context {
public:
    explicit Context(const WebPreferences& preferences);
    ~Context();

    [[nodiscard]] WebKitWebContext* getHandle() const { return m_context.get(); }
    [[nodiscard]] WebKitSettings* getSettings() const { return m_settings.get(); }

    void addDataSource(const std::string& host, DataSource& source) { m_sources[host] = &source; }
    void clearCache();

    /// Each hands one waiting request to its data source; false when there is none.
    bool serveNextRequest();
    bool serveRequest(const std::string& url);

private:
    using Requests = std::deque<std::unique_ptr<AssetRequest>>;

    static void onRequest(WebKitURISchemeRequest* request, void* context);
    bool serve(const Requests::iterator& position);

    GlibPointer<WebKitWebContext> m_context;
    GlibPointer<WebKitSettings> m_settings;
    std::map<std::string, DataSource*> m_sources;
    Requests m_requests;
};

} // namespace kro::browser::detail
