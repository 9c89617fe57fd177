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

/// How long an update waits for the next call after answering one: while the script that made it runs on, and after
/// it has ended while its promise jobs may still call.
constexpr milliseconds kRunningScriptWait{16};
constexpr milliseconds kFinishedScriptWait{1};

/// How long after sending commands or an answer to a page that is busy with them an update that has yet to answer
/// anything waits for the page. One that comes this soon after is part of a loop that waits for the page, and would
/// otherwise turn the main loop in vain until it asks. A frame's update comes later at any paced rate; frames that
/// follow each other faster may wait, until the page's receipt of what the last one sent.
constexpr milliseconds kBusyPageWait{4};
/// An update that comes this soon after the last one ended is most likely part of such a loop too, however long the
/// page has kept it waiting already: it waits as long again, rather than turn the main loop in vain until the page
/// asks. So may unpaced frames, but only for so long after the send: a page that is busy for longer is slow, and the
/// frames go on without it.
constexpr std::chrono::microseconds kBackToBackUpdate{500};
constexpr milliseconds kBackToBackWaitLimit{100};

/// How long it serves calls in all. A slow or busy machine gets longer for the first few, or a loop would crawl.
constexpr milliseconds kServingBudget{8};
constexpr milliseconds kFirstCallsBudget{50};
constexpr unsigned kFirstCalls = 34;

using Pages = std::vector<std::weak_ptr<detail::Page>>;

/// After an answer: how long to wait for the next call.
Clock::duration getNextCallWait(const Pages& pages)
{
    Clock::duration wait{};
    for (const auto& each : pages) {
        const auto page = each.lock();
        if (page && page->getBridge().isCallerRunning())
            return kRunningScriptWait;
        if (page && page->getBridge().mayCallerJobsFollow())
            wait = kFinishedScriptWait;
    }
    return wait;
}

/// Before any: until when to wait for pages that were sent something just now, or that are busy still when the update
/// follows another.
Clock::time_point getBusyPagesDeadline(const Pages& pages, Clock::time_point now, bool followsUpdate)
{
    Clock::time_point deadline = now;
    for (const auto& each : pages) {
        const auto page = each.lock();
        // A hung page will not ask.
        const auto sent =
            page && !page->getBridge().isHung() ? page->getBridge().getLastSendToBusyPage() : std::nullopt;
        if (!sent)
            continue;
        deadline = std::max(deadline, followsUpdate ? std::min(now + kBusyPageWait, *sent + kBackToBackWaitLimit)
                                                    : *sent + kBusyPageWait);
    }
    return deadline;
}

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
    const bool followsUpdate = Clock::now() - m_lastUpdateEnd < kBackToBackUpdate;
    const tools::ScopeExit finish([this] {
        m_updating = false;
        m_lastUpdateEnd = Clock::now();
    });
    std::erase_if(m_pages, [](const auto& page) { return page.expired(); });

    detail::dispatchPendingEvents();
    serve(followsUpdate);
    for (const auto& each : m_pages) {
        if (const auto page = each.lock())
            page->endFrame();
    }
}

void WebCore::serve(bool followsUpdate)
{
    const auto start = Clock::now();
    auto lastAnswer = start;
    for (unsigned answers = 0;;) {
        if (const unsigned more = deliver(); more > 0) {
            answers += more;
            lastAnswer = Clock::now();
        }
        const auto deadline = answers == 0
                                  ? getBusyPagesDeadline(m_pages, start, followsUpdate)
                                  : std::min(lastAnswer + getNextCallWait(m_pages),
                                             start + (answers < kFirstCalls ? kFirstCallsBudget : kServingBudget));
        if (Clock::now() >= deadline)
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

} // namespace kro::browser
