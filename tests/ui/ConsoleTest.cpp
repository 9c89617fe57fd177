/*
 * Follows messages between the log and the page in both directions. Errors and console output of a
 * page end up in the log, reworded by kind; log messages and script output go to the page object
 * set with setConsoleObject, as calls of log, logObject and logCallstack. They are delivered when
 * the UI is updated, and the connection ends with the next load.
 */
#include "engine/log/LogManager.h"
#include "engine/ui/UIConsoleLog.h"
#include "tests/ui/UITest.h"

#include <thread>

namespace kro::ui {
namespace {

using ConsoleTest = UITest;

TEST_F(ConsoleTest, PageErrorsReachTheLog)
{
    // An uncaught error ends its own script element and no other, so each error needs one of its
    // own.
    m_world.load(R"(<script>unknownName;</script><script>)(</script><script>null.x;</script>
        <script>console.log("ReferenceError: odd"); console.log("last", 1);</script>)");
    // The last message serves as the end mark: once it is in the log, the errors before it are
    // there too.
    ASSERT_TRUE(m_world.runUntil([&] { return m_log.take("last 1") > 0; }));
    EXPECT_THAT(m_log.takeProblems(),
                testing::ElementsAre(R"(Reference error: " unknownName" is not defined.)",
                                     testing::StartsWith("Syntax error: \" "), testing::StartsWith("Type error: \" "),
                                     R"(Reference error: " odd")"));
}

TEST(ConsoleObjectTest, ShowsTheLogAndScriptOutputUntilTheNextLoad)
{
    log::LogManager logManager;
    logManager.setLevelMask(log::LogManager::kAllLevels & ~static_cast<std::uint32_t>(log::LogLevel::Debug));
    test::UIWorld world;
    const std::string body = R"(<script>
        for (const method of ["log", "logObject", "logCallstack"])
            part[method] = (...values) => heard.push([method, ...values]);
    </script>)";
    // Messages wait until the UI is updated. splice(0) returns the entries and empties the array,
    // so each check starts afresh.
    const auto takeHeard = [&] {
        world.getUI().update();
        return world.evaluate("heard.splice(0)");
    };
    world.load(body);
    // No console object is set yet; these messages are dropped and must not be delivered later.
    test::runScript(R"(print("unheard"); logTable({}); logError("unheard");)");
    world.getUI().getConsoleLog().setConsoleObject(world.findScreen()->queryComponent("Part"));

    // The message comes from another thread but reaches the page during the update that takeHeard
    // makes on this one.
    std::thread([] { tools::logWarning("Loader", "from afar"); }).join();
    tools::logCritical("EXCEPTION", "unheard");
    test::runScript(R"(print(""); logTable({f = print}); logTable([1, print]); logInfo("end");)");
    // The critical message from "EXCEPTION" is missing here. Empty text arrives as null, and a
    // function is described by a text in a table but left out of an array.
    EXPECT_EQ(takeHeard(), R"json([["log","from afar","Warning","Loader"],["log",null,"None","SQ"],)json"
                           R"json(["logObject","Table",{"f":"[c++] function()"}],["log",[1],"None","SQ"],)json"
                           R"json(["log","end","Info","SQ"]])json");

    // The throw stands on the second line of the file, which the error text and the top of the
    // call stack both have to name.
    world.write("broken.nut", "function fail(count) {\n throw \"boom\";\n}\nfail(3);");
    test::runScript(R"(include("broken"))");
    EXPECT_EQ(world.evaluate("heard[0][0]"), R"("logCallstack")");
    EXPECT_THAT(world.evaluate("heard[0][1].error"), testing::HasSubstr(R"(Reason: \"boom\" - Line: 2.)"));
    EXPECT_THAT(world.evaluate("heard[0][1].callstack[0]"),
                testing::StartsWith(
                    R"({"file":"broken.nut","function":"fail","line":2,"variables":[{"name":"count","value":"3"})"));

    // Loading the same page again does not restore the console object, so nothing is heard until
    // it is set anew.
    world.load(body);
    test::runScript(R"(print("unheard"); logError("unheard");)");
    EXPECT_EQ(takeHeard(), "[]");
}

} // namespace
} // namespace kro::ui
