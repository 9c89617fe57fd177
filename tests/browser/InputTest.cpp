/*
 * Injects mouse and keyboard events into a view and checks what the page makes of them: events,
 * hovering, scrolling, text and focus. Scripts in the pages record what arrives, and the tests
 * read those records back. The page runs in a process of its own, so effects show up some time
 * after the injection and most checks wait for them. Focus travels the other way, from the page to
 * the view, and is read from there.
 */
#include "tests/browser/BrowserTest.h"

namespace kro::browser {
namespace {

using Focus = FocusedElementType;
using Type = WebKeyboardEvent::Type;

constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kArrowLeft = 37;
// Stands for a key without a usable code, so that any text has to come from the character event
// alone.
constexpr int kUnknownKey = -1;

class Input : public BrowserTest {
protected:
    // Button events carry no position of their own, so the move has to come first.
    void click(int x, int y, MouseButton button = MouseButton::Left)
    {
        m_view->injectMouseMove(x, y);
        m_view->injectMouseDown(button);
        m_view->injectMouseUp(button);
    }

    // A key that types sends three events: down, character, up. With character 0 the middle one is
    // left out and nothing is typed.
    void press(int key, char32_t character = 0, bool control = false)
    {
        m_view->injectKeyboardEvent({.type = Type::KeyDown, .virtualKeyCode = key, .control = control});
        if (character != 0)
            m_view->injectKeyboardEvent({.type = Type::Char, .character = character});
        m_view->injectKeyboardEvent({.type = Type::KeyUp, .virtualKeyCode = key});
    }

