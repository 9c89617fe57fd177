/*
 * Tests calls between C++ and a page in both directions: nesting, order, timing, object identity,
 * and what happens when the page or the view goes away in the middle. Calls that wait for a result
 * are mixed with calls that do not, because the two kinds must keep one order. The timing tests
 * keep the page's thread busy for a set time and count updates or calls.
 */
#include "engine/tools/ScopeExit.h"
#include "tests/browser/BrowserTest.h"
#include "tests/support/Environment.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace kro::browser {
namespace {

using testing::ElementsAre;

class Calls : public BrowserTest {
protected:
    /// A page's script with `busy(ms)`, which keeps the page's thread to itself for that long, and whose calls of
    /// "count" are counted in `m_calls`.
    void loadBusy(const std::string& script)
    {
        m_handlers["count"] = [this](const JSArray&) { return ++m_calls; };
        load("<script>const busy = ms => { for (const end = performance.now() + ms; performance.now() < end;); };\n" +
             script + "</script>");
    }

    /// Updates back to back, as a loop that waits for the page does, until `isDone` or the time is up; gives how many.
    int updateBackToBack(std::chrono::milliseconds time, const std::function<bool()>& isDone)
    {
        int updates = 0;
        // Checks `isDone` before each update and sleeps nowhere, so the number of rounds shows how
        // long the updates themselves wait.
        for (const auto end = std::chrono::steady_clock::now() + time;
             !isDone() && std::chrono::steady_clock::now() < end;)
            ++updates, m_core->update();
        return updates;
    }

    int m_calls = 0;
};

TEST_F(Calls, NestInBothDirectionsUpToALimit)
{
    // Each side adds its number and asks the other for the rest: the page takes 10, 8 and so on to
    // 0, the handler 9, 7 and so on to 1, and 10 + 9 + ... + 1 is 55.
    load("<script>page.sum = n => n ? n + Native.call('sum', n - 1) : 0</script>");
    m_handlers["sum"] = [this](const JSArray& arguments) {
        const int n = arguments.at(0).asInteger();
        const JSValue rest = n > 0 ? m_page.invoke("sum", {n - 1}) : 0;
        // Past the limit the inner call yields no integer, and this passes undefined outwards so
        // that the whole sum fails too.
        return rest.isInteger() ? n + rest.asInteger() : JSValue();
    };
    EXPECT_EQ(m_page.invoke("sum", {10}).asInteger(), 55);

    // From a timer the page is the outermost caller, not C++. The sum from 1 to 20 is 210.
    evaluate("setTimeout(() => console.log(page.sum(20)))");
    EXPECT_TRUE(printed("210"));

    EXPECT_FALSE(m_page.invoke("sum", {100000}).isInteger());
    EXPECT_EQ(m_log.take("nested too deeply"), 1U);
    EXPECT_EQ(m_page.invoke("sum", {3}).asInteger(), 6);
}

TEST_F(Calls, KeepTheirOrderWhicheverWayTheyTravel)
{
    // Every seventh number goes through `echo`, so the page calls back while it handles a note,
    // and the interval mixes in calls of its own.
    load(R"(<script>
        var seen = [];
        page.note = n => { seen.push(n % 7 ? n : Native.call('echo', n)); return seen.length; };
        page.count = end => { for (let n = 0; n < end; ++n) (n % 5 ? Native.notify : Native.call)('note', n); };
        setInterval(() => Native.call('echo', 0));
        </script>)");
    constexpr int kCount = 500;
    for (int n = 0; n < kCount; ++n) {
        // The result is the length of `seen`, so n + 1 shows that the asynchronous notes before
        // this one have already run.
        if (n % 11 == 0)
            EXPECT_EQ(m_page.invoke("note", {n}).asInteger(), n + 1);
        else
            m_page.invokeAsync("note", {n});
        if (n % 13 == 0)
            m_core->update();
    }
    // The last call that waits is for 495, so the notes 496 to 499 may still be on their way.
    EXPECT_TRUE(becomes("seen.length", std::to_string(kCount)));
    EXPECT_EQ(json("seen.every((n, index) => n === index)"), "true");

    std::vector<int> seen;
    m_handlers["note"] = [&](const JSArray& arguments) { return seen.emplace_back(arguments.at(0).asInteger()); };
    m_page.invoke("count", {kCount});
    // The same count again, now started by the page itself; the list then holds 0 to 499 twice,
    // hence the remainder below.
    evaluate("setTimeout(() => page.count(" + std::to_string(kCount) + "))");
    ASSERT_TRUE(updateUntil([&] { return seen.size() == 2 * kCount; }));
    for (std::size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], static_cast<int>(i % kCount));
}

