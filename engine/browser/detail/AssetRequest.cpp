/*
 * Splits the URL of a WebKit request into host and unescaped path, and gives the request one
 * reply. A successful answer() drops the reference, which is how the destructor knows whether it
 * must still finish the request with an error.
 */
#include "engine/browser/detail/AssetRequest.h"

#include <algorithm>

namespace kro::browser::detail {

AssetRequest::AssetRequest(WebKitURISchemeRequest* request)
    : m_request(retain(request))
    , m_url(webkit_uri_scheme_request_get_uri(request))
{
    constexpr std::string_view kBeforeHost = "://";
    std::string_view rest = std::string_view(m_url).substr(0, m_url.find_first_of("?#"));
    const std::size_t separator = rest.find(kBeforeHost);
    if (separator == rest.npos)
        return;
    rest.remove_prefix(separator + kBeforeHost.size());
    m_host = rest.substr(0, rest.find('/'));

    const std::string encoded(rest.substr(std::min(rest.size(), m_host.size() + 1)));
    m_path = takeString(g_uri_unescape_string(encoded.c_str(), nullptr));
    if (m_path.empty()) // a stray "%", or "%00"
        m_path = encoded;
}

AssetRequest::~AssetRequest()
{
    if (!m_request)
        return;
    const GlibPointer<GError, g_error_free> error(
        g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No data source has answered."));
    webkit_uri_scheme_request_finish_error(m_request.get(), error.get());
}

void AssetRequest::answer(std::size_t size, const void* data, const std::string& mimeType)
{
    const GlibPointer<GBytes, g_bytes_unref> bytes(g_bytes_new(data, size));
    const GlibPointer<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    webkit_uri_scheme_request_finish(m_request.get(), stream.get(), static_cast<gint64>(size),
                                     mimeType.empty() ? "text/plain" : mimeType.c_str());
    m_request.reset();
}

} // namespace kro::browser::detail
