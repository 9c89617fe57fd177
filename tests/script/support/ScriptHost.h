#pragma once

#include "engine/script/ScriptManager.h"
#include "engine/script/binding/Binding.h"
#include "tests/io/support/TempFileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/time/support/ManualClock.h"

#include <gtest/gtest.h>

namespace test {

// These work in whichever ScriptManager exists, with the root table as `this`. Besides the machine's `assert`, the
// source can use `assertEqual(actual, expected)` and `assertError(function, fragmentOfTheMessage)`.

/// Returns what the source returns. An error fails the test, and is logged with its line.
kro::script::Object runScript(std::string_view source, const std::string& sourceName = "test");
/// From the real file system.
kro::script::Object runScriptFile(const std::filesystem::path& path);

template <class T>
T evaluate(std::string_view expression)
{
    return runScript(kro::tools::concat("return ", expression)).as<T>();
}

/// The error that the source raises, which is not logged; empty when it raises none.
std::string scriptErrorOf(std::string_view source);

/// A script manager on an empty data folder and a clock that stands still. Warnings and errors that are not taken from
/// the log fail the test.
class ScriptTest : public ::testing::Test {
protected:
    LogCapture log;
    TempFileSystem files;
    SteppedTime clock;
    /// Optional only so that a test can close the machine.
    std::optional<kro::script::ScriptManager> scripts{std::in_place};
};

} // namespace test