TEST_F(Calls, LeaveUnrelatedEventsForTheUpdate)
{
    load("");
    std::vector<std::string> calls;
    m_handlers["note"] = [&](const JSArray& arguments) { return calls.emplace_back(arguments.at(0).asString()); };

    // The promise job blocks the page before the result of this very call has left it.
    EXPECT_EQ(evaluate(R"(
        new Image().src = 'late.png';
        console.log('late');
        Native.notify('note', 'first');
        Promise.resolve().then(() => { window.answer = Native.call('note', 'second'); });
        1)")
                  .asInteger(),
              1);
    // The page is stuck in its promise job but must still answer each call, without the job's own
    // call being handled.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(json("window.answer"), "undefined");
    EXPECT_THAT(calls, ElementsAre());
    EXPECT_THAT(m_console, ElementsAre());
    EXPECT_THAT(m_requests, ElementsAre("main.html"));

    EXPECT_TRUE(becomes("window.answer", R"("second")"));
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    m_files["needed.txt"] = "at once";
    // The page's script waits for this synchronous request while C++ waits for the script, so it
    // has to be served during the call and not by a later update.
    EXPECT_EQ(
        evaluate("var r = new XMLHttpRequest; r.open('GET', 'needed.txt', false); r.send(); r.responseText").asString(),
        "at once");
}

TEST_F(Calls, LeavePromiseJobsUntilAllCommandsThatArrivedTogetherAreDone)
{
    // A command's jobs wait for the commands that came with it, even past an event that one of them dispatches, and are
    // done before the next call.
    load(R"(<script>var order = []; addEventListener('noted', () => {}); page.note = text => {
        Promise.resolve().then(() => order.push('job ' + text));
        dispatchEvent(new Event('noted'));
        order.push(text);
    }</script>)");
    m_page.invokeAsync("note", {"first"});
    m_page.invoke("note", {"second"});
    EXPECT_EQ(json("order"), R"(["first","second","job first","job second"])");
}

TEST_F(Calls, ThatAreAsynchronousRunAfterTheCallThatMadeThem)
{
    load("<script>var order = []</script>");
    m_handlers["start"] = [](const JSArray& arguments) {
        // Sent before the handler returns, yet the page must get the result first and run the
        // callback later.
        arguments.at(0).asObject().invokeAsync("onSuccess", {"callback"});
        return "result";
    };
    evaluate("order.push(Native.call('start', {onSuccess: text => order.push(text)}))");
    EXPECT_TRUE(becomes("order", R"(["result","callback"])"));
}

TEST_F(Calls, InALoopTakeAFewUpdatesEvenWhenThePageIsSlow)
{
    // Every tenth call is followed by 4 ms of work, so 100 calls include ten pauses, 40 ms in all.
    loadBusy(R"(page.loop = count => {
        for (let i = 1; i <= count; ++i) {
            Native.call('count');
            busy(i % 10 ? 0 : 4);
        }
    };)");
    constexpr int kCalls = 100;
    // On a busy machine not every loop manages it.
    EXPECT_TRUE(test::waitUntil([&] {
        int updates = m_calls = 0;
        m_page.invokeAsync("loop", {kCalls});
        const bool finished = updateUntil([&] {
            // Updates count from the first one in which a call arrived; handling one call per
            // update would come to 100.
            updates += m_calls > 0 ? 1 : 0;
            return m_calls == kCalls;
        });
        return finished && updates <= 4;
    }));

    // A page that never stops calling still lets the updates end.
    m_page.invokeAsync("loop", {1e9});
    EXPECT_TRUE(updateUntil([&] { return m_calls > 2 * kCalls; }));
}

TEST_F(Calls, ThatComeLateAreAwaitedByUpdatesThatFollowEachOther)
{
    // The command keeps the page busy for longer than an update waits after sending it.
    loadBusy(R"(page.late = () => {
        busy(20);
        Native.call('count');
    };)");
    m_page.invokeAsync("late", {});
    const auto start = std::chrono::steady_clock::now();
    const int updates = updateBackToBack(std::chrono::seconds(10), [&] { return m_calls > 0; });
    EXPECT_EQ(m_calls, 1);
    // Each waits a few milliseconds, however slow the page; one that returned at once would come back hundreds of times
    // a millisecond.
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // If the call comes after 20 ms, this allows 25 updates.
    EXPECT_LE(updates, waited.count() + 5);
}

TEST_F(Calls, KeepUpdatesThatFollowEachOtherWaitingOnlySoLongForABusyPage)
{
    loadBusy("page.stall = () => busy(300);");
    m_page.invokeAsync("stall", {});
    // Updates that waited a few milliseconds each all the while would come to some dozens.
    EXPECT_GT(updateBackToBack(std::chrono::milliseconds(250), [] { return false; }), 1000);
}

