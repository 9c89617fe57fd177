#include "engine/input/InputManager.h"
#include "tests/game/support/Game.h"
#include "tests/game/support/Published.h"
#include "tests/support/Environment.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <array>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fstream>
#include <thread>

// Present when the program runs under a sanitizer, which then reports the crash itself before it calls back.
extern "C" [[gnu::weak]] void
__sanitizer_set_death_callback(void (*callback)()); // NOLINT(bugprone-reserved-identifier)

namespace {

using namespace kro;
using namespace std::chrono_literals;

/// Far more than any call needs, even under the sanitizers; only a call that hangs reaches it.
constexpr auto kTimeLimit = 30s;
/// What the whole sweep may add to the process, sanitizer shadow included.
constexpr std::int64_t kMemoryLimitBytes = std::int64_t{2} << 30;

/// Ends the process, naming the call, when one part of the sweep takes too long. A hung call cannot be stopped from
/// outside, and a test that waits for the runner's time limit says nothing of where it hung.
class Watchdog {
public:
    Watchdog() : m_thread([this] { watch(); }) {}

    ~Watchdog()
    {
        {
            const std::scoped_lock lock(m_mutex);
            m_isDone = true;
        }
        m_changed.notify_one();
        m_thread.join();
    }

    void arm(std::string name)
    {
        {
            const std::scoped_lock lock(m_mutex);
            m_name = std::move(name);
            m_deadline = std::chrono::steady_clock::now() + kTimeLimit;
        }
        m_changed.notify_one();
    }

private:
    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_isDone) {
            if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout &&
                std::chrono::steady_clock::now() >= m_deadline) {
                std::fprintf(stderr, "The sweep of %s has not ended within %lld s.\n", m_name.c_str(),
                             static_cast<long long>(kTimeLimit.count()));
                std::abort();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_name = "the preparation";
    std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::now() + kTimeLimit;
    bool m_isDone = false;
    std::thread m_thread;
};

/// The target being swept, kept where a crash handler can still read it.
std::array<char, 256> s_currentTarget{};

void nameTheCurrentTarget()
{
    constexpr std::string_view kPrefix = "The process ended while sweeping ";
    (void)!write(STDERR_FILENO, kPrefix.data(), kPrefix.size());
    (void)!write(STDERR_FILENO, s_currentTarget.data(), strnlen(s_currentTarget.data(), s_currentTarget.size()));
    (void)!write(STDERR_FILENO, ".\n", 2);
}

[[noreturn]] void onFatalSignal(int received)
{
    nameTheCurrentTarget();
    std::signal(received, SIG_DFL);
    std::raise(received);
    std::_Exit(EXIT_FAILURE);
}

/// So that a crash says which target caused it. A sanitizer handles the faults itself, but not an abort.
void reportCrashesByTarget()
{
    std::signal(SIGABRT, onFatalSignal);
    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(nameTheCurrentTarget);
        return;
    }
    for (const int signal : {SIGSEGV, SIGFPE, SIGBUS, SIGILL})
        std::signal(signal, onFatalSignal);
}

/// When the sweep of the current target began.
std::chrono::steady_clock::time_point s_targetStart;

std::int64_t getResidentBytes()
{
    std::int64_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

/// The whole game with both maps, the page and scripts for the entities and states that the sweep makes. The stage
/// keeps the last input events it was given, which are dead once their callbacks have returned.
struct ScriptSweepTest : testing::Test, test::Game {
    static inline const std::vector<std::string> kOwnGlobals = {"RootState",  "Stage",      "SweepEvents",
                                                                "sweep_unit", "sweep_town", "sweep_state"};

    ScriptSweepTest()
    {
        write("scripts/stage.nut", R"(
            ::SweepEvents <- {}
            Stage <- {
                function onInit() { show() }
                function onUpdate() { updateScene() }
                function onRender() { renderScene() }
                function onKeyInput(event) { ::SweepEvents.lastKeyEvent <- event }
                function onMouseInput(event) { ::SweepEvents.lastMouseEvent <- event }
            })");
        write("scripts/sweep_unit.nut", "sweep_unit <- { function onInit() {} }");
        write("scripts/sweep_town.nut", "sweep_town <- { function onInit() {} }");
        write("scripts/sweep_state.nut", "sweep_state <- { function onInit() {} }");
    }

    void startWithEvents()
    {
        start();
        input::InputManager& input = input::InputManager::instance();
        input.pushKeyEvent({input::Key::Code::A, input::Key::State::Up});
        input.pushPointerEvent({input::Pointer::Button::Pointer, input::Pointer::State::Moved, 5, 5});
        step();
    }
};

TEST_F(ScriptSweepTest, EveryPublishedCallEndsInAResultOrAScriptError)
{
    startWithEvents();
    reportCrashesByTarget();
    Watchdog watchdog;
    const std::int64_t memoryAtStart = getResidentBytes();

    const script::Table sweep =
        test::runScriptFile(test::getSourceFolder() / "tests/game/support/sweep.nut").as<script::Table>();
    const script::Table natives = script::Table::create();
    test::bindClassInspection(natives);
    script::bind(natives).function("getSeconds", [] {
        return std::chrono::duration<float>(std::chrono::steady_clock::now() - s_targetStart).count();
    });
    const auto count = sweep.getFunction("prepare")(test::listPublished(kOwnGlobals), natives).as<int>();
    ASSERT_GT(count, 300);

    std::int64_t calls = 0;
    for (int index = 0; index < count; ++index) {
        const auto name = sweep.getFunction("getName")(index).as<std::string>();
        watchdog.arm(name);
        s_currentTarget.fill('\0');
        name.copy(s_currentTarget.data(), s_currentTarget.size() - 1);
        s_targetStart = std::chrono::steady_clock::now();
        const std::optional<script::Object> made = sweep.getFunction("run").tryCall(index);
        ASSERT_TRUE(made) << name << " raised an error that no script could catch";
        calls += made->as<std::int64_t>();
        ASSERT_TRUE(step()) << "the game ended after " << name;
        ASSERT_LT(getResidentBytes() - memoryAtStart, kMemoryLimitBytes) << "after " << name;
    }
    EXPECT_GT(calls, 100000);
    getLog().takeProblems();
}

} // namespace
