/*
 * Drives an engine core through init, frames, shutdown and uncaught exceptions, and checks what
 * ran by reading a string of notes. Core and its Root state append words to the same string from
 * their callbacks, so its text is the exact order of the calls. The fixture empties the string
 * whenever it is read, so a check covers only what happened since the last one. Exceptions are
 * tested in a child process, because they end the program.
 */
#include "engine/core/ICore.h"
#include "engine/input/InputManager.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/os/Folders.h"
#include "engine/state/StateManager.h"
#include "engine/tools/Exception.h"
#include "tests/support/Environment.h"
#include "tests/time/support/ManualClock.h"

#include <gtest/gtest.h>

namespace kro {
namespace {

struct Root final : state::IState {
    explicit Root(std::string& target) : IState("root"), notes(target) { show(); }

    [[nodiscard]] bool isActive() const override { return lives; }
    void onUpdate() override { notes += "update "; }
    void onRender() override { notes += "render "; }
    void onContextLost() override { notes += "lost "; }
    void onFinish() override { notes += "finish "; }

    bool onKeyInput(const input::Key::Event&) override
    {
        notes += "key ";
        return true;
    }

    std::string& notes;
    bool lives = true;
};

struct Core final : ICore {
    void onPreInit(IPlatform& platform) override
    {
        platform.setVideoMode({});
        if (throwsAtStart)
            throw tools::Exception("Tag", "the cause at start-up");
    }
    void onShutdown() override { notes += "shutdown "; }

    bool onInit() override
    {
        root = new Root(notes);
        state::StateManager::instance().setRoot(root);
        resetGraphics();
        return starts;
    }

    std::string notes;
    Root* root = nullptr;
    bool starts = true;
    bool throwsAtStart = false;
};

struct CoreTest : testing::Test {
    static void SetUpTestSuite() { test::requireDisplay(); }
    // Also runs after tests that have shut down themselves and after the one that never calls init
    // in this process, so shutdown has to bear both.
    void TearDown() override { core.shutdown(); }

    std::string takeNotes() { return std::exchange(core.notes, {}); }

    test::ManualClock clock;
    DesktopPlatform platform{platform::os::findFolders(), clock};
    Core core;
};

TEST_F(CoreTest, FrameHasItsOrderAndTheEndIsFinal)
{
    core.init(platform);
    // The second init must add nothing: a single word is expected, and it is written during init,
    // before any frame.
    core.init(platform);
    EXPECT_EQ(takeNotes(), "update ");

    input::InputManager::instance().pushKeyEvent({input::Key::Code::A, input::Key::State::Up});
    // Zero frames makes the timer due in the very next update, where timers come before input,
    // input before the state's update and that before its render.
    time::TimeManager::instance().addTimer(time::TimerClock::Frames, 0, [this] { core.notes += "timer "; });
    EXPECT_TRUE(core.update());
    platform.setVideoMode({});
    EXPECT_EQ(takeNotes(), "timer key update render lost ");

    core.root->lives = false;
    // The frame that finds the root inactive still notes its update, but no render. The core then
    // stays ended even when the root is active again, so the next call notes nothing.
    EXPECT_FALSE(core.update());
    core.root->lives = true;
    EXPECT_FALSE(core.update());
    core.shutdown();
    core.shutdown();
    EXPECT_FALSE(core.update());
    EXPECT_EQ(takeNotes(), "update shutdown finish ");
}

TEST_F(CoreTest, GameThatDoesNotStartRunsNoFrameButShutsDown)
{
    core.starts = false;
    core.init(platform);
    EXPECT_FALSE(core.update());
    core.shutdown();
    EXPECT_EQ(takeNotes(), "update shutdown finish ");
}

TEST_F(CoreTest, UncaughtExceptionIsACriticalErrorWithItsMessage)
{
    // Runs only in the child process of EXPECT_EXIT, so the core in this process never sees an
    // init and the second check starts afresh.
    const auto throwInFrame = [this] {
        core.init(platform);
        time::TimeManager::instance().addTimer(time::TimerClock::Frames, 0,
                                               [] { throw tools::Exception("Tag", "the real cause"); });
        core.update();
    };
    EXPECT_EXIT(throwInFrame(), testing::ExitedWithCode(1), "A critical error occured: the real cause");

    // Not a crash either before the first frame.
    core.throwsAtStart = true;
    EXPECT_EXIT(core.init(platform), testing::ExitedWithCode(1), "A critical error occured: the cause at start-up");
}

} // namespace
} // namespace kro
