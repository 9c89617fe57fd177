/*
 * Loads pages into a whole engine and checks what the view does with them: which input it keeps
 * from the game, which pixels it draws over the scene, and when it uploads a new picture. The page
 * runs on its own time, so a test first waits until a pixel or a value of the page has arrived and
 * then checks the rest at once. Pages report back through the array `heard` or through variables
 * that the test evaluates. The key map at the end is checked without any page.
 */
#include "engine/render/Context.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/PageInput.h"
#include "tests/platform/support/RealInput.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/UITest.h"

namespace kro::ui {
namespace {

using input::Key::Code;
using input::Pointer::Button;
using PointerState = input::Pointer::State;
using test::isColor;

// The page's style sheet makes a "box" 100 pixels square at an absolute position. With no position
// given, this one covers 0 to 99 both ways.
const std::string kRedBox = R"(<div class="box" style="background: red"></div>)";

class ViewTest : public UITest {
protected:
    /// One frame's picture: `drawScene`, and the user interface over it.
    render::Image draw(const std::function<void()>& drawScene = [] {})
    {
        // The scene must come first, since `update` draws the user interface over what is there
        // already.
        return m_world.capture([&] {
            drawScene();
            m_world.getUI().update();
        });
    }

    [[nodiscard]] bool shows(vec2i pixel, color expected)
    {
        // Each try draws a new frame, because a page's paint arrives some time after its cause. A
        // colour that never comes gives false.
        return m_world.runUntil([&] { return isColor(expected).Matches(draw().at(pixel.x, pixel.y)); });
    }

    bool isConsumedAt(int x, int y)
    {
        // Goes straight to the view, past the window system and the game's listeners. The result
        // tells whether the view keeps the event from the game.
        return m_world.getView().onPointerEvent({Button::Pointer, PointerState::Moved, x, y});
    }

