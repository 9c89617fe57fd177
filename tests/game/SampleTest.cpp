// The sample game, played by hand through the real program: real mouse and keyboard, and eyes on the window's pixels.
//
// Where to click follows from what a player sees. The pages' lengths are in rem, which follow the window's height;
// a skirmish looks the same every time, as the sample fixes the map's seeds, the starting places and the camera.

#include "tests/game/support/GameData.h"
#include "tests/game/support/GameProcess.h"
#include "tests/platform/support/RealInput.h"
#include "tests/support/Environment.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace {

using testing::ContainsRegex;
using testing::IsEmpty;

struct Point {
    int x;
    int y;
};

struct Colour {
    int red;
    int green;
    int blue;
};

// Picked from the sample's style sheet and art.
constexpr Colour kBrass{138, 109, 60};         // the border of every card
constexpr Colour kPrimaryButton{241, 180, 90}; // the middle of an amber button
constexpr Colour kAmber{255, 196, 101};
constexpr Colour kActionsGauge{242, 184, 75};
constexpr Colour kEmptyGauge{43, 58, 69};
constexpr Colour kAttackPointer{254, 217, 140};

/// Where the pages put things in a window of this size.
class Layout {
public:
    Layout(int width, int height) : m_width(width), m_height(height) {}

    [[nodiscard]] double rem() const { return 6 + m_height / 72.0; }
    [[nodiscard]] Point at(double x, double y) const { return {static_cast<int>(x), static_cast<int>(y)}; }

    /// 0 Play, 1 Options, 2 Quit; this point lies left of the words.
    [[nodiscard]] Point titleButton(int index) const
    {
        return at(7 * rem(), 0.52 * m_height + (1.5 + 3.75 * index) * rem());
    }

    /// From the corner of the options card, in rem.
    [[nodiscard]] Point inOptions(double x, double y) const
    {
        return at(m_width / 2.0 + (x - 23) * rem(), m_height / 2.0 + (y - 15.5) * rem());
    }
    [[nodiscard]] Point nextSize() const { return inOptions(20.5, 7.75); }
    [[nodiscard]] Point apply() const { return inOptions(16.5, 18.25); }
    [[nodiscard]] Point back() const { return inOptions(35, 28.25); }
    [[nodiscard]] Point quitGame() const { return inOptions(7, 28.25); }
    /// Its knob when it is on.
    [[nodiscard]] Point hardwareCursorSwitch() const { return inOptions(43.25, 20.25); }

    /// The left border of the card in the top left corner of both maps.
    [[nodiscard]] Point mapHeading() const { return at(0.75 * rem(), 2.5 * rem()); }
    /// The left border of the skirmish's panel of the selected piece.
    [[nodiscard]] Point piecePanel() const { return at(m_width / 2.0 - 17.5 * rem(), m_height - 4.3 * rem()); }
    [[nodiscard]] Point retreat() const { return at(m_width - 6 * rem(), m_height - 5.1 * rem()); }
    /// The panel's gauge of actions, at the share `part` of its length.
    [[nodiscard]] Point actionsGauge(double part) const
    {
        return at(m_width / 2.0 + (-6.5 + 10.1 * part) * rem(), m_height - 4.8 * rem());
    }

private:
    int m_width;
    int m_height;
};

// On the maps in a window of 1280 x 720, at the sample's first zoom.
constexpr Point kHeronMere{1000, 235};
constexpr Point kSlinger{232, 370};
constexpr Point kSlingersGoal{472, 400}; // two tiles of firm ground away
constexpr Point kFirstBrute{710, 370};
constexpr Point kAboveFirstBrute{711, 250}; // where a possible attack is marked

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Geometry&, const Geometry&) = default;
};

