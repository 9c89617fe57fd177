// The real program, from outside.

#include "tests/game/support/GameProcess.h"
#include "tests/platform/support/RealInput.h"
#include "tests/support/Environment.h"

#include <gmock/gmock.h>

#include <csignal>

namespace {

using testing::Contains;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

// The members land inside one Stage table that already has onInit, which calls show(). A caller
// therefore passes only further handlers and fields, and must not define onInit again.
void setStage(const test::GameProcess& game, const std::string& members)
{
    game.write("scripts/stage.nut", "Stage <- {\nfunction onInit() { show() }\n" + members + "\n}");
}

// The line is logged by onShow, so waiting for it proves that the script's screen is up and not
// merely that a process exists. Signals and window commands sent earlier could meet a half-started
// program.
void startAndWait(test::GameProcess& game)
{
    setStage(game, R"(function onShow() { logInfo("running") })");
    game.start();
    ASSERT_TRUE(game.waitForLog("running"));
}

// Both endings are the last thing in their file, so a log cut short lacks them. Call this only
// after the process has ended, as a running game may still be writing.
void expectClosedLogs(const test::GameProcess& game)
{
    EXPECT_THAT(game.readLog(), EndsWith("]}};"));
    EXPECT_THAT(test::readFile(game.getUserFolder() / "log.html"), EndsWith("</html>"));
}

TEST(Program, EndsWithItsStatesAndKeepsSettingsInAnAwkwardHome)
{
    // Quotes, spaces, accents and a Chinese character in the path must all survive the trip to the
    // log, the settings and the style sheet.
    test::GameProcess game(test::Content::BareGame, "Zoë's höme 家");
    // Without saved settings the first run has to report the defaults.
    remove(game.getUserFolder() / "config.cfg");
    // The script logs the settings before it changes them, so each run shows what the previous one
    // left behind.
    setStage(game, R"(function onUpdate() {
        local mode = Settings.getVideoMode()
        logInfo("found " + mode.Width + " " + mode.Fullscreen + " " + Settings.getSoundVolume(-1) + " " +
                Settings.getSoundVolume(0) + " " + Music.isPlaying() + " seed " + GameInfo.getRandomSeed() + ".")
        mode.Width = 900
        mode.Fullscreen = false
        Settings.setVideoMode(mode)
        Settings.setSoundVolume(-1, 0.5)
        Settings.setSoundVolume(0, 0.25)
        Settings.save()
        finish()
    })");

    // One script, run twice: first it finds 1920, full screen and volumes 1 and 0.6, then the 900,
    // windowed, 0.5 and 0.25 that the first run saved. The last "true" is the music playing.
    for (const std::string found : {"found 1920 true 1 0.6 true", "found 900 false 0.5 0.25 true"}) {
        EXPECT_EQ(game.run(), 0);
        EXPECT_THAT(game.readLog(), HasSubstr(found));
        EXPECT_THAT(game.getProblems(), IsEmpty());
        expectClosedLogs(game);
    }

