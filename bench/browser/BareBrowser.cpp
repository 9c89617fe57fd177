// The baselines: one round trip to or from a page with nothing of ours in between.

#include "bench/support/Rows.h"
#include "engine/browser/detail/GlibPointer.h"
#include "engine/browser/detail/Toolkit.h"
#include "tests/support/Environment.h"

#include <benchmark/benchmark.h>
#include <webkit2/webkit2.h>

namespace {

constexpr int kCallsPerLoop = 100;
constexpr int kCallsPerRound = 10;

class BareBrowser {
public:
    /// Lives until the process ends.
    static BareBrowser& instance()
    {
        // Deliberately left undeleted. It is built on the first call, which both benchmarks make
        // before they start timing, so starting WebKit and loading the page stays out of the
        // measured rounds.
        static auto* const s_browser = new BareBrowser;
        return *s_browser;
    }

    void evaluate(const char* code)
    {
        // The callback writes to this local through a raw pointer, so the function must not return
        // before the callback has run; the loop below makes sure of that and turns the
        // asynchronous call into a blocking one.
        bool done = false;
        const auto onFinished = [](GObject* view, GAsyncResult* result, void* flag) {
            // The finish call hands over a reference to the script's result, which would leak with
            // each call if it were not dropped here.
            g_object_unref(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr));
            *static_cast<bool*>(flag) = true;
        };
        webkit_web_view_evaluate_javascript(m_view, code, -1, nullptr, nullptr, nullptr, onFinished, &done);
        while (!done)
            g_main_context_iteration(nullptr, TRUE);
    }

private:
    BareBrowser()
    {
        test::requireDisplay();
        kro::browser::detail::startToolkit();
        m_view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(webkit_web_context_new_ephemeral()));
        GtkWidget* window = gtk_offscreen_window_new();
        gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(m_view));
        gtk_widget_show_all(window);
        kro::browser::detail::connectSignal<&BareBrowser::onDialog>(m_view, "script-dialog", this);
        webkit_web_view_load_html(
            m_view, "<script>const echo = x => x; function ask(n) { while (n--) prompt('1'); }</script>", nullptr);
        // Loading only makes progress while the main context runs. Leaving earlier could let the
        // first evaluate() run before `echo` and `ask` are defined.
        while (webkit_web_view_is_loading(m_view))
            g_main_context_iteration(nullptr, TRUE);
    }

    gboolean onDialog(WebKitScriptDialog* dialog)
    {
        webkit_script_dialog_prompt_set_text(dialog, "1");
        // TRUE marks the dialog as handled, so WebKit does not put up its own prompt and the
        // page's loop goes on at once with "1".
        return TRUE;
    }

    WebKitWebView* m_view = nullptr;
};

void bareCallIntoPage(benchmark::State& state)
{
    BareBrowser& browser = BareBrowser::instance();
    bench::timeFastestRound(state, kCallsPerRound, [&] { browser.evaluate("echo(1)"); });
}
BENCHMARK(bareCallIntoPage)->Iterations(1)->UseManualTime();

void bareCallFromPage(benchmark::State& state)
{
    BareBrowser& browser = BareBrowser::instance();
    // A single evaluate() of "ask(100)" makes the page prompt 100 times. onDialog() answers each
    // prompt from within evaluate()'s event loop, so the script's end is also the end of the last
    // round trip.
    const std::string code = "ask(" + std::to_string(kCallsPerLoop) + ")";
    bench::timeFastestRound(state, 1, [&] { browser.evaluate(code.c_str()); });
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(bareCallFromPage)->Iterations(1)->UseManualTime();

} // namespace
