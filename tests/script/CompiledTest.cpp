/*
 * Checks the compiled form of scripts: when it is written, when it is preferred to the source, and
 * how damaged data is refused. Most tests place files, load a script in a fresh machine and
 * compare the text it leaves in the root slot `result`. The last ones skip the files and feed
 * instructions or altered bytes straight to the loader.
 */
#include "engine/script/compiled/ClosureStream.h"
#include "engine/script/compiled/Opcodes.h"
#include "tests/script/support/ScriptHost.h"
#include "tests/support/Environment.h"

#include <gmock/gmock.h>

namespace {

using namespace kro;
using namespace kro::script;
using namespace std::chrono_literals;
using test::evaluate;
using test::runScript;
using testing::ElementsAre;
namespace fs = std::filesystem;

// Expected from the source and from its compiled form alike, so both must behave the same.
constexpr std::string_view kTourResult =
    "rex! stray! 6 7 1 1 4 9 null 5 0 4 126 -1 float true 1.5 true null text -2147483647";

std::string readData(const fs::path& name)
{
    return test::readFile(test::getSourceFolder() / "tests/script/data" / name);
}

class Compiled : public test::ScriptTest {
protected:
    /// In a machine that has not seen it yet.
    std::string resultOf(std::string_view name)
    {
        scripts.reset();
        scripts.emplace();
        // The slot is created before the include, as scripts can assign to `::result` just when it
        // exists.
        runScript(tools::concat("::result <- \"\"; include(\"", name, "\")"));
        return evaluate<std::string>("result");
    }

