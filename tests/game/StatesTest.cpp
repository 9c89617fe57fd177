/*
 * Checks the tree of game states as scripts see it: the order of their events, the routing of
 * input, refused requests and the last callbacks at shut down. The fixture writes a root state
 * with one child, "a", made from a probe script that notes each event in a global text. Tests act
 * through scripts, let the game step, and compare the notes, which are emptied on each reading.
 * The last tests turn to the page, which is asked by running code in it.
 */
#include "engine/input/InputManager.h"
#include "engine/ui/UIConsoleLog.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIScriptObject.h"
#include "engine/ui/UIView.h"
#include "tests/game/support/Game.h"

#include <gmock/gmock.h>

namespace {

using namespace kro;
using namespace kro::input;
using test::runScript;

struct StatesTest : testing::Test, test::Game {
    /// A "probe" notes its events, and runs and answers what `::hooks` holds for the note.
    StatesTest()
    {
        // A note is the state's name and the event, such as "b.Key2", and the same text is the key
        // of its hook. Only the two input handlers return what the hook answered; for other events
        // the answer is dropped.
        std::string probe = R"(
            ::notes <- ""
            ::hooks <- {}
            ::takeNotes <- function() { local all = ::notes; ::notes = ""; return strip(all) }
            Probe <- {
                function note(event) {
                    local entry = getName() + "." + event
                    ::notes += " " + entry
                    return entry in ::hooks ? ::hooks[entry].call(this) : null
                }
                function onSiblingSentMessage(sender, text) { note(sender + ":" + text) }
                function onKeyInput(event) { ::lastEvent <- event; return note("Key" + event.getKey()) }
                function onMouseInput(event) { return note("Mouse" + event.getX()) }
        )";
        // "Init" becomes a function onInit that notes "Init"; the events in the second list also
        // note the name they are given.
        for (const char* event :
             {"Init", "Finish", "Hide", "Show", "Front", "Back", "ChildrenChanged", "ContextLost", "Update", "Render"})
            probe += tools::concat("function on", event, "() { note(\"", event, "\") }\n");
        for (const char* event : {"ChildAdded", "ChildRemoved", "SiblingAdded", "SiblingRemoved"})
            probe += tools::concat("function on", event, "(name) { note(\"", event, ":\" + name) }\n");
        // The brace closes the Probe table, left open so that the loops could add to it.
        write("scripts/probe.nut", probe + '}');
        write("scripts/root_state.nut", R"(RootState <- {
            function onInit() { ::a <- add("a", "scripts/probe"); ::takeNotes() }
        })");
    }

    static std::string takeNotes() { return test::evaluate<std::string>("takeNotes()"); }

    // The code is put into a verbatim script string, so it must use single quotes: a double quote
    // would end the string.
    static std::string askPage(const std::string& code)
    {
        return test::evaluate<std::string>("UI.connect(\"RootScreen\", \"\").call(\"run\", @\"" + code + "\")");
    }
};

TEST_F(StatesTest, EveryEventOfTheTreeReachesTheScript)
{
    start();
    runScript(R"(::b <- a.add("b", "scripts/probe"); ::c <- a.add("c", "scripts/probe"))");
    // The parent and the siblings hear of a new state before its own Init runs.
    EXPECT_EQ(takeNotes(),
              "a.ChildrenChanged a.ChildAdded:b b.Init b.SiblingAdded:c a.ChildrenChanged a.ChildAdded:c c.Init");
    runScript(R"(
        assert(RootState.get("c") == c && c.getParent() == a && a.getParent() == RootState)
        assert(RootState.getParent() == null && a.hasChildren() && !b.hasChildren())
        c.sendMessageToSiblings("hi")
        b.show()
        b.toFront()
        c.toBack())");
    // Two frames, because the requests for front and back, though made together, are carried out
    // one in each, between update and render. Only b was shown, so only b updates and renders, yet
    // the hidden c is still told that it went back.
    step();
    step();
    EXPECT_EQ(takeNotes(), "b.c:hi b.Show b.Update b.Front b.Render b.Update c.Back b.Render");

    runScript("b.hide(); reloadTextures(); a.finishChildren()");
    EXPECT_TRUE(step());
    // Children are finished last first, and the remaining siblings and the parent are told of each
    // removal before that child's own Finish.
    EXPECT_EQ(takeNotes(), "b.Hide a.ContextLost b.ContextLost c.ContextLost "
                           "b.SiblingRemoved:c a.ChildRemoved:c c.Finish a.ChildRemoved:b b.Finish");

    runScript("RootState.finish()");
    step();
    // Once the root state is gone the game has ended, and a further step must say so again.
    EXPECT_FALSE(step());
    EXPECT_FALSE(step());
}

