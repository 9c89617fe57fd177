/*
 * Brings pages and their processes to a halt in several ways and checks what callers, views and
 * the log then report, and whether a new load recovers. Processes are watched through /proc, so a
 * child that is stopped, killed or merely gone can be told apart without its help. The tests take
 * expected problems out of m_log as they go, so later checks count only new ones. Two tests do
 * part of their work in another process, which hands back its findings in a file.
 */
#include "tests/browser/BrowserTest.h"
#include "tests/support/Environment.h"
#include "tests/support/Process.h"
#include "tests/support/TempFolder.h"

#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>

namespace kro::browser {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// The defaults describe a process that does not exist: state X and parent 0. A zombie (Z) has
// ended too and only waits for its parent to collect it, so it does not count as alive.
struct ProcessState {
    std::string name;
    char state = 'X';
    pid_t parent = 0;

    [[nodiscard]] bool isAlive() const { return state != 'X' && state != 'Z'; }
};

// The stat file begins with the id, the name in parentheses, the state and the parent's id, which
// four extractions pick up in turn. If the process is gone, the file does not open, the
// extractions fail and the defaults remain.
ProcessState inspect(const std::string& id)
{
    ProcessState process;
    pid_t ownId = 0;
    std::ifstream("/proc/" + id + "/stat") >> ownId >> process.name >> process.state >> process.parent;
    return process;
}

// Entries of /proc that are not processes have no stat file, keep parent 0 and drop out by
// themselves. A prefix is the right test because the kernel cuts these names to 15 characters.
std::vector<std::string> findChildren(const std::string& namePrefix)
{
    std::vector<std::string> ids;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const ProcessState process = inspect(entry.path().filename());
        if (process.parent == getpid() && process.isAlive() && process.name.starts_with('(' + namePrefix))
            ids.push_back(entry.path().filename());
    }
    return ids;
}

class HungPage : public BrowserTest {
protected:
    HungPage() : BrowserTest(std::chrono::seconds(2)) {}

    /// With so short a timeout, a busy machine can make a sound page look hung for a while.
    void expectRecoveryByLoading()
    {
        load("");
        EXPECT_TRUE(becomes("1 + 1", "2"));
    }
};

TEST_F(HungPage, FailsCallsUntilItWakesOrIsReplaced)
{
    load("");
    // The loop runs for 3 seconds against a limit of 2, so the call gives up while the page is
    // still busy. The script goes on regardless and sets woke to 1 in the end.
    EXPECT_TRUE(evaluate("for (const end = Date.now() + 3000; Date.now() < end;); var woke = 1").isUndefined());
    EXPECT_EQ(m_page.getLastError(), Error::TimedOut);
    // Sent without waiting, this has to run after the late script: 1 from there plus 1 from here
    // gives the 2 expected below.
    m_page.invokeAsync("evaluate", {"++woke"});
    EXPECT_TRUE(becomes("woke", "2"));
    m_log.takeProblems();

    m_page.invokeAsync("evaluate", {"for (;;);"});
    EXPECT_TRUE(updateUntil([&] { return m_log.take("stopped responding") > 0; }));
    // Were any of these to wait, the test would run out of time.
    constexpr std::size_t kCalls = 1000;
    for (std::size_t i = 0; i < kCalls; ++i) {
        m_page.invokeAsync("evaluate", {"1"});
        ASSERT_TRUE(evaluate("1").isUndefined());
    }
    // Each round makes two calls but adds one such message, so the count is 1000 and not 2000.
    EXPECT_EQ(m_log.take("does not respond"), kCalls);
    expectRecoveryByLoading();
    m_log.takeProblems();
}

TEST_F(HungPage, ThatNobodyCalledStillMakesWay)
{
    // The script hangs while the page loads, so no call is under way whose timeout could give the
    // hang away.
    m_files["hang.html"] = "<script>console.log('hanging'); for (;;);</script>";
    m_view->loadUrl("asset://data/hang.html");
    ASSERT_TRUE(printed("hanging"));
    expectRecoveryByLoading();
    EXPECT_GE(m_log.take("ended by force"), 1U);
    m_log.takeProblems();
}

using Processes = BrowserTest;

TEST_F(Processes, ThatDieFailTheCallUnderWay)
{
    load("");
    // The page has its own process killed from within a call. The endless loop after it keeps
    // evaluate from returning normally before the signal takes effect. Without a matching child,
    // at(0) throws.
    m_handlers["kill"] = [](const JSArray&) { return kill(std::stoi(findChildren("WebKitWeb").at(0)), SIGKILL); };
    EXPECT_TRUE(evaluate("Native.call('kill'); for (;;);").isUndefined());
    EXPECT_TRUE(updateUntil([&] { return m_log.take("ended unexpectedly") > 0; }));
    EXPECT_EQ(m_page.getLastError(), Error::ConnectionGone);
    EXPECT_EQ(m_log.take("Failed to call page method \"evaluate\""), 1U);
    // With its process gone, the view must still accept input and must not claim to be loading.
    m_view->injectMouseMove(1, 1);
    m_view->injectKeyboardEvent({.virtualKeyCode = 'A'});
    EXPECT_FALSE(m_view->isLoading());

    load("");
    EXPECT_EQ(json("1 + 1"), "2");
}