    // Compiled files go to the writable folder, not next to their source.
    [[nodiscard]] fs::path written(const fs::path& name) const { return files.getWritableFolder() / "data" / name; }
};

TEST_F(Compiled, FilesAreThoseOfA32BitCompiler)
{
    files.write("tour.nut", readData("tour.nut"));
    EXPECT_EQ(resultOf("tour"), kTourResult);
    // Compares the bytes with the stored file. `EXPECT_TRUE` keeps the binary content out of the
    // message when they differ.
    EXPECT_TRUE(test::readFile(written("tour.cnut")) == readData("tour.cnut"));

    // Here no source exists, so the compiled file must run alone and nothing may be written.
    files.write("shipped/tour.cnut", readData("tour.cnut"));
    EXPECT_EQ(resultOf("shipped/tour"), kTourResult);
    EXPECT_FALSE(fs::exists(written("shipped")));
}

TEST_F(Compiled, TheNewerOfSourceAndCompiledFormIsLoaded)
{
    files.write("ai/deep/orc.nut", "::result = \"compiled\"");
    resultOf("ai/deep/orc");
    // The text changes after the first load has written the compiled file, so the result tells
    // which of the two was loaded.
    const fs::path source = files.write("ai/deep/orc.nut", "::result = \"source\"");
    EXPECT_EQ(log.take("Script file \"ai/deep/orc.cnut\" written successfully."), 1u);
    const fs::path compiled = files.write("ai/deep/orc.cnut", test::readFile(written("ai/deep/orc.cnut")));

    // At equal times the compiled form wins; the source has to be newer to be chosen.
    fs::last_write_time(source, fs::last_write_time(compiled));
    EXPECT_EQ(resultOf("ai/deep/orc"), "compiled");
    fs::last_write_time(source, fs::last_write_time(compiled) + 2s);
    EXPECT_EQ(resultOf("ai/deep/orc"), "source");
}

TEST_F(Compiled, ScriptsLoadFromArchives)
{
    test::TempFolder loose;
    loose.write("tour.cnut", readData("tour.cnut"));
    loose.write("all.nut", "include(\"tour\")");
    const std::string archive = files.getDataFolder() / "late.zip";
    // Needs a shell and the `zip` tool. Changing the folder first keeps its path out of the
    // archive, so the scripts lie at the top level. `all` then includes `tour` from within the
    // same archive.
    ASSERT_EQ(std::system(tools::concat("cd '", loose.getPath().string(), "' && zip -q '", archive, "' *").c_str()), 0);
    files.getManager().mount("late.zip");
    EXPECT_EQ(resultOf("all"), kTourResult);
}

TEST_F(Compiled, AWideLiteralRunsFromSourceOnly)
{
    // The value is 4278255360, above the signed 32-bit limit of 2147483647. The script still runs
    // from source with its full value, but no compiled file is written.
    files.write("wide.nut", "::result = 0xFF00FF00");
    EXPECT_EQ(resultOf("wide"), "4278255360");
    EXPECT_EQ(log.take("does not fit 32 bits"), 1u);
    EXPECT_FALSE(fs::exists(written("wide.cnut")));
}

TEST_F(Compiled, AFailedWriteLeavesTheScriptLoadedAndNoFile)
{
    // A folder with content takes the place of the compiled file, so it can be neither opened nor
    // simply replaced.
    fs::create_directories(written("orc.cnut/in the way"));
    files.write("orc.nut", "orc <- {}");
    EXPECT_EQ(evaluate<std::string>("new(\"orc\").ClassName"), "orc");
    EXPECT_THAT(log.takeProblems(), testing::Contains("Failed to write compiled script file \"orc.cnut\". Reason: File "
                                                      "could not be opened."));
    // Just the blocking folder may remain, with no partly written file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(written("")), {}), 1);
}

TEST_F(Compiled, ADamagedFileGivesTheLoadError)
{
    files.write("text.cnut", "local x = 1");
    resultOf("text");
    EXPECT_THAT(log.takeProblems(),
                ElementsAre("Failed to load compiled script file \"text.cnut\". Reason: \"invalid stream\"."));

    const std::string sound = readData("tour.cnut");
    // Cuts the data at every seventh length, starting with the empty one. Each cut must throw
    // instead of reading past the end.
    for (std::size_t length = 0; length < sound.size(); length += 7)
        EXPECT_THROW(std::ignore = loadClosure(sound.substr(0, length)), ScriptException) << length;
}

TEST_F(Compiled, InstructionsThatTheMachineTrustsAreChecked)
{
    using namespace compiled;
    const auto op = [](Opcode opcode, std::uint8_t arg0 = 0, std::int32_t arg1 = 0, std::uint8_t arg3 = 0) {
        return Instruction{arg1, static_cast<std::uint8_t>(opcode), arg0, 0, arg3};
    };
    // Adds the final `Return`, so a refusal is due to the given instructions and not to a missing
    // end.
    const auto accepts = [&op](std::vector<Instruction> code) {
        code.push_back(op(Opcode::Return));
        return isSound({.parameters{{}}, .lines{{}}, .instructions = code, .registerCount = 4});
    };
    const Instruction newArray = op(Opcode::NewObject, 1, 0, static_cast<std::uint8_t>(NewObjectKind::Array));
    const Instruction append = op(Opcode::AppendToArray, 1);

    // The jump may skip `LoadInt`. Loading into register 2 leaves the array in register 1 alone on
    // both paths. In the next case one path puts an integer there, and `AppendToArray` would work
    // on something that is no array.
    EXPECT_TRUE(accepts({newArray, op(Opcode::JumpIfFalse, 0, 1), op(Opcode::LoadInt, 2), append}));
    EXPECT_FALSE(accepts({newArray, op(Opcode::JumpIfFalse, 0, 1), op(Opcode::LoadInt, 1), append}));
    // The remaining cases lack what they depend on: a loop instruction without its start, a trap
    // closed but not opened, one left open, and a jump that lands behind the final `Return`.
    EXPECT_FALSE(accepts({op(Opcode::PostForEach, 1, 1)}));
    EXPECT_FALSE(accepts({op(Opcode::PopTrap, 1)}));
    EXPECT_FALSE(accepts({op(Opcode::PushTrap, 1)}));
    EXPECT_FALSE(accepts({op(Opcode::Jump, 0, 1)}));
}

TEST_F(Compiled, NoDamagedByteBringsTheMachineDown)
{
    // Short and without a loop, so that no damage can make it run forever.
    CompileError error;
    // Small, but with a captured variable, a default parameter and a trap, so that damage can hit
    // these parts of the format too.
    const std::string sound = saveClosure(Machine::instance().compile(R"(
        local text = "a", join = function(other = 1.5) { return text + other }
        try { text = join() } catch (failure) { text = null }
        return text
    )",
                                                                      "small", error))
                                  .value();

    std::size_t refused = 0;
    for (std::size_t index = 0; index < sound.size(); ++index) {
        for (const char damage : {'\x40', '\x7F', '\x80'}) {
            std::string damaged = sound;
            damaged[index] ^= damage;
            try {
                // A damaged closure that passes the loader is also run. It may return anything or
                // raise a script error, but must not crash.
                Function(Table::create(), loadClosure(damaged))();
            } catch (const ScriptException&) {
                ++refused;
            }
        }
    }
    // Three changes are tried for each byte, so more than a third of them must be refused.
    EXPECT_GT(refused, sound.size());
    log.takeProblems();
}

} // namespace
