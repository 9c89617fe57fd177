/*
 * Drives a real window through the X server and checks the input events, focus, video modes and
 * placement that the platform reports. The fixture's listeners turn events into short strings
 * while dispatchUntil() polls and dispatches. Since input arrives some time after it was sent, a
 * test first waits for the last event it expects and only then compares the whole record. The
 * expected positions rest on a screen of 1920 x 1080.
 */
#include "engine/platform/DesktopPlatform.h"

#include "engine/tools/String.h"
#include "tests/platform/support/OpenWindow.h"
#include "tests/platform/support/RealInput.h"
#include "tests/platform/support/Screen.h"
#include "tests/support/Environment.h"

#include <epoxy/gl.h>
#include <gmock/gmock.h>

namespace kro {
namespace {

using namespace input;
using testing::ElementsAre;

struct DesktopPlatformTest : testing::Test, test::OpenWindow {
    DesktopPlatformTest()
    {
        // Text goes to typed, all other key events to keys: "11v0" is key code 11 pressed without
        // modifiers.
        getInput().addKeyListener(this, [this](const Key::Event& event) {
            if (event.key == Key::Code::TextInput)
                typed += event.character;
            else
                keys.push_back(tools::concat(static_cast<int>(event.key), event.state == Key::State::Down ? 'v' : '^',
                                             event.modifiers.getBits()));
            return true;
        });
        // Moves are left out, as their number depends on how the X server and the polling divide
        // up the way.
        getInput().addPointerListener(this, [this](const Pointer::Event& event) {
            if (event.state != Pointer::State::Moved)
                buttons.push_back(tools::concat(static_cast<int>(event.button), ' ', static_cast<int>(event.state),
                                                " at ", event.x, ',', event.y, " wheel ", event.wheel));
            return true;
        });
    }

    // Looks at the newest entry only, so the key must be the last one of a sequence; one that is
    // followed by others in the same dispatch would be missed.
    [[nodiscard]] bool receives(const std::string& key)
    {
        return dispatchUntil([&] { return !keys.empty() && keys.back() == key; });
    }