TEST_F(StatesTest, OnlyATrueAnswerConsumesInput)
{
    start();
    // The hook answers 1, not true, which is enough to consume the event. Events go to the child
    // first: b gives no answer to key 1, so a gets it too, while key 2 stops at b.
    runScript(
        R"(a.show(); a.add("b", "scripts/probe").show(); hooks["b.Key2"] <- hooks["b.Mouse4"] <- @() 1; takeNotes())");
    InputManager& input = InputManager::instance();
    input.pushKeyEvent({Key::Code::One, Key::State::Up});
    input.pushKeyEvent({Key::Code::Two, Key::State::Down});
    for (const int x : {3, 4})
        input.pushPointerEvent({Pointer::Button::Pointer, Pointer::State::Moved, x, 0});
    // Pushed events wait until this call, which delivers them in the order they came.
    input.dispatch();
    EXPECT_EQ(takeNotes(), "b.Key1 a.Key1 b.Key2 b.Mouse3 a.Mouse3 b.Mouse4");
    // The event object outlives its callback in the script, but using it then raises an error.
    EXPECT_NE(test::scriptErrorOf("lastEvent.getKey()"), "");
}

TEST_F(StatesTest, BadRequestsGiveNull)
{
    // Runs without an error but defines no table called "classless". The state is still added, as
    // hasChildren() shows, though add() gives null.
    write("scripts/classless.nut", "local nothing = 0");
    start();
    runScript(R"(
        assert(a.add("", "scripts/probe") == null && a.add("x", "") == null && a.add("x", "scripts/missing") == null)
        assert(!a.hasChildren() && a.get("") == null && RootState.get("scenetest") == null)
        assert(a.add("idle", "scripts/classless") == null && a.hasChildren()))");
    EXPECT_EQ(getLog().take("Failed to push state. Reason: Name is missing."), 2U);
    EXPECT_EQ(getLog().take("Failed to push state. Reason: Script is missing."), 1U);
    EXPECT_EQ(getLog().take("Invalid game state \"scenetest\". Reason: State not found."), 1U);
    EXPECT_EQ(getLog().take("scripts/missing"), 1U);

    // The loop has no end of its own; it stops only because a state nested too deeply is refused
    // with an error.
    EXPECT_THAT(test::scriptErrorOf(R"(for (local s = a; ; s = s.add("deeper", "scripts/probe")) {})"),
                testing::HasSubstr("nested"));
}

TEST_F(StatesTest, FunctionsOfAStateThatIsGoneRaiseAnError)
{
    start();
    // The script keeps b in a global, so the variable remains after the state is gone. The hook
    // tries to add a child while b is being destroyed, and that must raise an error as well.
    runScript(R"(
        ::b <- a.add("b", "scripts/probe")
        b.add("c", "scripts/probe")
        ::refused <- false
        // Runs while b is being destroyed.
        hooks["c.Finish"] <- function() { try { ::b.add("d", "scripts/probe") } catch (error) { ::refused = true } }
        b.finish())");
    // The finish asked for above is carried out in this step.
    step();
    EXPECT_TRUE(test::evaluate<bool>("refused"));
    for (const char* call : {"b.show()", "b.getName()", "b.renderScene()"})
        EXPECT_NE(test::scriptErrorOf(call), "") << call;
}

