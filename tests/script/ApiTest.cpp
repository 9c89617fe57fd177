/*
 * Calls the engine's script functions from small scripts and checks what comes back, what reaches
 * the UI and what is logged. The fixture connects a recording UI and registers the time and input
 * functions, then defines a script function that collects text in a root slot. The tests run
 * scripts against that setup, move the clock by hand where time matters, and read the recorder,
 * the collected text and the log. Some take the UI or the whole machine away halfway, so the order
 * of their statements matters.
 */
#include "engine/input/Pointer.h"
#include "engine/script/IScriptUi.h"
#include "engine/script/api/InputApi.h"
#include "engine/script/api/TimeApi.h"
#include "tests/script/support/ScriptHost.h"

#include <gmock/gmock.h>

namespace {

using namespace kro;
using namespace kro::script;
using namespace std::chrono_literals;
using test::evaluate;
using test::runScript;
using testing::ElementsAre;

// Stands in for the real UI. Printed text accumulates, while the call stack, cursor and position
// keep just the latest value. The fixed answers, such as the size 32 by 16, are what scripts must
// read back.
struct RecordingUi final : IScriptUi {
    void print(std::string_view text) override { printed += text; }
    void logTable(const Object&) override {}
    void sendCallstack(const std::string&, const std::vector<CallFrame>& frames) override { callStack = frames; }
    Object connect(const std::string& hostName, const Object&) override { return Object::from(hostName); }
    void disconnect(const Object&) override {}
    bool isMouseOver() const override { return true; }
    void setCursor(const std::string& brushName) override { cursor = brushName; }
    void setCursorHardware(bool) override {}
    bool isCursorHardware() const override { return false; }
    void setCursorPosition(vec2i newPosition) override { position = newPosition; }
    vec2i getCursorPosition() const override { return position; }
    vec2i getCursorSize() const override { return {32, 16}; }
    vec2i getCursorOffsets() const override { return {}; }

    std::string printed;
    std::vector<CallFrame> callStack;
    std::string cursor;
    vec2i position{};
};

class Api : public test::ScriptTest {
protected:
    // Scripts reach `note` and `calls` through the root table. `note` writes to `::calls` with the
    // root prefix, so it works whatever `this` is when the clock calls it as an event.
    Api()
    {
        scripts->setUi(&ui);
        time::registerTimeAPI();
        input::registerInputEventAPI();
        runScript("::calls <- \"\"; function note(text) { ::calls += text }");
    }

    // Reads and empties the slot in one script, so each check sees just the calls made since the
    // previous one.
    std::string takeCalls() { return runScript("local taken = calls; calls = \"\"; return taken").as<std::string>(); }

    RecordingUi ui;
};

TEST_F(Api, ErrorsAreReportedWithCallStackAndLocals)
{
    files.write("orc.nut", R"(
        function inner(count, name) {
            local ratio = 1.0 / 3, action = inner, nothing = null, flag = true
            throw "no " + name
        }
        local list = []
        inner(0x100000000, "axe")
    )");
    runScript(R"(include("orc"))");
    EXPECT_EQ(log.takeProblems().front(),
              "Error while executing script file \"orc.nut\". Reason: \"no axe\" - Line: 4.");

    std::vector<std::string> frames;
    for (const CallFrame& frame : ui.callStack)
        frames.push_back(tools::concat(frame.source, ':', frame.function, ':', frame.line));
    // Innermost frame first. The native `include` takes part as a frame too, with -1 because it
    // has no script line.
    ASSERT_THAT(frames, ElementsAre("orc.nut:inner:4", "orc.nut:main:7", "NATIVE:include:-1", "test:main:1"));

    std::vector<std::string> variables;
    for (const auto& [name, value] : ui.callStack.front().variables)
        variables.push_back(name + '=' + value);
    // The front frame is `inner`, so `list` from the calling code must not show up. 0x100000000 is
    // 2 to the power of 32, which shows that integers are printed beyond 32 bits. The order of
    // variables is left open.
    EXPECT_THAT(variables, testing::UnorderedElementsAre("this=Table", "count=4294967296", "name=axe", "ratio=0.333333",
                                                         "action=Function", "nothing=Null", "flag=True"));
}

TEST_F(Api, ARepeatedErrorIsReportedOnce)
{
    const Function fail(rootTable(), runScript("return function(error) { throw error }"));
    // The list holds an exact repeat with another error in between, and a text that differs in
    // case alone. Together with the number below that makes five failures, of which three may be
    // logged.
    for (const char* error : {"first", "FIRST", "second", "first"})
        fail(error);
    fail(7);
    EXPECT_EQ(log.takeProblems().size(), 3u);
}

TEST_F(Api, ExecuteOnlyLogsItsFailures)
{
    // The longer raw string delimiter is needed because the script contains a closing parenthesis
    // followed by a quote. The second string calls `note` before its syntax error, so the empty
    // result below proves that nothing runs unless the whole string compiles.
    runScript(R"nut(execute("answer <- 42"); execute("note(1) ]"); execute("throw 7"); execute("missing()"))nut");
    EXPECT_EQ(evaluate<int>("answer"), 42);
    EXPECT_EQ(takeCalls(), "");
    // The thrown number yields one entry, the missing index two: the error with its line, then the
    // failure of `execute` itself.
    EXPECT_THAT(log.takeProblems(),
                ElementsAre(testing::StartsWith("Failed to execute string \"note(1) ]\". Reason: \"end of statement"),
                            "Failed to execute string \"throw 7\". Reason: \"7\".",
                            "Reason: \"the index 'missing' does not exist\" - Line: 1.",
                            testing::StartsWith("Failed to execute string \"missing()\".")));
}