    IPlatform& platform = getPlatform();
    /// Code, "v" for down or "^" for up, modifiers.
    std::vector<std::string> keys;
    std::vector<std::string> buttons;
    std::u32string typed;
};

TEST_F(DesktopPlatformTest, KeysArriveWithTheirCodesAndTheModifiersOfTheirMoment)
{
    test::focusGameWindow();
    test::xdotool({"key", "1", "0", "z", "comma", "Prior", "Up", "KP_Subtract", "F12", "Escape"});
    ASSERT_TRUE(receives("41^0"));
    std::erase_if(keys, [](const std::string& key) { return key.find('v') != std::string::npos; });
    EXPECT_THAT(keys, ElementsAre("1^0", "10^0", "36^0", "46^0", "49^0", "68^0", "82^0", "41^0"));
    EXPECT_TRUE(typed.starts_with(U"10z,"));

    // All of it is over before the window is polled.
    test::xdotool({"keydown", "ctrl", "keydown", "shift", "key", "Return", "keyup", "shift", "keyup", "ctrl"});
    // 95^0 is the release of ctrl, the last event. Return must carry both modifiers, 3, and shift,
    // let go while ctrl was still down, must carry 2. Modifiers looked up at the time of polling
    // would all be 0.
    ASSERT_TRUE(receives("95^0"));
    EXPECT_THAT(keys, testing::IsSupersetOf({"39^3", "96^2"}));
}

TEST_F(DesktopPlatformTest, PointerIsClampedAndTheWheelSummed)
{
    test::movePointer(10, 20);
    for (const int button : {4, 4, 5, 3})
        test::click(button);
    // These are screen coordinates. The window's corner is at 640,300, so the pointer ends at
    // 1260,-300 in the window and is clamped to 640,0. The button held down keeps the events
    // coming to the window, even from outside it.
    test::xdotool({"mousedown", "1", "mousemove", "1900", "0", "mouseup", "1"});
    ASSERT_TRUE(dispatchUntil([this] { return buttons.size() >= 7; }));
    // The wheel total goes 1, 2, 1 and then stays with the events of the other buttons.
    EXPECT_THAT(buttons, ElementsAre("7 3 at 10,20 wheel 1", "7 3 at 10,20 wheel 2", "7 4 at 10,20 wheel 1",
                                     "2 0 at 10,20 wheel 1", "2 1 at 10,20 wheel 1", "1 0 at 10,20 wheel 1",
                                     "1 1 at 640,0 wheel 1"));
}

TEST_F(DesktopPlatformTest, LosingTheFocusReleasesKeysAndAClickTakesItBack)
{
    test::focusGameWindow();
    test::xdotool({"keydown", "a"});
    ASSERT_TRUE(receives("11v0"));
    test::unfocusGameWindow();
    // The key is still held down here, so this release comes from the loss of focus and not from
    // the keyboard.
    ASSERT_TRUE(receives("11^0"));
    EXPECT_FALSE(platform.hasFocus());
    // The X server would otherwise keep the key down beyond this test.
    test::xdotool({"keyup", "a"});

    test::movePointer(5, 5);
    test::click();
    EXPECT_TRUE(dispatchUntil([this] { return platform.hasFocus(); }));
    // Neither the real release nor the return of the focus may add another key event.
    EXPECT_EQ(keys.back(), "11^0");
}

TEST_F(DesktopPlatformTest, RecreationReleasesKeysAndReportsWithTheNewModeInPlace)
{
    test::focusGameWindow();
    test::xdotool({"keydown", "a"});
    ASSERT_TRUE(receives("11v0"));

    std::vector<VideoMode> reported;
    platform.setWindowRecreatedCallback([&] { reported.push_back(platform.getVideoMode()); });
    VideoMode mode(800, 600, 32, false, false, true);
    // A rate that the display does not have, to show that a window takes the desktop's instead.
    // The check below that the desktop's is above 7 keeps this from passing by chance.
    mode.refreshRate = 7;
    mode.depthOfField = true;
    platform.setVideoMode(mode);
    // Dispatches without polling the window, so the release must already have been queued by
    // setVideoMode().
    getInput().dispatch();
    test::xdotool({"keyup", "a"});

    EXPECT_EQ(keys.back(), "11^0");
    mode.refreshRate = platform.getDesktopVideoMode().refreshRate;
    EXPECT_GT(mode.refreshRate, 7U);
    // Exactly one report, and with the new mode: the callback asks the platform itself, so a call
    // made too early would record the old one.
    EXPECT_THAT(reported, ElementsAre(mode));
    EXPECT_THAT(test::xdotool({"getwindowgeometry", test::findGameWindow()}), testing::HasSubstr("800x600"));
    // The version is ten times the major number plus the minor, so this means 3.0 or later.
    EXPECT_GE(epoxy_gl_version(), 30);
}

TEST_F(DesktopPlatformTest, FullScreenAtASizeTheDisplayLacksTakesTheDesktops)
{
    std::vector<VideoMode> modes;
    // Asks for one pixel more than the screen is wide, which no mode offers.
    platform.queryVideoModes(modes, 1921, 0, 0);
    EXPECT_TRUE(modes.empty());
    platform.queryVideoModes(modes, 1920, 1080, 24);
    EXPECT_THAT(modes, testing::Contains(VideoMode(1920, 1080, 24, true, true, false)));

    platform.setVideoMode({1234, 567, 32, true, false, false});
    EXPECT_EQ(formatVideoMode(platform.getVideoMode()), "1920 x 1080 x 32");
    EXPECT_THAT(test::xdotool({"getwindowgeometry", test::findGameWindow()}), testing::HasSubstr("1920x1080"));
}

TEST_F(DesktopPlatformTest, AWindowIsCentredOnTheDesktopAfterEveryChange)
{
    // The fixture opened 640 x 480 on the screen of 1920 x 1080, which has no window manager.
    EXPECT_EQ(test::waitForWindowBox("640x480 at 640,300"), "640x480 at 640,300");

    platform.setVideoMode({1920, 1080, 32, true, false, false});
    // Comes straight from full screen, so the centre has to be worked out anew: (1920 - 1280) / 2
    // = 320 and (1080 - 720) / 2 = 180.
    platform.setVideoMode({1280, 720, 32, false, false, false});
    EXPECT_EQ(test::waitForWindowBox("1280x720 at 320,180"), "1280x720 at 320,180");

    platform.setVideoMode({2560, 1440, 32, false, false, false});
    EXPECT_EQ(test::waitForWindowBox("1920x1080 at 0,0"), "1920x1080 at 0,0");
    EXPECT_EQ(formatVideoMode(platform.getVideoMode()), "1920 x 1080 x 32");
}

TEST_F(DesktopPlatformTest, AFramedWindowKeepsToTheWorkAreaAndABorderlessOneToTheScreen)
{
    const test::PublishedWorkArea panels(100, 40, 1600, 900);
    struct Case {
        VideoMode mode;
        std::string box;
    };
    VideoMode borderless(1920, 1080, 32, false, false, false);
    borderless.borderless = true;
    // The second box is centred in the work area and not on the screen: 100 + (1600 - 800) / 2 =
    // 500 and 40 + (900 - 600) / 2 = 190.
    const Case cases[] = {
        {{1920, 1080, 32, false, false, false}, "1600x900 at 100,40"},
        {{800, 600, 32, false, false, false}, "800x600 at 500,190"},
        {borderless, "1920x1080 at 0,0"},
    };
    for (const Case& c : cases) {
        platform.setVideoMode(c.mode);
        EXPECT_EQ(test::waitForWindowBox(c.box), c.box);
        const VideoMode current = platform.getVideoMode();
        EXPECT_EQ(tools::concat(current.width, 'x', current.height), c.box.substr(0, c.box.find(' ')));
        // The settings file keeps the mode that the window got: opened again, it must not shrink further.
        platform.setVideoMode(current);
        EXPECT_EQ(test::waitForWindowBox(c.box), c.box) << "again";
    }
}

TEST_F(DesktopPlatformTest, ContextOutlastsTheClosingOfTheWindow)
{
    test::closeGameWindow();
    ASSERT_TRUE(dispatchUntil([this] { return !platform.isOpen(); }));
    // glGetString gives null when no context is current, so a result shows that the context is
    // still there.
    EXPECT_NE(glGetString(GL_VENDOR), nullptr);
}

TEST(DesktopPlatform, NoDisplayIsACriticalError)
{
    // Runs in the child process of EXPECT_EXIT, so the tests that follow keep their DISPLAY. The
    // variable has to go before the platform is made.
    const auto start = [] {
        unsetenv("DISPLAY");
        const test::ManualClock clock;
        DesktopPlatform platform({}, clock);
        platform.setVideoMode(platform.getDesktopVideoMode());
    };
    EXPECT_EXIT(start(), testing::ExitedWithCode(1), "Failed to create OpenGL context at 1024 x 768 x 32");
}

} // namespace
} // namespace kro
