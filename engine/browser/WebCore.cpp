#include "engine/browser/WebCore.h"

#include "engine/browser/WebSession.h"
#include "engine/browser/WebView.h"
#include "engine/browser/detail/Page.h"
#include "engine/browser/detail/Toolkit.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/ScopeExit.h"

namespace kro::browser {

namespace {

/// How long an update waits for a page's next call after answering one, and how long it does so in all.
constexpr std::chrono::milliseconds kNextCallWait{2};
constexpr std::chrono::milliseconds kServingBudget{8};

} // namespace

WebCore::WebCore(const WebConfig& config) : m_config(config)
{
    if (!detail::startToolkit())
        raiseCriticalError("Failed to start the browser. Error: No display.");
}

WebCore::~WebCore()
{
    // The browser takes its views and sessions apart from its main loop.
    detail::dispatchPendingEvents();
    detail::endBrowserProcesses();
}

std::unique_ptr<WebSession> WebCore::createWebSession(const WebPreferences& preferences)
{
    return std::make_unique<WebSession>(preferences);
}

std::unique_ptr<WebView> WebCore::createWebView(int width, int height, WebSession& session)
{
    auto page = std::make_shared<detail::Page>(*this, session, width, height, m_config.hangTimeout);
    m_pages.push_back(page);
    return std::make_unique<WebView>(std::move(page));
}

void WebCore::update()
{
    if (std::exchange(m_updating, true))
        return;
    const tools::ScopeExit finish([this] { m_updating = false; });
    std::erase_if(m_pages, [](const auto& page) { return page.expired(); });

    using detail::Clock;
    detail::dispatchPendingEvents();
    const auto lastMoment = Clock::now() + kServingBudget;
    for (Clock::time_point deadline;;) {
        if (deliver())
            deadline = std::min(Clock::now() + kNextCallWait, lastMoment);
        if (Clock::now() >= deadline)
            break;
        detail::awaitEvent(deadline);
    }

    for (const auto& each : m_pages) {
        if (const auto page = each.lock())
            page->endFrame();
    }
}

bool WebCore::deliver()
{
    bool answered = false;
    // By index: a callback may create a view.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        if (const auto page = m_pages[i].lock())
            answered |= page->deliver();
    }
    return answered;
}

} // namespace kro::browser