TEST_F(Api, LongPrintsArriveWhole)
{
    // Two characters doubled 16 times give 2 << 16, or 131072. As the text consists of "%s" pairs,
    // it would also arrive changed if it were used as a format.
    runScript(R"(
        local text = "%s"
        for (local i = 0; i < 16; ++i) text += text
        print(text); error(text); logWarning(5)
    )");
    EXPECT_EQ(ui.printed.size(), 2u << 16);
    EXPECT_THAT(log.takeProblems(), ElementsAre(ui.printed, "5"));
}

TEST_F(Api, Math)
{
    // `rand(5, 4)` has reversed bounds and yields the first. Rounding moves halves away from zero,
    // and results too large for 32 bits are clamped, as with 1e30 and the absolute value of
    // -0x80000000. `min` works on integers, so 1.9 counts as 1 and the sum is 1 + 1 + 0.5 + 2 =
    // 4.5. The last line is -2 + 2 + 1024.
    runScript(R"(
        local highest = 0, faces = {}
        for (local i = 0; i < 2000; ++i) {
            highest = Math.max(highest, Math.rand())
            faces[Math.rand(1, 6)] <- true
        }
        assert(highest > 30000 && highest <= 32767)
        assert(faces.len() == 6 && 1 in faces && 6 in faces)
        assertEqual(Math.rand(5, 4), 5)
        assert(Math.rand(-0x80000000, 0x7FFFFFFF) < 0)
        assertError(@() Math.rand(3), "No overload matching this argument list found")

        foreach (pair in [[2.5, 3], [-2.5, -3], [-0.4, 0], [1e30, 0x7FFFFFFF]]) assertEqual(Math.round(pair[0]), pair[1])
        assertEqual(Math.abs(-0x80000000), 0x7FFFFFFF)
        assertEqual(Math.min(1.9, 3) + Math.maxf(1, 0.5) + Math.minf(0.5, 2) + Math.absf(-2), 4.5)
        assertEqual(Math.floor(-1.5) + Math.ceil(1.5) + Math.pow(2, 10), 1024.0)
    )");
}

TEST_F(Api, HashesOfLivingTablesDiffer)
{
    // Tables with an odd index stay alive in `owners`, the others are freed at once, so their
    // memory may be used again. A hash may thus return after its table died, but must not match
    // that of a living one. Strings hash by content.
    runScript(R"(
        local owners = {}
        for (local i = 0; i < 5000; ++i) {
            local table = {}, hash = toHash(table)
            assert(!(hash in owners))
            if (i % 2) owners[hash] <- table
        }
        foreach (hash, table in owners) assertEqual(toHash(table), hash)
        assert(toHash(7) == 7 && toHash("ab") == toHash("a" + "b") && toHash(null) == 0)
    )");
}

TEST_F(Api, EnumerateFilesGivesEachScriptOnce)
{
    // `ai/x` exists in both forms and must appear once, without its extension. Subfolders are
    // searched too, and a missing folder gives null, not an empty list.
    for (const char* name : {"ai/x.cnut", "ai/x.nut", "ai/deep/y.nut", "ai/z"})
        files.write(name, "");
    EXPECT_THAT(evaluate<std::vector<std::string>>("IO.enumerateFiles(\"ai\")"),
                ElementsAre("ai/deep/y", "ai/x", "ai/z"));
    EXPECT_TRUE(runScript("return IO.enumerateFiles(\"missing\")").isNull());
}

TEST_F(Api, UiTableReachesTheUserInterface)
{
    // The empty name must not reach the UI, or the cursor would no longer be "hand". The
    // coordinate 3.5 is cut to 3.
    runScript(R"(
        UI.setCursor("hand"); UI.setCursor("")
        assertEqual(UI.setCursorPosition(3.5, 4), true)
        assert(UI.getCursorPosition().X == 3 && UI.getCursorPosition().Y == 4 && UI.getCursorSize().H == 16)
        assertEqual(UI.connect("Screen", null), "Screen")
    )");
    EXPECT_EQ(ui.cursor, "hand");

    // Without a UI, `print` and `logTable` stay silent, while `isMouseOver` raises an error. The
    // empty host name is reported before the missing UI is noticed.
    scripts->setUi(nullptr);
    runScript(R"(
        UI.connect("", null); UI.connect("Screen", null); UI.removeReloadListener("screen", ""); print(1); logTable({})
        assertError(@() UI.isMouseOver(), "UI is not initialized")
    )");
    EXPECT_THAT(log.takeProblems(),
                ElementsAre("Failed to connect to UI host. Reason: No host name.",
                            "Failed to direct \"connect\" to UI. Reason: UI is not initialized.",
                            "Failed to register message listener. Reason: No Instance name was given."));
}

