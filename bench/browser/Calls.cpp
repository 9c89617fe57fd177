// Calls through the browser layer. Higher layers add their rows in programs of their own, against the same baselines.

#include "bench/support/Rows.h"
#include "engine/browser/DataSource.h"
#include "engine/browser/WebCore.h"
#include "engine/browser/WebSession.h"
#include "engine/browser/WebView.h"
#include "tests/support/Environment.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

using namespace kro::browser;

// The same length as the loop in BareBrowser.cpp, since kFrom sets the two rows against each
// other.
constexpr int kCallsPerLoop = 100;
constexpr int kCallsPerRound = 10;
constexpr std::string_view kPage = R"(<script>
    Native.ready({ echo: x => x, ask(n) { while (n--) Native.echo(1); } });
    </script>)";

class EchoPage final : DataSource, JSMethodHandler {
public:
    /// Lives until the process ends: the end of a core would take the baseline's processes with it.
    static EchoPage& instance()
    {
        test::requireDisplay();
        static auto* const s_page = new EchoPage;
        return *s_page;
    }

    [[nodiscard]] const JSObject& getObject() const { return m_object; }

    /// Has the page make its calls, and returns how many frames passed from the first to the last.
    int serveLoop(std::chrono::milliseconds restOfFrame)
    {
        // Only starts the loop in the page; its calls come back through onMethodCallWithResult()
        // while update() runs below.
        m_object.invokeAsync("ask", {kCallsPerLoop});
        int frames = 0;
        m_calls = 0;
        while (m_calls < kCallsPerLoop) {
            // With a wait of zero this polls as fast as it can, which is what callFromPage times;
            // callsAcrossFrames passes 8 ms to stand for the remainder of a frame.
            std::this_thread::sleep_for(restOfFrame);
            m_core.update();
            // Updates before the first call arrives are not counted, so the page's start-up delay
            // stays out of the figure. If calls arrive in the third, fourth and fifth update, the
            // result is 3; if all 100 arrive in one, it is 1.
            frames += m_calls > 0 ? 1 : 0;
        }
        return frames;
    }

private:
    EchoPage()
    {
        // The source and both native methods have to be in place before loadUrl(), because the
        // page is fetched from this source and calls Native.ready as soon as its script runs.
        m_session->addDataSource("data", *this);
        m_view->setJSMethodHandler(this);
        JSObject native = m_view->createGlobalObject("Native").asObject();
        native.setCustomMethod("ready", false);
        // The flag tells whether the page gets a result back: `ready` ends up in onMethodCall(),
        // `echo` in onMethodCallWithResult().
        native.setCustomMethod("echo", true);
        m_view->loadUrl("asset://data/");
        // The remote id stays 0 until the page's `ready` call has replaced the empty m_object, so
        // the constructor returns only once there is an object to invoke.
        while (m_object.getRemoteId() == 0)
            m_core.update();
    }

    void onRequest(int requestId, const std::string&) override
    {
        // Whatever path is asked for, the answer is the same page. Its text is a constant with
        // static storage, so the pointer stays valid after this call.
        sendResponse(requestId, kPage.size(), kPage.data(), "text/html");
    }

    void onMethodCall(WebView&, RemoteId, const std::string&, const JSArray& arguments) override
    {
        // The name needs no check, as `ready` is the only method registered without a result; its
        // argument is the page's object with `echo` and `ask`.
        m_object = arguments.at(0).asObject();
    }

    JSValue onMethodCallWithResult(WebView&, RemoteId, const std::string&, const JSArray& arguments) override
    {
        ++m_calls;
        return arguments.at(0);
    }

    // Members are initialised in this order: the core makes the session, and the view needs both.
    WebCore m_core;
    std::unique_ptr<WebSession> m_session = m_core.createWebSession({});
    std::unique_ptr<WebView> m_view = m_core.createWebView(1, 1, *m_session);
    JSObject m_object;
    int m_calls = 0;
};

void callIntoPage(benchmark::State& state)
{
    const JSObject& page = EchoPage::instance().getObject();
    bench::timeFastestRound(state, kCallsPerRound, [&] { page.invoke("echo", {1}); });
}
BENCHMARK(callIntoPage)->Iterations(1)->UseManualTime();

void callFromPage(benchmark::State& state)
{
    EchoPage& page = EchoPage::instance();
    bench::timeFastestRound(state, 1, [&] { page.serveLoop({}); });
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(callFromPage)->Iterations(1)->UseManualTime();

void callsAcrossFrames(benchmark::State& state)
{
    constexpr std::chrono::milliseconds kRestOfFrame{8};
    EchoPage& page = EchoPage::instance();
    int frames = 0;
    for (auto _ : state)
        frames += page.serveLoop(kRestOfFrame);
    // The sum is divided by the number of iterations: 40 frames over the 8 iterations are reported
    // as 5.
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(callsAcrossFrames)->Iterations(8);

const bench::Ratio kInto("native call into a page", "callIntoPage", "bareCallIntoPage", 2);
const bench::Ratio kFrom("page's call of a native method", "callFromPage", "bareCallFromPage", 2);
const bench::Count kFrames("frames for 100 calls from a page", "callsAcrossFrames", "frames", 6);

} // namespace
