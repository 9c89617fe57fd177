/*
 * Translates the engine's pointer and key events for the browser. Pointer events go straight into
 * the web view, one injection for each state handled, while key events are returned as a value for
 * the caller to pass on. Key codes come from a table of ranges, so that neighbouring keys share
 * one entry.
 */
#include "engine/ui/PageInput.h"

#include "engine/browser/WebView.h"

namespace kro::ui {
namespace {

using input::Key::Code;

constexpr int kWheelStepPixels = 30;
// Keys outside the table still produce an event, with this as their code.
constexpr int kUnknownKey = -1;

/// Engine keys in a row whose virtual-key codes are in a row too.
struct KeyRun {
    Code first;
    Code last;
    int virtualKeyCode;
};

// Within an entry both sides must count up by one in the same order, since the code is worked out
// from the distance to `first`. A change to the order of the engine's keys can break an entry
// without a compile error.
constexpr KeyRun kKeyMap[] = {
    {Code::One, Code::Nine, '1'},
    {Code::Zero, Code::Zero, '0'},
    {Code::A, Code::Z, 'A'},
    {Code::Backspace, Code::Tab, 8},
    {Code::Return, Code::Return, 13},
    {Code::Space, Code::Space, 32},
    {Code::Escape, Code::Escape, 27},
    {Code::Pause, Code::Capital, 19},
    {Code::End, Code::Home, 35},
    {Code::PageUp, Code::PageDown, 33},
    {Code::ArrowLeft, Code::ArrowDown, 37},
    {Code::Scroll, Code::Scroll, 145},
    {Code::Insert, Code::Delete, 45},
    {Code::Numpad0, Code::Numpad9, 96},
    {Code::Multiply, Code::Add, 106},
    {Code::Subtract, Code::Divide, 109},
    {Code::F1, Code::F24, 112},
    {Code::Control, Code::Control, 17},
    {Code::Shift, Code::Shift, 16},
    {Code::Alt, Code::Alt, 18},
};

int toVirtualKeyCode(Code key)
{
    for (const KeyRun& run : kKeyMap) {
        // For C, the third entry matches and gives 'A' + 2 = 67; Numpad3 gives 96 + 3 = 99.
        if (key >= run.first && key <= run.last)
            return run.virtualKeyCode + static_cast<int>(key) - static_cast<int>(run.first);
    }
    return kUnknownKey;
}

browser::MouseButton toMouseButton(input::Pointer::Button button)
{
    if (button == input::Pointer::Button::Right)
        return browser::MouseButton::Right;
    return button == input::Pointer::Button::Middle ? browser::MouseButton::Middle : browser::MouseButton::Left;
}

} // namespace

void injectPointerEvent(browser::WebView& webView, const input::Pointer::Event& event)
{
    // A move is the one case that passes a position; buttons and the wheel are injected without
    // one.
    switch (event.state) {
    case input::Pointer::State::Down:
        webView.injectMouseDown(toMouseButton(event.button));
        break;
    case input::Pointer::State::Up:
        webView.injectMouseUp(toMouseButton(event.button));
        break;
    case input::Pointer::State::Moved:
        webView.injectMouseMove(event.x, event.y);
        break;
    case input::Pointer::State::WheelUp:
        webView.injectMouseWheel(kWheelStepPixels, 0);
        break;
    case input::Pointer::State::WheelDown:
        webView.injectMouseWheel(-kWheelStepPixels, 0);
        break;
    }
}

browser::WebKeyboardEvent toKeyboardEvent(const input::Key::Event& event)
{
    using Type = browser::WebKeyboardEvent::Type;
    using input::Key::Modifier;

    // Text carries its character alone, without key code or modifiers, and its state is not looked
    // at.
    if (event.key == Code::TextInput)
        return {.type = Type::Char, .character = event.character};
    // Any state other than Down is sent as KeyUp.
    return {.type = event.state == input::Key::State::Down ? Type::KeyDown : Type::KeyUp,
            .virtualKeyCode = toVirtualKeyCode(event.key),
            .shift = event.modifiers.has(Modifier::Shift),
            .control = event.modifiers.has(Modifier::Control),
            .alt = event.modifiers.has(Modifier::Alt)};
}

} // namespace kro::ui
