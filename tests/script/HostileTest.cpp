// Pure Squirrel against the machine and its library.

#include "engine/tools/CriticalError.h"
#include "tests/script/support/ScriptHost.h"

namespace {

using namespace kro;
using namespace kro::script;
using test::runScript;
using test::scriptErrorOf;

class Hostile : public test::ScriptTest {
protected:
    // `Point` gives the scripts a native class to misuse. `repeat` doubles its text, so 20
    // doublings of one character make 1048576. `descend` stores its result before returning it,
    // which avoids a tail call and makes the stack really grow with the depth.
    Hostile()
    {
        struct Point {
            int x = 0;
        };
        Class<Point>("Point").publish().constructor().property("X", &Point::x);
        runScript(R"(
            function repeat(text, doublings) { while (doublings--) text += text; return text }
            function descend(depth, action) { local result = depth ? descend(depth - 1, action) : action(); return result }
            function join(values) { return values.reduce(@(text, value) text + "," + value) }
        )");
    }
};

TEST_F(Hostile, MisuseOfTheLibraryIsAScriptError)
{
    // Each source must end in a script error that contains the given fragment. The cases cover
    // sizes out of range, wrong receivers, coroutines in the wrong state, and recursion through
    // natives, which uses C++ stack at each level.
    const std::pair<const char*, const char*> cases[] = {
        {"array(-1)", "out of range"},
        {"array(1 << 60, 0)", "out of range"},
        {"[].resize(1e30)", "out of range"},
        {"dummy.acall(array(100000))", "wrong number of parameters"},
        {"dummy.pacall(array(100000))", "wrong number of parameters"},
        {"[].extend.bindenv({}).call([], [1])", "cannot be bound"},
        {"Math.abs.bindenv(Math).call()", "wrong number of parameters"},
        {"Point.constructor.bindenv(Math).acall([])", "wrong number of parameters"},
        {"setroottable(null)", "invalid type"},
        {"suspend()", "only a coroutine"},
        {"newthread(print)", "needs a script function"},
        {"local t = newthread(@() suspend() + 1); t.call(); t.call()", "only an idle coroutine"},
        {"::t <- newthread(@() t.call()); t.call()", "only an idle coroutine"},
        {"function nest() { newthread(nest).call() } nest()", "Native stack overflow"},
        {"function nest(a, b) { [1, 2].sort(nest) } nest(1, 2)", "Native stack overflow"},
        {"function nest(a) { [1].map(nest) } nest(1)", "Native stack overflow"},
        {"({}.setdelegate({_get = @(key) this[key]})).missing", "Native stack overflow"},
        {R"(format("%--------------------d", 1))", "format too long"},
        {R"(regexp(""))", "empty or too long"},
        {R"(regexp(repeat("(", 20)))", "empty or too long"},
        {R"(regexp("(\\"))", "expected paren"},
        {R"(regexp("a").search("a", 1 << 40))", "out of range"},
        {R"(regexp("a").capture("a", -1))", "out of range"},
        {R"((clone regexp("a")).match("a"))", "holds no regexp"},
        {R"(regexp.subexpcount.call(Point()))", "not a regexp"},
        {R"(regexp.constructor.call(Point(), "a"))", "not a regexp"},
        {R"-(compilestring(repeat("(", 20)))-", "nested too deeply"},
        {R"(compilestring(repeat("!", 20) + "1"))", "nested too deeply"},
    };
    for (const auto& [source, fragment] : cases) {
        // Looks for a fragment, as the full message may hold more. The source is printed on
        // failure because all cases share this line.
        const std::string error = scriptErrorOf(source);
        EXPECT_NE(error.find(fragment), std::string::npos) << source << ": " << error;
    }
    // An error that leaves a coroutine is reported even when its caller catches it.
    log.takeProblems();

    // The same limit has to hold for a string executed from C++, where the error goes to the log
    // and not to a calling script.
    scripts->executeString(std::string(100'000, '{'));
    EXPECT_EQ(log.take("nested too deeply"), 1U);
}

TEST_F(Hostile, GuardedFunctionsKeepTheirMeaning)
{
    // Extending the sorted array by itself doubles it to six values, and resizing adds the 9. In
    // descending order the odd positions hold 3, 2 and 1. `map` runs with the filtered array as
    // `this`, so `len()` is 3 and the result is 9, 6, 3. The search from position 1 finds "bcc" at
    // 2, so its group ends at 5. Clearing `kept` frees the table, and the weak reference in the
    // array then counts as null.
    runScript(R"-(
        local values = [3, 1, 2], kept = {}
        values.sort()
        values.extend(values)
        values.resize(7, 9)
        assertEqual(join(values), "1,2,3,1,2,3,9")
        values.sort(@(a, b) b <=> a)
        assertEqual(join(values.filter(@(index, value) index % 2).map(@(value) value * len())), "9,6,3")
        assertEqual([].reduce(dummy), null)
        assertError(@() values.map(function(value) { throw "mine" }), "mine")

        local weak = [kept.weakref(), null]
        weak.sort(@(a, b) 0)
        kept = null
        assertEqual(weak.filter(@(index, value) value).len(), 0)

        assertEqual(format("%05.1f%%--------------------%s", 2.5, "é"), "002.5%--------------------é")
        assertEqual(escape("a\"\n\0é"), @"a\""\x0a\0\xc3\xa9")
        assertEqual(regexp("b(c+)").capture("bcbcc", 1)[1].end, 5)
        assertEqual(compilestring("return \"é\"", "name")(), "é")
        assertEqual(getstackinfos(1).src, "test")
        assertEqual(getstackinfos(-1000000), null)

        local rooted = @() ::answer, root = {answer = 42}
        rooted.setroot(root)
        rooted.setroot(root)
        assertEqual(rooted(), 42)

        local paused = newthread(function() { local mine = 4; suspend() })
        paused.call()
        assertEqual(paused.getstackinfos(0).locals.mine, 4)
        assertEqual(paused.getstackinfos(-1000000), null)
    )-");
}

TEST_F(Hostile, CallbacksMayDoAnything)
{
    // The sort callback shrinks the array it is sorting, yet all 1000 values must be there
    // afterwards. `clear()` empties the array during the first filter call, so one value is kept
    // and no second call follows. The deep calls make a coroutine's stack grow while a native is
    // still using it. `acall` takes the first of the 256 values as `this`, which leaves 255
    // arguments.
    runScript(R"(
        local values = array(1000, 0).map(@(zero) [Math.rand()])
        values.sort(function(a, b) { values.resize(5); return a[0] <=> b[0] })
        assertEqual(values.len(), 1000)

        assertEqual(join([1, 2].map(function(value) { collectgarbage(); return value })), "1,2")
        assertEqual([1, 2, 3].filter(function(index, value) { clear(); return true }).len(), 1)

        // Each in a coroutine of its own, whose stack is about to grow.
        newthread(@() assertEqual([1, 2, 3].reduce(@(a, b) descend(2000, @() a + b)), 6)).call()
        newthread(@() assertEqual([1, 2].filter(@(index, value) descend(2000, @() true)).len(), 2)).call()
        newthread(function() {
            for (local depth = 0; depth < 1000; depth += 10)
                assertEqual(descend(depth, @() (@(...) vargv.len()).acall(array(256))), 255)
        }).call()
    )");
}

TEST_F(Hostile, PropertiesWorkAtAnyUsualDepthOfACoroutine)
{
    // A new coroutine for each depth from 0 to 99 means that the property is read at many
    // different fill levels of a small stack, including those where little room is left.
    runScript(R"(
        for (local depth = 0; depth < 100; ++depth)
            assertEqual(newthread(descend).call(depth, @() Point().X), 0)
    )");
}

TEST_F(Hostile, InheritanceDoesNotBindBuiltInMethods)
{
    // The parent holds a built-in array method. Had `inherit` bound it to the child, `call` could
    // not apply it to `values`, and the array would stay empty.
    files.write("parent.nut", "parent <- {extend = [].extend}");
    files.write("child.nut", "child <- inherit(\"parent\", {})");
    runScript(R"(local values = []; new("child").extend.call(values, [1]); assertEqual(values.len(), 1))");
}

TEST_F(Hostile, RunningOutOfMemoryEndsInOrder)
{
    const auto exitsInOrder = testing::ExitedWithCode(kCriticalErrorStatus);
    runScript("function endless() {\n endless() }", "mine.nut");
    EXPECT_EXIT(runScript("endless()"), exitsInOrder, "Endless recursion in script file \"mine.nut\" - Line: 2");
    // A coroutine has a stack of its own, so the limit must hold there as well.
    EXPECT_EXIT(runScript("newthread(endless).call()"), exitsInOrder, "Endless recursion");
    EXPECT_EXIT((void)Array::create(std::size_t{1} << 30), exitsInOrder, "Out of memory");
}

} // namespace