    // A running total, so tests compare two readings.
    std::uint64_t getUploads() { return m_world.getRenderer().getStatistics().textureUploads; }
};

TEST_F(ViewTest, RealInputGoesToThePageOrThroughIt)
{
    int gameClicks = 0;
    std::vector<Code> gameKeys;
    m_world.getInput().addPointerListener(this, [&](const input::Pointer::Event& event) {
        // Counting releases alone makes a press and its release one click.
        gameClicks += event.state == PointerState::Up ? 1 : 0;
        return true;
    });
    m_world.getInput().addKeyListener(this, [&](const input::Key::Event& event) {
        if (event.key != Code::TextInput && event.state == input::Key::State::Up)
            gameKeys.push_back(event.key);
        return true;
    });
    createHost("presses = 0, function press() { ++presses; }");
    // The button, the field and the list begin at x = 0, 200 and 400, with gaps between them that
    // belong to the game. The handler `onclick` sits on the window, so it counts clicks on the
    // elements too.
    m_world.load(R"html(
        <button class="box" style="background: red; border: 0" onclick="SQ.call('host@1', 'press')"></button>
        <input id="field" class="box" style="left: 200px">
        <div id="list" class="box" style="left: 400px; overflow: auto; background: red"><p style="height: 900px"></div>
        <script>
            let clicks = 0;
            onclick = () => ++clicks;
            onkeyup = event => heard.push(event.keyCode);
        </script>)html");
    ASSERT_TRUE(shows({50, 50}, test::kRed));
    // Typed keys go to the window that has the focus.
    test::focusGameWindow();

    test::movePointer(50, 50);
    test::click();
    // The call from the page to the script takes some frames to arrive.
    ASSERT_TRUE(m_world.runUntil([] { return test::evaluate<int>("host.presses") == 1; }));
    EXPECT_TRUE(test::evaluate<bool>("UI.isMouseOver()"));

    test::movePointer(450, 50);
    // X reports a turn of the wheel downwards as button 5. It is no click for the page, so
    // `clicks` stays as it is.
    test::click(5);
    EXPECT_TRUE(m_world.becomes("list.scrollTop", "30"));

    test::movePointer(250, 50);
    test::click();
    // Input stops coalescing once the field has the focus. Keys sent before that could miss the
    // field.
    ASSERT_TRUE(m_world.runUntil([&] { return !m_world.getInput().isCoalescing(); }));
    test::xdotool({"type", "Hello, 7x"});
    test::pressKey("BackSpace");
    // Backspace takes away the "x", and its key code 8 is the last that the page hears.
    EXPECT_TRUE(m_world.becomes("[field.value, heard.at(-1)]", R"(["Hello, 7",8])"));
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(gameKeys.empty());

    // This place holds no element, so the click reaches the game and takes the focus from the
    // field.
    test::movePointer(300, 300);
    test::click();
    ASSERT_TRUE(m_world.runUntil([&] { return gameClicks == 1 && m_world.getInput().isCoalescing(); }));
    // The page hears this click as well: one on the button, one on the field, one here.
    EXPECT_TRUE(m_world.becomes("clicks", "3"));
    EXPECT_FALSE(test::evaluate<bool>("UI.isMouseOver()"));

    m_world.evaluate("heard.length = 0");
    test::pressKey("BackSpace");
    test::pressKey("F2");
    // With no field in focus the page hears F2, which is 113, but not Backspace. The game below
    // gets both.
    EXPECT_TRUE(m_world.becomes("heard", "[113]"));
    EXPECT_EQ(gameKeys, (std::vector{Code::Backspace, Code::F2}));
}

TEST_F(ViewTest, HalfTransparentPanelKeepsItsColourUnderTheCursor)
{
    scene::Sprite ground;
    ground.setBrush(m_world.addBrush("ground", test::makeQuarters(400)));
    // The script below sees this offset as 8 and 12: the fraction is dropped, and y counts
    // downwards there.
    m_world.addBrush("arrow", render::Image({16, 24}, test::kWhite), 1, {.offset = {8.5F, -12}});
    m_world.load(R"(<div class="box" style="left: 170px; top: 90px; width: 300px; height: 200px; padding: 10px;
        background: rgba(200, 120, 40, 0.5); color: white; font: 28px sans-serif">A panel of amber glass</div>)" +
                 kRedBox);
    // Waits without the ground, whose own upper left quarter is red too and would end the wait
    // before the page has painted.
    ASSERT_TRUE(shows({50, 50}, test::kRed));
    const auto drawScene = [&] { ground.draw(m_world.getContext(), {0, 0}); };

    test::runScript(R"(
        assertEqual(UI.getCursorSize().W + UI.getCursorOffsets().X, 0);
        UI.setCursor("arrow");
        UI.setCursorPosition(400, 200);
        assert(UI.getCursorSize().W == 16 && UI.getCursorSize().H == 24);
        assert(UI.getCursorOffsets().X == 8 && UI.getCursorOffsets().Y == 12);
        assert(UI.getCursorPosition().X == 400 && UI.getCursorPosition().Y == 200 && UI.isCursorHardware());
    )");
    const color overGreen{100, 187, 20, 255};
    // The cursor's centre would be here, yet the panel shows: a hardware cursor is not part of the
    // captured picture.
    EXPECT_THAT(draw(drawScene).at(408, 212), isColor(overGreen));

    test::runScript("UI.setCursorHardware(false)");
    EXPECT_FALSE(m_world.getPlatform().getCursor().isEnabled());
    const render::Image picture = draw(drawScene);
    test::saveScreenshot(picture, "ui_panel");
    // The panel covers x from 170 to 469 and y from 90 to 289, padding included, so pairs of
    // neighbours test its edges. Half of its colour and half of the ground's mix: over red that is
    // 100 + 127 = 227, 60 and 20. The cursor, now drawn by the engine, covers 400 to 415 and 200
    // to 223.
    const std::pair<vec2i, color> pixels[] = {
        {{169, 200}, test::kRed},  {{170, 200}, {227, 60, 20, 255}}, {{200, 289}, {100, 60, 147, 255}},
        {{200, 290}, test::kBlue}, {{402, 200}, test::kWhite},       {{414, 223}, test::kWhite},
        {{408, 199}, overGreen},   {{408, 224}, overGreen},
    };
    for (const auto& [pixel, expected] : pixels)
        EXPECT_THAT(picture.at(pixel.x, pixel.y), isColor(expected)) << pixel.x << ", " << pixel.y;

    // Hiding the view takes the panel and the cursor out of the picture, but the panel still keeps
    // the pointer from the game.
    m_world.getView().setShown(false);
    EXPECT_THAT(draw(drawScene).at(408, 212), isColor(test::kGreen));
    EXPECT_TRUE(isConsumedAt(408, 212));
}

TEST_F(ViewTest, HitTestAndPictureFollowTheWindow)
{
    // Without a page the view leaves the whole window clear.
    EXPECT_EQ(test::countPixels(draw(), test::kClear), 640U * 480U);
    // An alpha of 0.004 is about 1 of 255: hardly visible, but enough to catch the pointer. Key
    // events have no `x`, so for them `heard` gets the key code.
    m_world.load(R"html(<div class="box" style="right: 0; bottom: 0; background: red"></div>
        <div class="box" style="background: rgba(0, 0, 0, 0.004)"></div>
        <script>onclick = onkeyup = event => heard.push(event.x ?? event.keyCode);</script>)html");
    ASSERT_TRUE(shows({639, 479}, test::kRed));
    // The faint box ends at 99. Clear pixels inside the window let the pointer through, while
    // places outside the window count as consumed.
    const std::pair<vec2i, bool> cases[] = {
        {{99, 99}, true}, {{100, 99}, false}, {{639, 0}, false}, {{640, 0}, true}, {{0, 480}, true}, {{-1, 200}, true},
    };
    for (const auto& [pixel, isConsumed] : cases)
        EXPECT_EQ(isConsumedAt(pixel.x, pixel.y), isConsumed) << pixel.x << ", " << pixel.y;

    m_world.changeVideoMode(1100, 600);
    // This place is clear, but until the page has painted at the new size the view consumes the
    // pointer there too.
    EXPECT_TRUE(isConsumedAt(200, 200));
    ASSERT_TRUE(shows({1099, 599}, test::kRed));
    // The exact count shows that the box was painted anew at its size, neither stretched nor left
    // behind at its old place.
    EXPECT_EQ(test::countPixels(draw(), test::kRed), 100U * 100U);
    EXPECT_FALSE(isConsumedAt(639, 479));

    // The page has no reason to paint again, yet the new texture needs its pixels.
    m_world.resetGraphics();
    EXPECT_TRUE(shows({1099, 599}, test::kRed));

    // It is still the same page, and hears the new window.
    test::focusGameWindow();
    test::movePointer(1050, 550);
    test::click();
    EXPECT_TRUE(m_world.becomes("heard", "[1050]"));
    test::pressKey("F2");
    EXPECT_TRUE(m_world.becomes("heard", "[1050,113]"));
}

TEST_F(ViewTest, PaintsWithAFontOfTheDataFolder)
{
    // Lies beside the page's own file, so that the relative address in the style finds it.
    m_world.write("ui/face.ttf", test::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"));
    m_world.load(R"html(<style>@font-face { font-family: Served; src: url(face.ttf) }</style>
        <div id="text" style="color: red; font: 100px Served, monospace">Wim</div>)html");
    ASSERT_TRUE(m_world.becomes("[...document.fonts][0].status", R"("loaded")"));

    // The background changes with the font, and so tells when the text has been painted.
    const auto countInk = [&](const std::string& font, const std::string& background, color expected) {
        m_world.evaluate("text.style.font = '" + font + "', text.style.background = '" + background + "'");
        // The text does not reach this pixel, but its element spans the window's width and colours
        // it.
        EXPECT_TRUE(shows({639, 0}, expected));
        return static_cast<double>(test::countPixels(draw(), test::kRed));
    };
    // Without the served font this would fall back to monospace and match the next count. Being
    // bold, it leaves clearly more ink, and about as much as the same face installed on the
    // system.
    const double served = countInk("100px Served, monospace", "blue", test::kBlue);
    EXPECT_LT(countInk("100px monospace", "white", test::kWhite), served * 0.7);
    EXPECT_NEAR(countInk("bold 100px DejaVu Serif", "blue", test::kBlue), served, served * 0.05);
}

TEST_F(ViewTest, UploadsOnlyChangesAndAtMostOncePerInterval)
{
    m_world.load(kRedBox);
    ASSERT_TRUE(shows({50, 50}, test::kRed));

    // Frames of the page pass, with calls and input, while it stays as it is. Paints of the load may still trail in.
    EXPECT_TRUE(m_world.runUntil([&] {
        // Read anew on each try: a late paint spoils one try, and the next starts from the new
        // total.
        const std::uint64_t before = getUploads();
        // `var` makes `frames` global, so that later calls can read it and another try can declare
        // it again.
        m_world.evaluate("var frames = 0; (function count() { ++frames < 20 && requestAnimationFrame(count); })()");
        return m_world.runUntil([&] {
            isConsumedAt(20, 20);
            m_world.getUI().update();
            return m_world.evaluate("frames") == "20";
        }) && getUploads() == before;
    }));

    // The clock stands still while the change arrives.
    const std::uint64_t before = getUploads();
    m_world.evaluate("document.body.firstChild.style.left = '200px'");
    // Updates the web core without `step`, so no time passes. The hit test knows the new place
    // before the picture shows it.
    ASSERT_TRUE(m_world.dispatchUntil([&] {
        m_world.getUI().getWebCore().update();
        return isConsumedAt(250, 50);
    }));
    // Ten milliseconds are too few for another upload. After twenty the change is drawn, and by a
    // single upload.
    m_world.step(std::chrono::milliseconds(10));
    EXPECT_THAT(draw().at(250, 50), isColor(test::kClear));
    m_world.step(std::chrono::milliseconds(10));
    EXPECT_THAT(draw().at(250, 50), isColor(test::kRed));
    EXPECT_EQ(getUploads(), before + 1);
}

TEST(KeyMapTest, GivesPagesTheUsualKeyCodes)
{
    // Keys without a code for pages give -1. Function keys count up from F1 = 112, so F24 is 112 +
    // 23 = 135.
    const std::pair<Code, int> cases[] = {
        {Code::Undefined, -1},   {Code::Nine, 57},      {Code::Zero, 48},    {Code::Z, 90},
        {Code::Tab, 9},          {Code::Return, 13},    {Code::Capital, 20}, {Code::Home, 36},
        {Code::PageDown, 34},    {Code::ArrowDown, 40}, {Code::Delete, 46},  {Code::Numpad9, 105},
        {Code::NumpadEnter, -1}, {Code::Add, 107},      {Code::Divide, 111}, {Code::F24, 135},
        {Code::Shift, 16},
    };
    for (const auto& [key, code] : cases)
        EXPECT_EQ(toKeyboardEvent({key, input::Key::State::Down}).virtualKeyCode, code) << static_cast<int>(key);
}

} // namespace
} // namespace kro::ui