Geometry getGeometry(const std::string& window)
{
    std::istringstream shell(test::xdotool({"getwindowgeometry", "--shell", window}));
    std::map<std::string, int> values;
    for (std::string line; std::getline(shell, line);)
        values[line.substr(0, line.find('='))] = std::atoi(line.c_str() + line.find('=') + 1);
    return {values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
}

/// The game's window, once it has this size. It opens centred on the screen, so that every pixel of it can be seen
/// and clicked.
class GameWindow {
public:
    GameWindow(int width, int height) : m_display(XOpenDisplay(nullptr), XCloseDisplay)
    {
        // By default, an X error would end the test at once, without a word of what it was waiting for.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        const int screenWidth = DisplayWidth(m_display.get(), DefaultScreen(m_display.get()));
        const int screenHeight = DisplayHeight(m_display.get(), DefaultScreen(m_display.get()));
        const Geometry centred{(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
        Geometry geometry;
        if (!test::waitUntil([&] {
                m_id = test::findGameWindow();
                geometry = getGeometry(m_id);
                return geometry == centred;
            }))
            throw std::runtime_error("No window of " + std::to_string(width) + " x " + std::to_string(height) +
                                     " in the middle of the screen; the last one lay at " + std::to_string(geometry.x) +
                                     ", " + std::to_string(geometry.y) + ".");
        test::focusGameWindow();
    }

    /// All -1 once the window has gone.
    [[nodiscard]] Colour at(Point point) const
    {
        XImage* image = XGetImage(m_display.get(), std::stoul(m_id), point.x, point.y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return {-1, -1, -1};
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {static_cast<int>(pixel >> 16 & 0xff), static_cast<int>(pixel >> 8 & 0xff),
                static_cast<int>(pixel & 0xff)};
    }

    /// Or at least something close to it.
    [[nodiscard]] bool shows(Point point, Colour colour) const
    {
        constexpr int kTolerance = 24;
        const Colour seen = at(point);
        return std::abs(seen.red - colour.red) + std::abs(seen.green - colour.green) +
                   std::abs(seen.blue - colour.blue) <=
               kTolerance;
    }
    [[nodiscard]] bool waitForColour(Point point, Colour colour) const
    {
        return test::waitUntil([&] { return shows(point, colour); });
    }

    /// The mean of the three channels over a square around the point.
    [[nodiscard]] double getBrightness(Point centre) const
    {
        constexpr int kRadius = 10;
        double sum = 0;
        for (int y = -kRadius; y <= kRadius; y += 2)
            for (int x = -kRadius; x <= kRadius; x += 2) {
                const Colour seen = at({centre.x + x, centre.y + y});
                sum += seen.red + seen.green + seen.blue;
            }
        return sum / (3 * 11 * 11);
    }

    static void hover(Point point) { test::movePointer(point.x, point.y); }
    static void click(Point point)
    {
        hover(point);
        test::click();
    }

private:
    std::unique_ptr<Display, decltype(&XCloseDisplay)> m_display;
    std::string m_id;
};

/// Reads the log in order: each wait begins where the last one found its text.
class LogReader {
public:
    explicit LogReader(const test::GameProcess& game) : m_game(game) {}

    /// Returns what was logged since the last text found.
    std::string waitFor(const std::string& text)
    {
        std::size_t found = std::string::npos;
        std::string log;
        if (!test::waitUntil([&] {
                log = m_game.readLog();
                return (found = log.find(text, m_position)) != std::string::npos;
            }))
            throw std::runtime_error("Nothing logged \"" + text + "\". Last: " + log.substr(m_position));
        std::string passed = log.substr(m_position, found - m_position);
        m_position = found + text.size();
        return passed;
    }

private:
    const test::GameProcess& m_game;
    std::size_t m_position = 0;
};

/// When a screen does not come, what the game logged last tells why.
class LogOnFailure {
public:
    explicit LogOnFailure(const test::GameProcess& game) : m_game(game) {}
    LogOnFailure(const LogOnFailure&) = delete;
    LogOnFailure& operator=(const LogOnFailure&) = delete;
    ~LogOnFailure()
    {
        constexpr std::size_t kShownBytes = 4000;
        if (!testing::Test::HasFailure())
            return;
        const std::string log = m_game.readLog();
        std::cerr << "The game's log ends: " << log.substr(log.size() - std::min(log.size(), kShownBytes)) << '\n';
    }

private:
    const test::GameProcess& m_game;
};

TEST(Sample, PlaysFromTheTitleThroughATurnOfASkirmishAndBack)
{
    test::GameProcess game(test::Content::Sample);
    const LogOnFailure tellOnFailure(game);
    LogReader log(game);
    game.start();
    log.waitFor("Showing TitleScreen.");

    // The options change the picture to the next size up, in a new window; leaving them saves the choice.
    const Layout small(800, 600);
    std::optional<GameWindow> window(std::in_place, 800, 600);
    ASSERT_TRUE(window->waitForColour(small.titleButton(0), kPrimaryButton));
    window->click(small.titleButton(1));
    log.waitFor("Showing OptionsScreen.");
    ASSERT_TRUE(window->waitForColour(small.hardwareCursorSwitch(), kAmber)) << "The screen knows no settings.";
    window->click(small.nextSize());
    window->click(small.apply());
    log.waitFor("The picture is now 1280 x 720.");

    const Layout layout(1280, 720);
    window.emplace(1280, 720);
    ASSERT_TRUE(window->waitForColour(layout.back(), kPrimaryButton));
    window->click(layout.back());
    const std::string saved = test::makeVideoSettings({1280, 720, 32, false, false, true});
    EXPECT_TRUE(test::waitUntil(
        [&] { return test::readFile(game.getUserFolder() / "config.cfg").substr(0, saved.size()) == saved; }));

    // The world; the party walks to the nearest beacon, and its golems wait there.
    ASSERT_TRUE(window->waitForColour(layout.titleButton(0), kPrimaryButton));
    window->click(layout.titleButton(0));
    log.waitFor("Showing WorldScreen.");
    // The title's picture would take the click until it is gone.
    ASSERT_TRUE(test::waitUntil([&] {
        return window->shows(layout.mapHeading(), kBrass) && !window->shows(layout.titleButton(0), kPrimaryButton);
    }));
    window->click(kHeronMere);
    log.waitFor("Showing SkirmishScreen.");
    log.waitFor("Round 1: Your turn.");
    ASSERT_TRUE(window->waitForColour(layout.piecePanel(), kBrass));

    // The panel's gauge shows when a bearer has done what it was told, and so that orders are taken again.
    const double groundBrightness = window->getBrightness(kSlingersGoal);
    window->click(kSlinger);
    window->hover(kSlingersGoal);
    EXPECT_TRUE(test::waitUntil([&] { return window->getBrightness(kSlingersGoal) > groundBrightness + 20; }))
        << "The way is not shown.";
    test::click();
    log.waitFor("Slinger moves to 11, 10.");
    ASSERT_TRUE(window->waitForColour(layout.actionsGauge(0.9), kEmptyGauge));
    ASSERT_TRUE(window->waitForColour(layout.actionsGauge(0.05), kActionsGauge));

    window->hover(kFirstBrute);
    ASSERT_TRUE(window->waitForColour(kAboveFirstBrute, kAttackPointer));
    test::click();
    log.waitFor("Slinger uses Throw on Brute.");
    ASSERT_TRUE(window->waitForColour(layout.actionsGauge(0.05), kEmptyGauge));

    test::pressKey("space");
    log.waitFor("Round 1: The golems stir.");
    EXPECT_THAT(log.waitFor("Round 2: Your turn."), ContainsRegex("(Brute|Hurler) (moves to|uses)"))
        << "The golems did nothing.";

    // Leaving the skirmish counts as a defeat, and the world goes on.
    window->click(layout.retreat());
    log.waitFor("Showing WorldScreen.");
    test::pressKey("Escape");
    log.waitFor("Showing OptionsScreen.");
    ASSERT_TRUE(window->waitForColour(layout.back(), kPrimaryButton));
    window->click(layout.quitGame());
    EXPECT_EQ(game.getProcess().wait(), 0);
    EXPECT_THAT(game.getProblems(), IsEmpty());
}

} // namespace
