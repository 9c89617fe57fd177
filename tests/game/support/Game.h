#pragma once

#include "engine/core/ICore.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/Image.h"
#include "tests/game/support/GameData.h"
#include "tests/script/support/ScriptHost.h"

namespace test {

enum class Content { BareGame, Sample };

/// The whole game in this process, on a clock that the test steps. Files that the test writes lie over the built data.
/// Warnings and errors that are not taken from `getLog` fail the test. ScriptHost.h runs scripts in it.
///
///     test::Game game;
///     game.write("scripts/unit.nut", ...);
///     game.start();
///     test::runScript("Tactical.resizeScene(4, 4)");
///     game.run(500ms);
class Game : public TempInstallation {
public:
    static constexpr std::chrono::milliseconds kFrameTime{20};

    explicit Game(Content content = Content::BareGame, std::uint32_t width = 800, std::uint32_t height = 600);
    ~Game();

    /// Returns once the root script has started; the clock stands still until then.
    void start();
    /// Shuts down as the closing of the window does. `start` may follow again.
    void stop();

    /// One frame. False once the game has ended.
    bool step(std::chrono::microseconds duration = kFrameTime);
    /// As many frames as fill the duration.
    void run(std::chrono::milliseconds duration);
    /// Runs frames until the condition holds; false if it never does. For what takes real time, such as the page.
    [[nodiscard]] bool runUntil(const std::function<bool()>& isDone, std::chrono::microseconds frameTime = kFrameTime);

    /// The last frame. With a name it is also saved for people to look at.
    kro::render::Image takeScreenshot(const std::string& name = {});

    [[nodiscard]] LogCapture& getLog() { return m_log; }
    [[nodiscard]] kro::IPlatform& getPlatform() { return *m_platform; }

private:
    LogCapture m_log;
    ManualClock m_clock;
    std::unique_ptr<kro::IPlatform> m_platform;
    std::unique_ptr<kro::ICore> m_core;
};

} // namespace test
