#include "engine/core/Failure.h"

#include "engine/io/FileManager.h"
#include "engine/log/HTMLDevice.h"
#include "engine/log/JSONDevice.h"
#include "engine/log/LogManager.h"
#include "engine/platform/os/Folders.h"
#include "engine/tools/CriticalError.h"
#include "tests/support/Environment.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <physfs.h>

#include <csignal>
#include <latch>
#include <thread>

namespace kro {
namespace {

using testing::Contains;
using testing::EndsWith;
using testing::ExitedWithCode;
using testing::HasSubstr;

constexpr const char* kCrashLine = "A critical exception was raised at hardware level.";

/// Runs under the log's lock.
struct FaultyDevice final : log::ILogDevice {
    // Registers itself with the log manager, so one must exist already; failWith creates it before
    // it runs the failure.
    explicit FaultyDevice(std::function<void()> action) : fault(std::move(action))
    {
        log::LogManager::instance().addDevice(this);
    }

    void writeEntry(log::LogLevel, std::string_view, std::string_view) override { fault(); }

    std::function<void()> fault;
};

void crash()
{
    std::raise(SIGSEGV);
}

void hang()
{
    // Nobody counts this latch down, so the wait never ends.
    std::latch(1).wait();
}

int recurse(int depth)
{
    // The volatile pointer hides the target from the compiler, and the addition is left for after
    // the call, so the recursion cannot become a loop and each level takes more stack until none
    // is left.
    int (*volatile next)(int) = recurse;
    return next(depth + 1) + depth;
}

struct FailureTest : testing::Test {
    /// For the child process.
    void failWith(const std::function<void()>& failure) const
    {
        installFailureHandlers(folders);
        io::FileManager files(folders);
        files.init();
        log::LogManager logs;
        log::HTMLDevice html("log.html");
        log::JSONDevice json("log.json", [] { return log::ClosingFacts(); });
        logs.addDevice(&html);
        logs.addDevice(&json);
        // Has to end the process, since EXPECT_EXIT fails when its statement returns.
        failure();
    }

    void expectClosedLogs(const std::string& line) const
    {
        // The line alone is not enough: a log that was cut short has it but lacks the ending.
        EXPECT_THAT(test::readFile(folders.writable + "log.html"), AllOf(HasSubstr(line), EndsWith("</html>")));
        EXPECT_THAT(test::readFile(folders.writable + "log.json"), AllOf(HasSubstr(line), EndsWith("]}};")));
    }

    const io::Folders folders = platform::os::findFolders();
};

TEST_F(FailureTest, CriticalErrorReachesLogsAndBoxFromAnyThread)
{
    // The "%s" must come out unchanged in the logs and the box, which shows that the text is not
    // used as a format.
    const auto fail = [] { raiseCriticalError("100%s broken"); };
    for (const bool isOnMainThread : {true, false}) {
        EXPECT_EXIT(failWith([&] { isOnMainThread ? fail() : std::thread(fail).join(); }), ExitedWithCode(1), "broken");
        expectClosedLogs("A critical error occured: 100%s broken");
    }
    EXPECT_THAT(test::getStandInArguments("zenity"),
                Contains("A critical error occured:\n\n100%s broken\n\nThe program will now terminate.").Times(2));
}

TEST_F(FailureTest, OfManyFailuresAtOnceThePlayerSeesOne)
{
    const auto failTogether = [] {
        for (int thread = 0; thread < 4; ++thread)
            std::thread([] { raiseCriticalError("together"); }).detach();
        // Five calls compete, four from the threads and this one, yet only one box may open.
        raiseCriticalError("together");
    };
    EXPECT_EXIT(failWith(failTogether), ExitedWithCode(1), "");
    EXPECT_THAT(test::getStandInArguments("zenity"), Contains(HasSubstr("together")).Times(1));
}

TEST_F(FailureTest, EveryKindOfCrashClosesTheLogsAndOpensTheViewer)
{
    const std::function<void()> crashes[] = {
        crash,
        std::abort,
        [] { recurse(0); },
        [] { std::thread([] { std::raise(SIGFPE); }).join(); },
        [] { std::thread([] { throw std::runtime_error("uncaught"); }).join(); },
    };
    for (const auto& failure : crashes) {
        EXPECT_EXIT(failWith(failure), ExitedWithCode(kCrashStatus), "");
        expectClosedLogs(kCrashLine);
    }
    // The uncaught exception is the last entry of the list, so the files are those of its run and
    // must hold its text as well.
    expectClosedLogs("uncaught");
    const std::string viewer = folders.base + "../logviewer/log_viewer.html";
    EXPECT_TRUE(
        test::waitUntil([&] { return std::ranges::count(test::getStandInArguments("xdg-open"), viewer) == 5; }));
}

TEST_F(FailureTest, CrashUnderTheLogsLockWhichRecursInTheCleanUpStillClosesBothFiles)
{
    const auto crashInDevice = [] {
        // Logging the crash line during the clean-up reaches this device too and crashes a second
        // time. The HTML and JSON devices must still get that line and their endings.
        const FaultyDevice device(crash);
        tools::logInfo("", "last words");
    };
    EXPECT_EXIT(failWith(crashInDevice), ExitedWithCode(kCrashStatus), "");
    expectClosedLogs(kCrashLine);
}

TEST_F(FailureTest, CrashInsideTheFileSystemStillClosesBothFiles)
{
    // The file system holds its own lock while it calls back.
    const auto crashWhileListing = [] {
        PHYSFS_enumerate(
            "",
            [](void*, const char*, const char*) -> PHYSFS_EnumerateCallbackResult {
                crash();
                return PHYSFS_ENUM_STOP;
            },
            nullptr);
        // Reached only if the callback never ran. The log then lacks the crash line, so the test
        // cannot pass without a crash.
        raiseCriticalError("Nothing to list.");
    };
    EXPECT_EXIT(failWith(crashWhileListing), ExitedWithCode(kCrashStatus), "");
    expectClosedLogs(kCrashLine);
}

TEST_F(FailureTest, CleanUpThatHangsIsGivenUp)
{
    const auto crashWithStuckDevice = [] {
        const FaultyDevice device(hang);
        crash();
    };
    // Only the exit is checked: once the clean-up is given up, the files may lack their endings.
    EXPECT_EXIT(failWith(crashWithStuckDevice), ExitedWithCode(kCrashStatus), "");
}

} // namespace
} // namespace kro
