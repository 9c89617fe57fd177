/*
 * Exercises calls between Squirrel scripts and the JavaScript of a page, in both directions.
 * Scripts reach the page through the handles that UI.connect and connectToModule return; the page
 * reaches a script host by its name, "host@1", through SQ.call and its variants. The page notes
 * what happens to it in the array `heard`, while failures are expected as exact lines in m_log and
 * as null or undefined results. The later tests look at what becomes of values on the way:
 * conversion, cycles, size and awkward text. Where a page calls a host while it loads, the host
 * has to be created before the page.
 */
#include "tests/support/Environment.h"
#include "tests/ui/UITest.h"

namespace kro::ui {
namespace {

using test::runScript;
using BridgeTest = UITest;

TEST_F(BridgeTest, ScriptsCallScreensAndComponentsInOrder)
{
    // `note` is an ordinary function, not an arrow function, because it reports its own `this`:
    // that shows whether a call arrived at the screen's object or the component's.
    m_world.load(R"(<script>
        page.note = part.note = function (value) { heard.push([this === page ? "page" : "part", "note", value]); };
        page.count = () => heard.length;
        part.twice = value => 2 * value;
    </script>)");
    // `count` gives 4 because the two connects and the two asynchronous calls have reached the
    // page before it, in the order they were made. The table `rebuilt` works as a handle since
    // `call` finds its target by the two ids in its `this`. A method takes exactly one argument,
    // hence the null for `count`.
    runScript(R"(
        local screen = UI.connect("Main", {a = 1});
        local part = screen.connectToModule("Part", "hello");
        assertEqual(part.asyncCall("note", 1), null);
        screen.asyncCall("note", 2);
        assertEqual(screen.call("count", null), 4);
        assertEqual(part.call("twice", 21), 42);
        assert(!("connectToModule" in part) && !("jsComponentId" in screen));

        local rebuilt = {call = screen.call, jsHostId = part.jsHostId, jsComponentId = part.jsComponentId};
        assertEqual(rebuilt.call("twice", 0.25), 0.5);
        assertError(@() screen.call("count"), "wrong number of parameters");
        UI.disconnect(part);
    )");
    // Connecting notes a name and the argument, disconnecting the name alone. The last entry is
    // "page" although `part` was disconnected: the component handle carries the id of its screen.
    EXPECT_EQ(m_world.evaluate("heard"),
              R"([["page",{"a":1}],["part","hello"],["part","note",1],["page","note",2],["page"]])");
}

TEST_F(BridgeTest, FailedScriptCallsAreLoggedAndGiveNull)
{
    connect();
    const std::string id = tools::toString(m_world.findScreen()->getRemoteId());
    // Each case pairs a script expression with the log lines it must cause, in order. The `call`
    // method of a script function takes the `this` to use as its first argument, so these cases
    // can put a number, an array or a table with a bad id where the handle belongs. Two lines
    // appear where a failed component lookup is followed by the failure of the call itself.
    const std::pair<std::string, Texts> cases[] = {
        {R"(UI.connect("Other", 1))", {R"(Failed to connect to "Other". Reason: Host not found.)"}},
        {"UI.disconnect(1)", {"Failed to disconnect from ui component. Reason: Invalid host handle."}},
        {"UI.disconnect({jsHostId = 1.0})", {"Failed to disconnect from ui component. Reason: Invalid host id."}},
        {"UI.disconnect({jsHostId = 0})",
         {R"(Failed to disconnect from ui component "0". Reason: Host id not found.)"}},
        {R"(screen.call("", 1))", {"Failed to call js host. Reason: No method name given."}},
        {R"(screen.call.call(5, "m", 1))", {R"(Failed to call js host method "m". Reason: Host id not accessible.)"}},
        {R"(screen.asyncCall.call(this, "m", 1))", {R"(Failed to call js host method "m". Reason: Invalid Host id.)"}},
        {R"(screen.asyncCall.call({jsHostId = -1}, "m", 1))", {R"(Failed to call "m". Reason: Host not found.)"}},
        {R"(screen.call.call({jsHostId = screen.jsHostId, jsComponentId = 0}, "m", 1))",
         {R"(Failed to query component. Error: Invalid component id "0".)",
          R"(Failed to call "m". Reason: Host not found.)"}},
        {R"(screen.connectToModule("", 1))", {"Failed to connect to js component. Reason: No component name given."}},
        {R"(screen.connectToModule.call([], "Part", 1))",
         {R"(Failed to connect to js component "Part". Reason: Host id not accessible.)"}},
        {R"(screen.connectToModule.call({}, "Part", 1))",
         {"Failed to connect to UI module. Reason: Invalid host object id."}},
        {R"(screen.connectToModule("Other", 1))",
         {R"(Failed to query component. Error: Invalid component name "Other".)",
          "Failed to connect to UI component object \"" + id + "\". Reason: Object id not found."}},
    };
    for (const auto& [call, errors] : cases) {
        EXPECT_TRUE(runScript("return " + call).isNull()) << call;
        // Taking the lines in each round keeps the errors of one case out of the next.
        EXPECT_EQ(m_log.takeProblems(), errors) << call;
    }

    // The script still holds `screen` after the UI is gone, so a call on it has to end in null and
    // a log line.
    m_world.closeUI();
    EXPECT_TRUE(runScript(R"(return screen.asyncCall("m", 1))").isNull());
    EXPECT_EQ(m_log.takeProblems(), Texts{R"(Failed to direct "call" to UI. Reason: UI is not initialized.)"});
}

TEST_F(BridgeTest, PagesCallScriptsFromTheirFirstLineAndCallsNest)
{
    // `down` and the page's function of the same name call each other, one level less each time,
    // until n is 0.
    createHost(R"(
        function echo(value) { return value; }
        function none() { return "no argument"; }
        function down(n) { return n == 0 ? "" : "s" + ::screen.call("down", n - 1); }
        function fails(value) { throw "on purpose"; }
    )");
    // `early` is set while the page is still loading, so the host must exist by then; that is why
    // createHost comes before connect.
    connect(R"(<script>
        const early = SQ.call("host@1", "echo", 7);
        page.down = n => "p" + SQ.call("host@1", "down", n);
    </script>)");
    EXPECT_EQ(m_world.evaluate("early"), "7");
    // Every level adds an "s" in the script and a "p" in the page: down(3) is "sp" + down(2), and
    // so on to the empty string of down(0), which makes "spspsp" out of three calls nested in each
    // direction.
    EXPECT_EQ(test::evaluate<std::string>("host.down(3)"), "spspsp");

    // A script function that throws gives null, while a call that never gets to a function gives
    // undefined. callParam3 with two values fills the third with null, and `none` can be called
    // because no argument is passed on when none is given.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"SQ.call('host@1', 'none')", R"("no argument")", ""},
        {"SQ.callParam2('host@1', 'echo', true, 'b')", R"([true,"b"])", ""},
        {"SQ.callParam3('host@1', 'echo', 1, [2])", "[1,[2],null]", ""},
        {"SQ.execute('::host.made <- @() 5'), SQ.call('host@1', 'made')", "5", ""},
        {"SQ.call('host@1', 'fails', 1)", "null", "on purpose"},
        {"SQ.call(1, 'echo', 1)", "undefined", "Invalid script function parameter type. (Error: String required)"},
        {"SQ.call()", "undefined", "Failed to connect to script host. Error: Invalid host name."},
        {"SQ.call('host@1')", "undefined", "Failed to call script host. Error: Invalid method name."},
        {"SQ.call('host@2', 'echo', 1)", "undefined",
         R"(Failed to find SQ host "host@2" while calling "echo". Reason: Invalid host.)"},
        {"SQ.call('host@1', 'other', 1)", "undefined",
         R"(Failed to find SQ host method. Reason: Host method "other" not found.)"},
    };
    for (const auto& [call, result, error] : cases) {
        EXPECT_EQ(m_world.evaluate(call), result) << call;
        if (!error.empty()) {
            EXPECT_THAT(m_log.takeProblems(), testing::ElementsAre(testing::HasSubstr(error))) << call;
        }
    }
}

TEST_F(BridgeTest, AsyncCallReportsToItsCallbackObject)
{
    // Returns the number of arguments it received, so the digit in a report tells what was passed,
    // and `calls` counts the runs even where no report comes back.
    createHost("calls = 0, function count(...) { ++calls; return vargv.len(); }");
    // A callback object in the place of the argument is taken as the callback, so "b" reports 0
    // arguments. When two are given, the last one is used.
    m_world.load(R"(<script>
        const report = name => ({ onSuccess(n) { heard.push(name + n); }, onError() { heard.push(name + "!"); } });
        SQ.asyncCall("host@1", "count", 1, report("a"));
        SQ.asyncCall("host@1", "count", report("b"));
        SQ.asyncCall("host@1", "count", report("unused"), report("c"));
        SQ.asyncCall("host@1", "count", null, report("null"));
        SQ.asyncCall("host@1", "count", undefined, report("undefined"));
        SQ.asyncCall("host@1", "other", 1, { onError() { heard.push("no onSuccess"); } });
        SQ.asyncCall("host@1", "", 1, report("no name"));
        SQ.asyncCall("host@1", "other", 1, report("d"));
    </script>)");
    // No report comes for a null or undefined argument, for an empty method name, or for an object
    // that has just onError.
    EXPECT_TRUE(m_world.becomes("heard", R"(["a1","b0","c0","d!"])"));
    // The five runs are those for a, b, c, null and undefined; the first two of these without a
    // report still reached the function.
    EXPECT_EQ(test::evaluate<int>("host.calls"), 5);
    // One line each for the two calls to the unknown method "other" and for the empty method name.
    EXPECT_EQ(m_log.takeProblems().size(), 3U);
}

TEST_F(BridgeTest, ValuesCrossByTheDocumentedRules)
{
    createHost("function take(value) { ::taken <- value; }");
    // JSON.stringify gives undefined, not text, for a value that is undefined; the fallback turns
    // that into a string that can be compared. `run` lets the script have any JavaScript
    // expression evaluated.
    connect("<script>page.json = value => JSON.stringify(value) ?? 'undefined'; page.run = eval;</script>");

    // Functions vanish from arrays and tables, so [1, print, @() 0, 2] arrives as [1,2], and so do
    // entries whose key is not a string. A table under the key SELF is replaced by a text, whereas
    // the lower-case key is nothing special. 0.1 shows the digits of a 32-bit float.
    const std::pair<std::string, std::string> toPage[] = {
        {"[null, true, -7, 0.1, \"s\", {a = [[]]}]", R"([null,true,-7,0.10000000149011612,"s",{"a":[[]]}])"},
        {"[1, print, @() 0, 2]", "[1,2]"},
        {"{[1] = 2, f = print, SELF = {a = 1}}", R"({"SELF":"[sq] self table"})"},
        {"{self = [1]}", R"({"self":[1]})"},
        {"[class {}, (class {})()]", R"(["[sq] class","[sq] class instance"])"},
        {"print", "undefined"},
    };
    for (const auto& [value, json] : toPage)
        EXPECT_EQ(test::evaluate<std::string>("screen.call(\"json\", " + value + ")"), json) << value;

    // `result` looks at a value the page returns, `argument` at one the page passes to the host,
    // which leaves it in ::taken. The two ways differ: a returned true stays a bool but a passed
    // one becomes an integer, and a returned array becomes null but a passed one arrives whole. Of
    // the object's six entries just c and d survive. 2 ** 40 doesn't fit into 32 bits and arrives
    // as a float. The parentheses make JavaScript read braces as an object, not as a block.
    runScript(R"nut(
        local function result(code) { return ::screen.call("run", "(" + code + ")"); }
        local function argument(code) { result("SQ.call('host@1', 'take', " + code + ")"); return ::taken; }

        foreach (table in [result, argument].map(@(way) way("{a: [1], b: null, '': 1, c: 2.5, d: {e: true}, f() {}}")))
            assert(table.len() == 2 && table.c == 2.5 && typeof table.d.e == "bool");
        assertEqual(typeof result("true"), "bool");
        assertEqual(typeof argument("true"), "integer");
        assertEqual(argument("false"), 0);
        assertEqual(argument("null"), null);
        assertEqual(typeof argument("2"), "integer");
        assertEqual(typeof argument("2 ** 40"), "float");
        assertEqual(result("[1]"), null);
        local array = argument("[null, undefined, {x: 1}, [true]]");
        assert(array.len() == 4 && array[1] == null && array[2].x == 1 && typeof array[3][0] == "bool");
    )nut");
}

TEST_F(BridgeTest, CyclesAndExplosionsAreCut)
{
    // `depth` follows the first elements down and counts the arrays until it meets nothing, so it
    // tells how much of a nested value arrived.
    connect(R"(<script>
        page.json = JSON.stringify;
        page.depth = value => (value ? 1 + page.depth(value[0]) : 0);
        page.ring = () => { const ring = { n: 1, inner: {} }; ring.inner.outer = ring; return ring; };
    </script>)");
    // `shared` occurs twice without containing itself and is sent twice; a link back to `ring` is
    // dropped from a table and becomes null in an array. Of the 1001 nested arrays 128 arrive.
    // `doubling` is just 100 levels deep, within that limit, but written out it would hold 2 to
    // the power of 100 empty arrays, so depth alone can't bound the work and the size has a limit
    // too.
    runScript(R"nut(
        local shared = {n = 1};
        local ring = [shared, shared, {}];
        ring[2].outer <- ring;
        ring.append(ring);
        assertEqual(screen.call("json", ring), @"[{""n"":1},{""n"":1},{},null]");

        local copy = screen.call("ring", null);
        assert(copy.n == 1 && copy.inner.len() == 0);

        local deep = [];
        for (local i = 0; i < 1000; ++i)
            deep = [deep];
        assertEqual(screen.call("depth", deep), 128);

        local doubling = [];
        for (local i = 0; i < 100; ++i)
            doubling = [doubling, doubling];
        screen.asyncCall.call({jsHostId = 0}, "json", doubling);
    )nut");
    // The value is converted before the host is looked up, so the size error comes first. Host id
    // 0 doesn't exist, which keeps the oversized value from reaching a page.
    EXPECT_EQ(m_log.takeProblems(), (Texts{"Failed to convert all of a script value. Error: Value too large.",
                                           R"(Failed to call "json". Reason: Host not found.)"}));
}

TEST_F(BridgeTest, AnyTextCrossesAsData)
{
    createHost("function echo(value) { return value; }");
    connect(R"(<script>page.relay = value => SQ.call("host@1", "echo", value);</script>)");
    // Calling through the function object hands over the texts as values; they need no quoting in
    // script source, which would blur what is tested.
    const script::Function call = script::Table(script::rootTable().get("screen")).getFunction("call");

    // The texts would end a string literal, a template or a script element early, or break a line,
    // if they were pasted into JavaScript unescaped. The length is given for the one with a null
    // character, since the literal would otherwise end there.
    const std::string texts[] = {
        "",
        "\"); heard.push('run'); (\"",
        "'\\\r\n\t`${heard.push('run')}`",
        "</script><!--&amp;",
        "\u2028\u2029 \u00e4 \U0001F409",
        std::string("a\0b", 3),
        "__proto__",
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(call("relay", text).as<std::string>(), text);
        const script::Table table(call("relay", script::Table::create().set(text, 1)));
        // The same text also travels as a key. An entry with an empty key is dropped on the way,
        // so exactly that one is missing afterwards.
        EXPECT_EQ(table.get(text).isNull(), text.empty()) << text;
    }
    // The byte 0xff can't occur in UTF-8 and comes back as the replacement character; the text
    // around it is kept.
    EXPECT_EQ(call("relay", "a\xff\"b").as<std::string>(), "a\uFFFD\"b");

    // The method name is looked up as a name as well, not run as code. `heard` holds nothing but
    // the connect, so neither this call nor the texts before it ran their push.
    EXPECT_TRUE(call("relay(heard.push('run'))", 1).isNull());
    m_log.takeProblems();
    EXPECT_EQ(m_world.evaluate("heard"), R"([["page",null]])");
}

TEST_F(BridgeTest, OpenUrlPassesOneArgumentAndNeverAnOption)
{
    // The first three URLs must start nothing: one is empty, one looks like an option and one
    // contains a null character. The last is full of characters that a shell would act on and must
    // arrive unchanged as a single argument.
    m_world.load(R"(<script>
        for (const url of ["", "--manual", "https://a.test/\0/b", "https://a.test/?q=$(id) `id`; \"x\" &"])
            System.openURL(url);
    </script>)");
    ASSERT_TRUE(m_world.runUntil([] { return !test::getStandInArguments("xdg-open").empty(); }));
    EXPECT_EQ(test::getStandInArguments("xdg-open"), Texts{"https://a.test/?q=$(id) `id`; \"x\" &"});
}

} // namespace
} // namespace kro::ui
