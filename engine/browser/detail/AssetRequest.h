#pragma once

#include "engine/browser/detail/GlibPointer.h"

#include <webkit2/webkit2.h>

namespace kro::browser::detail {

constexpr const char* kAssetScheme = "asset";

/// A page's request for an "asset://" URL. One that is destroyed unanswered fails.
class AssetRequest {
public:
    explicit AssetRequest(WebKitURISchemeRequest* request);
    ~AssetRequest();

    [[nodiscard]] const std::string& getUrl() const { return m_url; }
    [[nodiscard]] const std::string& getHost() const { return m_host; }
    [[nodiscard]] const std::string& getPath() const { return m_path; }

    /// At most once.
    void answer(std::size_t size, const void* data, const std::string& mimeType);

private:
    GlibPointer<WebKitURISchemeRequest> m_request;
    std::string m_url;
    std::string m_host;
    std::string m_path;
};

} // namespace kro::browser::detail
