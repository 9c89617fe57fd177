#include "engine/browser/WebCore.h"

#include "engine/browser/WebSession.h"
#include "engine/browser/WebView.h"
#include "engine/browser/detail/Page.h"
#include "engine/browser/detail/Toolkit.h"
#include "engine/tools/CriticalError.h"
#include "engine/tools/ScopeExit.h"

namespace kro::browser {

namespace {

using detail::Clock;
using std::chrono::milliseconds;

/// How long an update waits for the next call after answering one: while the script that made it runs on, and after.
constexpr milliseconds kRunningScriptWait{16};
constexpr milliseconds kFinishedScriptWait{1};

/// How long it serves calls in all. A slow or busy machine gets longer for the first few, or a loop would crawl.
constexpr milliseconds kServingBudget{8};
constexpr milliseconds kFirstCallsBudget{50};
constexpr unsigned kFirstCalls = 34;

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

    detail::dispatchPendingEvents();
    serve();
    for (const auto& each : m_pages) {
        if (const auto page = each.lock())
            page->endFrame();
    }
}

void WebCore::serve()
{
    const auto start = Clock::now();
    auto lastAnswer = start;
    for (unsigned answers = 0;;) {
        if (const unsigned more = deliver(); more > 0) {
            answers += more;
            lastAnswer = Clock::now();
        }
        const auto deadline = std::min(lastAnswer + (isCallerRunning() ? kRunningScriptWait : kFinishedScriptWait),
                                       start + (answers < kFirstCalls ? kFirstCallsBudget : kServingBudget));
        if (answers == 0 || Clock::now() >= deadline)
            return;
        detail::awaitEvent(deadline);
    }
}

unsigned WebCore::deliver()
{
    unsigned answers = 0;
    // By index: a callback may create a view.
    for (std::size_t i = 0; i < m_pages.size(); ++i) { // NOLINT(modernize-loop-convert): the list may grow
        if (const auto page = m_pages[i].lock())
            answers += page->deliver();
    }
    return answers;
}

bool WebCore::isCallerRunning() const
{
    return std::ranges::any_of(m_pages, [](const auto& each) {
        const auto page = each.lock();
        return page && page->getBridge().isCallerRunning();
    });
}

} // namespace kro::browser