TEST_F(StatesTest, LastCallbacksAtShutDownStillFindMapsAndSound)
{
    start();
    // The log line comes last in the hook, so it appears only if each call before it went through.
    // Maps, sound, music and time must therefore still be there when these callbacks run.
    runScript(R"(
        a.add("b", "scripts/probe")
        hooks["a.Hide"] <- hooks["b.Finish"] <- function() {
            ::Tactical.resizeScene(2, 2)
            ::Strategic.resizeScene(2, 2)
            ::Sound.stopAtmosphere()
            ::Music.fadeOut(100)
            ::Time.scheduleEvent(::TimeUnit.Virtual, 0, @(data) null, this)
            ::logInfo("said goodbye")
        })");
    stop();
    EXPECT_EQ(getLog().take("said goodbye"), 2U);
}

TEST_F(StatesTest, PageIsShownAndToldVersionAndFrameRate)
{
    start();
    // Long enough for the page to have been told a frame rate.
    run(std::chrono::seconds(2));
    EXPECT_EQ(askPage("told.shown + ' ' + told.fps"), "true 50");
    const std::string version = askPage("told.version");
    EXPECT_EQ(version, test::evaluate<std::string>(
                           R"("Build: " + GameInfo.getBuildName() + " - Date: " + GameInfo.getBuildDate())"));
    // The whole text must match: four numbers joined by dots, some further text, then ten
    // characters of date and eight of time.
    EXPECT_THAT(version, testing::MatchesRegex(R"(Build: ([0-9]+\.){3}[0-9]+ .+ - Date: [0-9-]{10} [0-9:]{8})"));
    EXPECT_THAT(test::evaluate<std::string>("GameInfo.getRevisionNumber()"), testing::MatchesRegex("[0-9a-f]{7}"));
}

TEST_F(StatesTest, RegisteringScreensAgainDoesNotRestartTheGame)
{
    // Replaces the fixture's root state, so there is no "a" and no probe in this test. Screens are
    // registered once while the root state starts and once more from the page later, and the root
    // script must still run only once.
    write("scripts/root_state.nut", R"nut(RootState <- {
        function onInit() {
            logInfo("starting")
            UI.connect("RootScreen", "").call("run", "UI.registerScreens([{name: 'More', instance: {}, modules: []}])")
            add("stage", "scripts/stage")
        }
    })nut");
    start();
    askPage("UI.registerScreens([{name: 'Yet more', instance: {}, modules: []}])");
    step();
    EXPECT_EQ(getLog().take("starting"), 1U);
}

TEST_F(StatesTest, GameGoesOnWhenTheRootScriptFails)
{
    write("scripts/root_state.nut", "syntax error (");
    start();
    step();
    // The game must go on stepping without a root state, and the failure must show in the log.
    EXPECT_TRUE(step());
    EXPECT_FALSE(getLog().takeProblems().empty());
}

TEST_F(StatesTest, HierarchyGoesToThePagesConsole)
{
    // Hands the screen to the console log as soon as it is registered. Added only after the start,
    // so that it does not see the game's own screens.
    struct ConsoleFinder final : ui::IUIViewListener {
        void onScreenRegistered(ui::UIView&, ui::UIScriptObject* screen) override
        {
            ui::UIManager::instance().getConsoleLog().setConsoleObject(screen);
        }
    } finder;
    start();
    ui::UIManager::instance().getView().addListener(&finder);
    askPage("UI.registerScreens([{name: 'Console', modules: [], "
            "instance: { log() {}, logObject(title, value) { told.tree = title + JSON.stringify(value) } } }])");
    // The registration reaches the game some frames after the page has made it.
    ASSERT_TRUE(runUntil([] { return ui::UIManager::instance().getConsoleLog().getConsoleObject() != nullptr; }));
    // The listener is a local of this test, so the view must not keep it longer than needed.
    ui::UIManager::instance().getView().removeListener(&finder);

    runScript(
        R"(a.add("b", "scripts/probe").add("c", "scripts/probe"); a.add("d", "scripts/probe"); a.listChildren())");
    // The page's logObject joined the title and the tree. Each state is an object holding its
    // children by name, so one without children is an empty object.
    EXPECT_EQ(askPage("told.tree"), R"(State hierarchy for "a":{"a":{"b":{"c":{}},"d":{}}})");
}

} // namespace