TEST_F(Processes, EndWithTheCore)
{
    load("");
    // A page in an endless loop cannot answer a request to quit. Waiting for its output makes sure
    // that the loop is about to start before the objects are torn down.
    m_page.invokeAsync("evaluate", {"console.log('hanging'); for (;;);"});
    ASSERT_TRUE(printed("hanging"));
    EXPECT_THAT(findChildren("WebKit"), testing::Not(testing::IsEmpty()));
    m_view.reset();
    m_session.reset();
    m_core.reset();
    // There is no waiting here: the processes must have ended by the time the core's destructor
    // returns.
    EXPECT_THAT(findChildren("WebKit"), testing::IsEmpty());
    EXPECT_THAT(test::getStandInArguments("dbus-launch"), testing::IsEmpty());
}

TEST_F(Processes, EndWithAProgramThatIsKilledAndHavePrintedNothing)
{
    // The code that dies runs in a child process whose memory is lost to this one, so the ids go
    // through a file.
    const fs::path record = fs::path(getenv("HOME")) / "browser-processes";
    const auto runAndDie = [&] {
        load("<input autofocus>");
        EXPECT_TRUE(updateUntil([&] { return m_view->getSurface(); }));
        // Stopped processes cannot notice by themselves that we are gone.
        for (const std::string& id : findChildren("WebKit")) {
            std::ofstream(record, std::ios::app) << id << ' ';
            kill(std::stoi(id), SIGSTOP);
        }
        // SIGKILL cannot be caught, so no destructor or exit handler gets to clean up.
        raise(SIGKILL);
    };
    EXPECT_EXIT(runAndDie(), testing::KilledBySignal(SIGKILL), testing::Eq(""));

    std::istringstream ids(test::readFile(record));
    // With an empty record the loop below would check nothing and pass.
    EXPECT_NE(ids.str(), "");
    for (std::string id; ids >> id;)
        EXPECT_TRUE(test::waitUntil([&] { return !inspect(id).isAlive(); }));
}

using PageModule = BrowserTest;

/// Run in a copy of this program, the test only reports what a call into a page gives and what was logged.
constexpr const char* kReportVariable = "KORVATH_TEST_MODULE_REPORT";

// The test plays two parts. Started normally, it copies the program to a fresh folder and runs the
// copy twice, first without and then with the lib folder. Started with the variable set, it is
// that copy and only prints what happened.
TEST_F(PageModule, IsFoundBesideTheProgramsFolderWhereverThatGoesOrCallsFailAtOnce)
{
    load("");
    if (getenv(kReportVariable)) {
        std::cout << "call: " << json("1 + 1") << '\n';
        for (const std::string& problem : m_log.takeProblems())
            std::cout << "problem: " << problem << '\n';
        return;
    }

    const test::TempFolder folder;
    const fs::path program = folder.getPath() / "tests/test_browser";
    fs::create_directories(program.parent_path());
    fs::copy_file(fs::read_symlink("/proc/self/exe"), program);
    // Taking the filter from the running test makes the copy run this one test, even after a
    // renaming.
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const auto runCopy = [&] {
        const fs::path output = folder.getPath() / "output";
        test::Process copy(
            {program.string(), tools::concat("--gtest_filter=", test.test_suite_name(), ".", test.name())},
            {.environment = {{kReportVariable, "1"}}, .outputFile = output});
        // Even without the module the copy has to end normally; a missing module is reported, not
        // fatal.
        EXPECT_EQ(copy.wait(), 0);
        return test::readFile(output);
    };

    const std::string missing = (folder.getPath() / "lib/korvath/libkorvath-page.so").string();
    const std::string alone = runCopy();
    EXPECT_THAT(alone, HasSubstr("call: undefined"));
    EXPECT_THAT(alone, HasSubstr("problem: The module for the pages' processes is missing: \"" + missing + "\""));
    EXPECT_THAT(alone, HasSubstr("problem: The page's process has not loaded the module"));
    EXPECT_THAT(alone, Not(HasSubstr("does not respond")));

    // Nothing but this folder changes between the two runs, so it alone accounts for the different
    // result.
    fs::copy(test::getBuildFolder() / "lib", folder.getPath() / "lib", fs::copy_options::recursive);
    const std::string whole = runCopy();
    EXPECT_THAT(whole, HasSubstr("call: 2"));
    EXPECT_THAT(whole, Not(HasSubstr("problem:")));
}

} // namespace
} // namespace kro::browser
