/*
 * Tests how long screens and components live and what happens to those who still refer to them. A
 * Recorder listens to the view and notes the order of events, while weak references show when an
 * object has ended. Screens end when another object is registered under their name or when a page
 * is loaded, even if that happens within a call or a notification that concerns them. The last
 * tests deal with a page whose script does not return, on which neither calls nor closing may wait
 * for ever.
 */
#include "engine/browser/WebView.h"
#include "tests/ui/UITest.h"

namespace kro::ui {
namespace {

using test::runScript;

/// Notes what it is told, and keeps the last screen as the game's root state does.
struct Recorder final : IUIViewListener {
    // Listens for exactly as long as it exists, so a test can take a listener away by destroying
    // it. The view must outlive it.
    explicit Recorder(UIView& listened) : view(listened) { view.addListener(this); }
    ~Recorder() override { view.removeListener(this); }

    void onBeforeLoad(UIView&) override { events.push_back("before"); }
    void onBuiltinsRegistered(UIView&) override { events.push_back("builtins"); }
    void onBeginLoadingFrame(UIView&) override { loadEvents.push_back("begin"); }
    void onDocumentReady(UIView&) override { loadEvents.push_back("ready"); }
    void onFinishLoadingFrame(UIView&) override { loadEvents.push_back("finish"); }
    void onFailLoadingFrame(UIView&, const std::string&) override { loadEvents.push_back("fail"); }
    void onRegisterScreensBegin(UIView&) override { events.push_back("("); }
    void onRegisterScreensEnd(UIView&) override { events.push_back(")"); }

    void onScreenRegistered(UIView&, UIScriptObject* screen) override
    {
        // Runs before the event is noted, so whatever the callback triggers stands ahead of the
        // screen's name in `events`. The screen is used again afterwards and therefore has to last
        // until this method returns, even if the callback loads another page.
        if (onScreen)
            onScreen(*screen);
        events.push_back(screen->getName());
        lastScreen = screen;
    }

    UIView& view;
    std::function<void(UIScriptObject&)> onScreen;
    Texts events;
    // Kept apart from `events`, so that the steps of loading can be compared without regard to how
    // they mix with the registering of screens.
    Texts loadEvents;
    // Doesn't keep the screen alive; it turns empty when the screen ends.
    tools::WeakRef<UIScriptObject> lastScreen;
};

using LifetimeTest = UITest;

TEST_F(LifetimeTest, ListenersFollowTheLoadAndOnlySoundEntriesRegister)
{
    Recorder recorder(m_world.getView());
    // An entry needs a text as name, an object as instance and a `modules` property, which may be
    // null as "Bare" shows. Others are passed over silently. Modules are stricter: a repeated or
    // empty name is logged, but their screen is registered all the same.
    m_world.load(R"(<script>
        UI.registerScreens({});
        UI.registerScreens([
            1, { name: "NoModules", instance: {} }, { name: 2, instance: {}, modules: [] },
            { name: "NoObject", instance: "", modules: [] }, { name: "Bare", instance: {}, modules: null },
            { name: "Parts", instance: {}, modules: [
                null, { name: "A", module: { id: () => 1 } }, { name: "A", module: {} }, { name: "", module: {} }] },
        ]);
    </script>)");
    // The first call passes no array and causes no events at all. The second pair of brackets
    // belongs to the world's own screen, "Main".
    EXPECT_EQ(recorder.events, (Texts{"before", "builtins", "(", "Bare", "Parts", ")", "(", "Main", ")"}));
    EXPECT_TRUE(m_world.runUntil([&] { return recorder.loadEvents == Texts{"begin", "ready", "finish"}; }));
    // The component that was registered first under the name "A" stays; the second has no `id`.
    EXPECT_EQ(m_world.findScreen("Parts")->queryComponent("A")->invoke("id").asInteger(), 1);
    EXPECT_EQ(m_log.takeProblems(), (Texts{R"(Failed to register component. Error: Component "A" already registered.)",
                                           "Failed to register component. Error: Invalid component name."}));

    m_world.getView().loadURL("asset://nowhere/page.html");
    EXPECT_TRUE(m_world.runUntil([&] { return recorder.loadEvents.back() == "fail"; }));
    m_log.takeProblems();
}

TEST_F(LifetimeTest, ReplacingAScreenOrLoadingEndsEveryReference)
{
    Recorder recorder(m_world.getView());
    connect();
    const tools::WeakRef first = recorder.lastScreen;
    const tools::WeakRef component = first.get()->queryComponent("Part");

    // The events are cleared first, so that the wait ends with this registration and not with an
    // earlier one.
    const auto registerScreen = [&](const std::string& name, const std::string& object) {
        recorder.events.clear();
        m_world.evaluate("UI.registerScreens([{ name: '" + name + "', instance: " + object + ", modules: [] }])");
        return m_world.runUntil([&] { return !recorder.events.empty(); });
    };
    // The same object may be registered again, also under a second name. Giving "Alias" another
    // object doesn't end the old screen, as "Main" still stands for it.
    ASSERT_TRUE(registerScreen("Main", "page"));
    ASSERT_TRUE(registerScreen("Alias", "page"));
    ASSERT_TRUE(registerScreen("Alias", "{}"));
    EXPECT_TRUE(first && component);
    EXPECT_EQ(test::evaluate<std::string>(R"(screen.call("evaluate", "1"))"), "1");

    // Now "Main" itself gets a different object, which ends the old screen together with its
    // component.
    ASSERT_TRUE(registerScreen("Main", "makeObject('other')"));
    EXPECT_FALSE(first || component);
    // The handle in the script is stale here and its call fails; connecting again gives a handle
    // for the new screen.
    runScript(R"(screen.call("evaluate", "1"); ::screen <- UI.connect("Main", null))");

    const tools::WeakRef second = recorder.lastScreen;
    m_world.load();
    EXPECT_FALSE(second);
    runScript(R"(screen.call("evaluate", "1"))");
    // One line for each of the two calls on a stale handle, after the replacement and after the
    // load.
    EXPECT_EQ(m_log.takeProblems(), Texts(2, R"(Failed to call "evaluate". Reason: Host not found.)"));
}

TEST_F(LifetimeTest, CallsUnderWaySurviveTheEndOfTheirObjects)
{
    // Lets a script load another page while a call from the present page is still being served.
    script::bind(script::rootTable()).function("leave", [] { UIManager::instance().getView().loadURL("about:blank"); });
    createHost("function leave() { ::leave(); return 1; }  function wait() {}");

    // The screen that is being called replaces itself, and then the object that is serving the call.
    connect(R"(<script>page.replace = () => {
        UI.registerScreens(["Main", "UI"].map(name => ({ name, instance: makeObject("new"), modules: [] })));
        SQ.call("host@1", "wait");
        return "done";
    };</script>)");
    const tools::WeakRef replaced = m_world.findScreen();
    // The page function still returns its value to the script, although its screen was replaced
    // meanwhile.
    EXPECT_EQ(test::evaluate<std::string>(R"(screen.call("replace", null))"), "done");
    EXPECT_FALSE(replaced);