    bool focusBecomes(Focus type)
    {
        return updateUntil([&] { return m_view->getFocusedElementType() == type; });
    }
};

TEST_F(Input, MouseHoversClicksDragsAndScrolls)
{
    // The three blocks are 50 pixels high and stacked, so y 30 falls on the link, 70 on the select
    // and 120 on the scrolling list.
    load(R"(<style>a, select, #list { display: block; width: 200px; height: 50px } #link:hover { width: 210px }</style>
        <a id=link href="javascript:;">link</a><select><option>a<option>b</select>
        <div id=list style="overflow: auto"><div style="height: 900px"></div></div>
        <script>
        var events = [];
        const record = (...types) => types.forEach(type => addEventListener(type, e => events.push(`${type} ${e.button} ${e.x},${e.y}`)));
        record('mousedown', 'mouseup', 'dblclick');
        addEventListener('mousemove', e => { window.move = [e.x, e.y, e.buttons]; });
        </script>)");
    // Hovering widens the link from 200 to 210 pixels, which shows that the style applies and not
    // just that an event came.
    m_view->injectMouseMove(5, 6);
    EXPECT_TRUE(becomes("link.offsetWidth", "210"));

    // Neither the desktop's drag and drop nor a menu may take the pointer away.
    m_view->injectMouseDown(MouseButton::Left);
    // The last step, x 250, lies beyond the link's edge. The page must still get the moves, with
    // buttons at 1 for the held left button.
    for (const int x : {60, 120, 250}) {
        m_view->injectMouseMove(x, 30);
        EXPECT_TRUE(becomes("move", tools::concat("[", x, ",30,1]")));
    }
    m_view->injectMouseUp(MouseButton::Left);
    // Pages number the buttons 0 for left, 1 for middle and 2 for right, as the expected events
    // show.
    click(300, 10, MouseButton::Right);
    click(300, 90, MouseButton::Middle);
    click(20, 70);
    EXPECT_TRUE(becomes("events.join()", R"("mousedown 0 5,6,mouseup 0 250,30,mousedown 2 300,10,mouseup 2 300,10,)"
                                         R"(mousedown 1 300,90,mouseup 1 300,90,mousedown 0 20,70,mouseup 0 20,70")"));
    // Two clicks make a double click only if they come close together. On a busy machine one pair
    // may be too slow, so pairs are repeated until one counts.
    EXPECT_TRUE(updateUntil([&] {
        click(300, 200);
        click(300, 200);
        return json("events.includes('dblclick 0 300,200')") == "true";
    }));

    m_view->injectMouseMove(20, 120);
    // A negative amount scrolls down: -90 leads to 90, and 30 then goes back up to 60.
    m_view->injectMouseWheel(-90, 0);
    EXPECT_TRUE(becomes("list.scrollTop", "90"));
    m_view->injectMouseWheel(30, 0);
    EXPECT_TRUE(becomes("list.scrollTop", "60"));
}

TEST_F(Input, KeysTypeAndEdit)
{
    // The field's own handler returns false for x, which cancels that key before it types
    // anything.
    load(R"(<textarea id=field style="width: 200px; height: 50px"></textarea><input id=next><script>
        var events = [];
        for (const type of ['keydown', 'keypress', 'keyup'])
            addEventListener(type, e => events.push(`${type} ${e.keyCode}`));
        field.onkeydown = e => e.key !== 'x';
        </script>)");
    click(20, 20);
    ASSERT_TRUE(focusBecomes(Focus::TextInput));
    EXPECT_EQ(json("field.matches(':focus')"), "true");

    press('A', 'a');
    // The key events carry the key's code, 65, while keypress carries the character's, 97 for a
    // small a.
    EXPECT_TRUE(becomes("events", R"(["keydown 65","keypress 97","keyup 65"])"));
    press('B'); // a key without a character types nothing
    press('X', 'x');
    press('C', 'C');
    press(' ', ' ');
    press(kUnknownKey, U'é');
    press('1', '!');
    // The text so far is "aC é!". The arrow puts the caret before the exclamation mark, so the
    // euro sign and both line breaks land there, and the d is erased again by the backspace.
    press(kArrowLeft);
    press('E', U'€');
    press('D', 'd');
    press(kBackspace, '\b');
    press(kReturn, '\r');
    press(kUnknownKey, '\r');
    EXPECT_TRUE(becomes("field.value", R"("aC é€\n\n!")"));

    // Character 1 is what Control+A produces. It selects the whole text, so the z that follows
    // replaces it instead of being added.
    press('A', 1, true);
    press('Z', 'z');
    EXPECT_TRUE(becomes("field.value", R"("z")"));

    // Tabbing past the last field must not cost the page its keyboard.
    press(kTab, '\t');
    EXPECT_TRUE(becomes("document.activeElement.id", R"("next")"));
    press(kTab, '\t');
    EXPECT_TRUE(becomes("document.activeElement.id === 'next'", "false"));
    evaluate("next.focus()");
    press('Y', 'y');
    EXPECT_TRUE(becomes("[next.value, next.matches(':focus')]", R"(["y",true])"));
}

TEST_F(Input, FocusIsReportedEvenWhenTheElementVanishes)
{
    load(R"(<input id=text><input id=box type=checkbox><input id=fixed readonly><a id=link href=#>a</a>
        <p id=editor contenteditable>b</p><p id=other tabindex=0>c</p><iframe id=frame srcdoc="<input id=inner>"></iframe>)");
    // The steps depend on their order: text.remove() takes away the very element that the step
    // before has focused. A checkbox and a read-only field count as Input because neither takes
    // text.
    const std::pair<const char*, Focus> kSteps[] = {
        {"text.focus()", Focus::TextInput},
        {"box.focus()", Focus::Input},
        {"link.focus()", Focus::Link},
        {"editor.focus()", Focus::EditableContent},
        {"other.focus()", Focus::Other},
        {"text.focus()", Focus::TextInput},
        {"text.remove()", Focus::None},
        {"fixed.focus()", Focus::Input},
        {"frame.contentWindow.inner.focus()", Focus::TextInput},
    };
    for (const auto& [code, expected] : kSteps) {
        evaluate(code);
        ASSERT_TRUE(focusBecomes(expected)) << code;
        EXPECT_EQ(m_focusChanges.back(), expected);
    }
    // Focus must already be None when the load is done, so this check does not wait.
    load("");
    EXPECT_EQ(m_view->getFocusedElementType(), Focus::None);
}

} // namespace
} // namespace kro::browser