    const std::string log = game.readLog();
    // std::stoi stops at the full stop that the script puts after the number, so "seed 42." gives
    // 42 and then "42", ready to be compared with the quoted value in the log's own record.
    const std::string seed = std::to_string(std::stoi(log.substr(log.find("seed ") + 5)));
    EXPECT_THAT(log, HasSubstr(R"("Random Seed","value":")" + seed + '"'));
    EXPECT_THAT(log, HasSubstr(R"({"extensions":["GL_)"));
    EXPECT_THAT(test::readFile(game.getUserFolder() / "style.css"), HasSubstr(".Critical"));
}

TEST(Program, TakesRealInputAndPausesSoundWithoutTheFocus)
{
    test::GameProcess game;
    // wasPlaying follows the music, so a line is logged once per change and not on every update.
    // The script finishes only when a click has been stored in the root table and the music plays.
    setStage(game, R"(
        wasPlaying = false
        function onUpdate() {
            if (wasPlaying != Music.isPlaying())
                logInfo((wasPlaying = !wasPlaying) ? "music on" : "music off")
            if (wasPlaying && "clicked" in getroottable())
                finish()
        }
        function onKeyInput(event) {
            if (event.getKey() == Key.Q && event.getModifier() == KeyModifier.Control)
                logInfo("control Q")
        }
        function onMouseInput(event) {
            if (event.getID() == Mouse.RightButton)
                logInfo(::clicked <- "click " + event.getX() + " " + event.getY())
        })");
    game.start();
    ASSERT_TRUE(game.waitForLog("music on"));
    // xdotool ends its output with a newline, hence the one in the expected title.
    EXPECT_EQ(test::xdotool({"getwindowname", test::findGameWindow()}), "Korvath - First Light\n");
    test::focusGameWindow();
    // As a hand does it: "ctrl+q" lets go of Control first, and when the frame polls Q's press and release together,
    // only the release is delivered, without Control by then.
    test::xdotool({"keydown", "ctrl"});
    test::pressKey("q");
    test::xdotool({"keyup", "ctrl"});
    ASSERT_TRUE(game.waitForLog("control Q"));
    test::unfocusGameWindow();
    ASSERT_TRUE(game.waitForLog("music off"));

    // The click brings back the focus, and that the music.
    test::movePointer(30, 40);
    // X11 numbers the right button 3.
    test::click(3);
    // The script's finish() needs the music as well as the click, so this wait also covers the
    // sound coming back.
    EXPECT_EQ(game.getProcess().wait(), 0);
    EXPECT_THAT(game.readLog(), HasSubstr("click 30 40"));
}

TEST(Program, ClosingTheWindowAndTheQuitSignalsEndItCleanly)
{
    test::GameProcess game;
    // 0 is no signal here but stands for closing the window.
    for (const int signal : {0, SIGINT, SIGTERM}) {
        startAndWait(game);
        if (signal == 0)
            test::closeGameWindow();
        else
            game.getProcess().sendSignal(signal);
        EXPECT_EQ(game.getProcess().wait(), 0) << signal;
        EXPECT_THAT(game.getProblems(), IsEmpty());
        expectClosedLogs(game);
    }
}

TEST(Program, CrashOpensTheViewerBesideTheLogs)
{
    test::GameProcess game;
    startAndWait(game);
    // Sending the signal from outside stands in for a real memory fault; the game must still close
    // its logs and end with its own exit code.
    game.getProcess().sendSignal(SIGSEGV);
    EXPECT_EQ(game.getProcess().wait(), 255);
    expectClosedLogs(game);

    const std::filesystem::path viewer = game.getUserFolder() / "logviewer/log_viewer.html";
    EXPECT_TRUE(exists(viewer));
    EXPECT_TRUE(test::waitUntil(
        [&] { return std::ranges::count(test::getStandInArguments("xdg-open"), viewer.string()) > 0; }));
}

TEST(Program, DamagedDataIsACriticalErrorThatSaysWhy)
{
    const struct {
        const char* file;
        const char* contents;
        const char* reason;
    } cases[] = {
        {"ui/main.html", "<script>UI.registerScreens([{name: 'Other', instance: {}, modules: []}])</script>",
         "Root Screen not found."},
        // On the loader thread, while the main thread waits inside a script call.
        {"sounds/bad.wav", "no sound", "into buffer."},
        // During start-up.
        {"music/title.music", "no music", "Failed opening streamed sound"},
    };
    for (const auto& [file, contents, reason] : cases) {
        SCOPED_TRACE(file);
        // A new game for each case keeps the damage of one out of the next.
        test::GameProcess game;
        // The case with the bad sound is reached through this call; the other two must end with
        // their own reason.
        setStage(game, R"(function onUpdate() { Sound.play("sounds/bad.wav") })");
        game.write(file, contents);
        EXPECT_EQ(game.run(), 1);
        EXPECT_THAT(game.readLog(), HasSubstr(reason));
        // The player gets the reason in a dialog, not just in the log.
        EXPECT_THAT(test::getStandInArguments("zenity"), Contains(HasSubstr(reason)));
        expectClosedLogs(game);
    }
}

} // namespace