TEST_F(Api, ScheduledEventsFollowTheirClocks)
{
    // Events run with `Time` as `this`, so the second one finds `scheduleEvent` without a prefix.
    // The first one throws and must not stop those after it.
    runScript(R"(
        Time.setVirtualSpeed(2)
        Time.scheduleEvent(TimeUnit.Virtual, 0, function(data) { throw data }, "broken event")
        Time.scheduleEvent(TimeUnit.Virtual, 0, function(data) {
            note(this == Time ? data : "?")
            scheduleEvent(TimeUnit.Virtual, 0, note, "b")
        }, "a")
        Time.scheduleEvent(TimeUnit.Virtual, 100, note, "c")
        Time.scheduleEvent(TimeUnit.Rounds, 1, note, "d")
        Time.scheduleEvent(2, 0, note, "never")
    )");
    // Virtual time runs twice as fast. After 10 ms it is 20 and "a" runs; "b", scheduled by "a"
    // without delay, waits for the next step. At 49 ms it is 98, too early for "c", which runs at
    // 100. The long step shows that nothing repeats.
    for (const auto& [wait, calls] : {std::pair{10ms, "a"}, {39ms, "b"}, {1ms, "c"}, {1000ms, ""}}) {
        clock.step(wait);
        EXPECT_EQ(takeCalls(), calls);
    }
    EXPECT_EQ(log.take("broken event"), 1u);

    // The steps add up to 1050 ms. "d" waits for the round to change, and even then runs at the
    // next step of the clock, not inside `setRound`.
    runScript("assert(Time.getRealTime() == 1050 && Time.getVirtualTime() == 2100); Time.setRound(1)");
    clock.step(1ms);
    EXPECT_EQ(takeCalls(), "d");
}

TEST_F(Api, EventsCanBeClearedFromAnEventAndEndWithTheMachine)
{
    // Clearing drops "never", which was due at the same time, but the running event can still read
    // its own data. What it schedules afterwards survives and runs in the second step.
    runScript(R"(
        Time.scheduleEvent(0, 0, function(data) {
            clearEvents()
            note(data.text)
            scheduleEvent(0, 0, note, "after")
        }, {text = "cleared "})
        Time.scheduleEvent(0, 0, note, "never")
    )");
    clock.step(1ms);
    clock.step(1ms);
    EXPECT_EQ(takeCalls(), "cleared after");

    bool isReleased = false;
    // `delete` returns the hook while removing it from the root table, so the waiting event holds
    // the last reference. The hook notes whether the root table still exists when it is released.
    rootTable().set("hook", Machine::instance().createReleaseHook([&] { isReleased = !rootTable().isNull(); }));
    runScript("Time.scheduleEvent(0, 0, note, delete ::hook)");
    scripts.reset();
    EXPECT_TRUE(isReleased) << "while the machine is still open";
    clock.step(1ms);
}

TEST_F(Api, InputEventsAreValidOnlyDuringTheirCallback)
{
    using namespace input;
    // The event is kept in the root table on purpose, so that it can be used after the callback
    // has returned.
    const Function onKey(rootTable(), runScript(R"(return function(event) {
        ::kept <- event
        return event.getKey() == Key.F24 && event.getState() == KeyState.Down && event.getFire() == KeyFire.Repeated &&
               event.getModifier() == (KeyModifier.Shift | KeyModifier.Alt)
    })"));
    const Function onMouse(rootTable(), runScript(R"(return @(event) event.getID() == Mouse.RightButton &&
        event.getState() == MouseState.Up && event.getX() == 3 && event.getY() == 4 && event.getModifier() == 0)"));

    EXPECT_TRUE(onMouse(Pointer::Event(Pointer::Button::Right, Pointer::State::Up, 3, 4)).isTrue());
    EXPECT_TRUE(
        onKey(Key::Event(Key::Code::F24, Key::State::Down, {Key::Modifier::Shift, Key::Modifier::Alt})).isTrue());
    // The C++ event was a temporary and is gone by now. The script object that refers to it must
    // raise an error.
    EXPECT_EQ(test::scriptErrorOf("kept.getKey()"), "the key event is gone");
    runScript("assert(Key.Zero == 10 && Key.Z == 36 && Key.Scroll == 52 && Key.NumpadEnter == 65 && Key.Alt == 97)");
}

} // namespace