TEST_F(Calls, FromThePromiseJobsOfACommandComeInTheSameUpdate)
{
    // The job calls well after the command's script has ended.
    loadBusy(R"(page.twice = () => {
        Native.call('count');
        Promise.resolve().then(() => {
            busy(5);
            Native.call('count');
        });
    };)");
    m_page.invokeAsync("twice", {});
    ASSERT_TRUE(updateUntil([&] { return m_calls > 0; }));
    // The wait ends with the first update that brought a call, so the second must have come in
    // that same one despite the 5 ms between them.
    EXPECT_EQ(m_calls, 2);
}

TEST_F(Calls, FindObjectsByIdentityUntilThePageIsReplaced)
{
    load(R"(<script>
        class Base { greet() { return 'I am ' + this.name; } }
        class Screen extends Base { name = 'screen'; fail() { null.x; } }
        var screen1 = new Screen;
        </script>)");
    const JSObject screen = evaluate("screen1").asObject();
    // The same object keeps its id even when it comes back inside an array and another object.
    EXPECT_EQ(evaluate("[{screen1}]").asArray().at(0).asObject().getProperty("screen1").asObject().getRemoteId(),
              screen.getRemoteId());
    EXPECT_NE(evaluate("new Screen").asObject().getRemoteId(), screen.getRemoteId());
    EXPECT_TRUE(screen.hasMethod("greet"));
    EXPECT_FALSE(screen.hasMethod("name"));

    // One method throws in the page and the other does not exist; both give undefined and the same
    // error.
    for (const char* method : {"fail", "missing"}) {
        EXPECT_TRUE(screen.invoke(method, {}).isUndefined());
        EXPECT_EQ(screen.getLastError(), Error::Generic);
    }
    // The page gives up its variable, so the handle in C++ has to keep the object alive.
    evaluate("screen1 = null");
    EXPECT_EQ(screen.invoke("greet", {}).asString(), "I am screen");
    EXPECT_EQ(screen.getLastError(), Error::None);

    // A change of the fragment alone does not replace the page, so `evaluate` goes on working with
    // the same `m_page`.
    m_view->loadUrl("asset://data/main.html#anchor");
    EXPECT_TRUE(becomes("location.hash", R"("#anchor")"));

    load("");
    // Ids keep rising across pages, so the old handle cannot hit an object of the new page by
    // chance.
    EXPECT_GT(m_page.getRemoteId(), screen.getRemoteId());
    EXPECT_TRUE(screen.invoke("greet", {}).isUndefined());
    EXPECT_EQ(screen.getLastError(), Error::ObjectGone);
}

TEST_F(Calls, ReachTheShownPageWhileTheNextIsOnItsWay)
{
    // A server that takes the request and never answers.
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const tools::ScopeExit closeServer([&] { close(server); });
    // The port stays 0, so the system picks a free one, and `getsockname` reads it back for the
    // address below.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(server, 1), 0);
    ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &size), 0);

    load("");
    // The timer lets this call return before the page begins to leave.
    evaluate(tools::concat("setTimeout(() => { location = 'http://127.0.0.1:", ntohs(address.sin_port), "/'; })"));
    ASSERT_TRUE(updateUntil([&] { return m_view->isLoading(); }));
    EXPECT_EQ(json("location.protocol"), R"("asset:")");
    EXPECT_EQ(m_page.getLastError(), Error::None);
}

TEST_F(Calls, SurviveAHandlerThatReplacesThePageOrDestroysTheView)
{
    load("");
    m_handlers["leave"] = [this](const JSArray&) {
        m_view->loadUrl("asset://data/other.html");
        return 1;
    };
    m_handlers["late"] = [](const JSArray&) {
        ADD_FAILURE() << "A page that was replaced got through.";
        return 0;
    };
    // The page is replaced during its first call, so neither the notification nor the second call
    // may reach a handler, and the evaluation has no result.
    EXPECT_TRUE(evaluate("Native.call('leave'); Native.notify('late'); Native.call('late')").isUndefined());

    load("");
    // The view goes away two handlers deep: the page calls `nest`, which evaluates code that calls
    // `destroy`, and both still have to return after the view is gone.
    m_handlers["nest"] = [this](const JSArray&) { return evaluate("Native.call('destroy')"); };
    m_handlers["destroy"] = [this](const JSArray&) {
        m_view.reset();
        return 1;
    };
    evaluate("setTimeout(() => Native.call('nest'))");
    EXPECT_TRUE(updateUntil([&] { return !m_view; }));
    EXPECT_TRUE(evaluate("1").isUndefined());
    EXPECT_EQ(m_page.getLastError(), Error::WebViewGone);
}

} // namespace
} // namespace kro::browser
