/*
 * Keeps each request under a fresh id until `sendResponse` takes it out, so an id works only once.
 */
#include "engine/browser/DataSource.h"

#include "engine/browser/detail/AssetRequest.h"

namespace kro::browser {

DataSource::DataSource() = default;
DataSource::~DataSource() = default;

void DataSource::sendResponse(int requestId, std::size_t size, const void* data, const std::string& mimeType)
{
    if (const auto request = m_unanswered.extract(requestId))
        request.mapped()->answer(size, data, mimeType);
}

void DataSource::serve(std::unique_ptr<detail::AssetRequest> request)
{
    const std::string path = request->getPath();
    m_unanswered.emplace(++m_lastRequestId, std::move(request));
    // Comes after the request is stored, since the source may answer from inside this call.
    onRequest(m_lastRequestId, path);
}

} // namespace kro::browser
