#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace kro::browser {

namespace detail {
class AssetRequest;
class Context;
} // namespace detail

/// Serves the files of one "asset://" host; see `WebSession::addDataSource`.
class DataSource {
public:
    DataSource();
    virtual ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    /// `path` is what follows "asset://HOST/", percent-decoded and without query and fragment. It comes from the page
    /// and may hold anything but a zero byte. Answer with `sendResponse`, now or later.
    virtual void onRequest(int requestId, const std::string& path) = 0;

    /// Copies the bytes. `data` may be null when `size` is 0. An id that is unknown or already answered is ignored.
    void sendResponse(int requestId, std::size_t size, const void* data, const std::string& mimeType);

private:
    friend class detail::Context;
    void serve(std::unique_ptr<detail::AssetRequest> request);

    std::map<int, std::unique_ptr<detail::AssetRequest>> m_unanswered;
    int m_lastRequestId = 0;
};

} // namespace kro::browser
