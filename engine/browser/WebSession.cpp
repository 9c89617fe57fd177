/*
 * Hands the session's calls to the context it owns.
 */
#include "engine/browser/WebSession.h"

#include "engine/browser/detail/Context.h"

namespace kro::browser {

WebSession::WebSession(const WebPreferences& preferences) : m_context(std::make_unique<detail::Context>(preferences))
{
}

// Defined here, where `Context` is a complete type, as `unique_ptr` needs to delete it.
WebSession::~WebSession() = default;

void WebSession::addDataSource(const std::string& host, DataSource& source)
{
    m_context->addDataSource(host, source);
}

void WebSession::clearCache()
{
    m_context->clearCache();
}

} // namespace kro::browser
