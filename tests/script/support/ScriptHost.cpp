/*
 * Compiles and runs Squirrel source in the current machine and turns compile errors and uncaught
 * script errors into test failures. `runScript` puts the assertion functions into the root table
 * when they are not there, and the other entry points go through it.
 */
#include "tests/script/support/ScriptHost.h"

namespace test {

using namespace kro::script;

namespace {

// Stack level 3 is the code that called the assertion, past `getstackinfos`, `failAssertion` and
// the assertion itself; another layer of helpers would need a higher number. The last call in
// `assertError` stands outside the try, so its error is not mistaken for the awaited one.
constexpr std::string_view kAssertions = R"(
    function assertEqual(actual, expected) {
        if (actual != expected)
            ::failAssertion("expected " + expected + ", got " + actual)
    }
    function assertError(action, fragment) {
        try {
            action()
        } catch (error) {
            if (error.tostring().find(fragment) == null)
                ::failAssertion("expected the error '" + fragment + "', got '" + error + "'")
            return
        }
        ::failAssertion("expected the error '" + fragment + "'")
    }
    function failAssertion(text) {
        local caller = ::getstackinfos(3)
        throw caller.src + ":" + caller.line + ": " + text
    }
)";

Object compileAndRun(std::string_view source, const std::string& sourceName)
{
    Machine& machine = Machine::instance();
    CompileError error;
    const Object program = machine.compile(source, sourceName, error);
    if (program.isNull()) {
        ADD_FAILURE() << sourceName << ':' << error.line << ':' << error.column << ": " << error.message;
        return {};
    }
    // The optional tells a script that failed from one that returned null.
    const std::optional<Object> result = Function(rootTable(), program).tryCall();
    if (!result)
        ADD_FAILURE() << sourceName << ": " << machine.getLastError();
    return result.value_or(Object());
}

} // namespace

Object runScript(std::string_view source, const std::string& sourceName)
{
    // This has to call `compileAndRun`, since `runScript` would call itself without end.
    if (rootTable().get("assertEqual").isNull())
        compileAndRun(kAssertions, "assertions");
    return compileAndRun(source, sourceName);
}

Object runScriptFile(const std::filesystem::path& path)
{
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return runScript(readFile(path), path.filename());
}

std::string scriptErrorOf(std::string_view source)
{
    // The line break keeps a trailing `//` comment in the source from swallowing the brace.
    // Compile errors are not caught here and still fail the test.
    return runScript(kro::tools::concat("try { ", source, "\n} catch (error) { return error } return \"\""))
        .as<std::string>();
}

} // namespace test