    // The load happens two calls deep: the script calls the page, which calls the host, which
    // leaves the page. Both calls have to unwind after their screen is gone.
    connect(R"(<script>page.leave = () => SQ.call("host@1", "leave");</script>)");
    runScript(R"(screen.call("leave", null))");
    EXPECT_FALSE(m_world.findScreen());
    m_log.takeProblems();
}

TEST_F(LifetimeTest, ListenersMayLoadAPageAndRemoveEachOther)
{
    m_world.load();
    Recorder first(m_world.getView());
    // Stands between the other two in the order of registration, so removing it during a
    // notification tests that the view still gets to `last`.
    auto removed = std::make_unique<Recorder>(m_world.getView());
    Recorder last(m_world.getView());
    // "A" removes the middle listener; "B" loads a page from within its own notification.
    first.onScreen = [&](UIScriptObject& screen) {
        if (screen.getName() == "A")
            removed.reset();
        else
            m_world.getView().loadURL("about:blank");
    };

    m_world.evaluate("UI.registerScreens(['A', 'B', 'C'].map(name => ({ name, instance: {}, modules: [] })))");
    ASSERT_TRUE(m_world.runUntil([&] { return !first.events.empty(); }));
    // The load runs inside the notification for "B", so its two events come before the name. The
    // registration is then abandoned: there is no closing bracket, "C" is not registered, and
    // `last` doesn't hear of "B".
    EXPECT_EQ(first.events, (Texts{"(", "A", "before", "builtins", "B"}));
    EXPECT_EQ(last.events, (Texts{"(", "A", "before", "builtins"}));
    EXPECT_FALSE(first.lastScreen || last.lastScreen || m_world.findScreen("C"));
}

class HangTest : public UITest {
protected:
    HangTest() : UITest(std::chrono::seconds(2)) {}
};

TEST_F(HangTest, CallsToAHungPageFailAndTheGameGoesOn)
{
    connect("<script>page.hang = () => { for (;;); };</script>");
    // The second call would give "1" on a working page. It meets the page still caught in its loop
    // and has to give up as well.
    runScript(R"(assertEqual(screen.call("hang", null), null); assertEqual(screen.call("evaluate", "1"), null);)");
    EXPECT_FALSE(m_log.takeProblems().empty());

    // Updating and closing must also come back while the page hangs.
    m_world.getUI().getWebCore().update();
    m_world.getUI().update();
    m_world.closeUI();
}

TEST_F(HangTest, ShutDownDoesNotWaitForEverForALoadingPage)
{
    // The call without arguments is there for its log line, which shows that the script has
    // started and is about to enter the loop.
    m_world.write("endless.html", "<script>SQ.call(); for (;;);</script>");
    m_world.getView().loadURL("asset://data/endless.html");
    ASSERT_TRUE(m_world.runUntil([&] { return m_log.take("Invalid host name") > 0; }));
    // The script never ends, so neither does the loading; closing has to happen in exactly this
    // state.
    ASSERT_TRUE(m_world.getView().getWebView().isLoading());

    const auto start = std::chrono::steady_clock::now();
    m_world.closeUI();
    // A generous bound: it is there to tell a shutdown that ends from one that hangs, not to
    // measure speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    m_log.takeProblems();
}

} // namespace
} // namespace kro::ui
