/*
 * Makes keyboard and pointer input readable for scripts. Constant tables give names to the
 * engine's enum values, and two bound classes let a script query the events it is handed. The two
 * belong together: a script compares what an event's getters return with the constants, for
 * instance getState of a mouse event with "MouseState". Constants are resolved when a script is
 * compiled, so registerInputEventAPI has to run before the scripts that use them are compiled.
 */
#include "engine/script/api/InputApi.h"

#include "engine/input/Pointer.h"
#include "engine/script/binding/Binding.h"

namespace kro::input {

namespace {

/// In the order of their codes, from `Key::Code::One` on.
constexpr std::string_view kKeyNames[] = {
    // clang-format off
    "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Zero",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Backspace", "Tab", "Return", "Space", "Escape", "Pause", "Capital", "End", "Home", "PageUp", "PageDown",
    "ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown", "Scroll", "Insert", "Delete",
    "Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4", "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9",
    "NumpadEnter", "Multiply", "Add", "Subtract", "Decimal", "Divide",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24",
    "Control", "Shift", "Alt",
    // clang-format on
};
// There are 97 names and "Alt" is the last, so its code must be 97, which fits codes that count up
// from 1. A key added to the enum before Alt without a name here stops the build; two names in the
// wrong order do not.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Code::Alt));

void registerKeys()
{
    // The table is published empty and filled through the returned handle, which refers to the
    // same table.
    const script::Table keys = script::publishConstants("Key", {});
    auto code = static_cast<std::int32_t>(Key::Code::One);
    // The code follows from the position alone: "One" gets the first code, "Two" the next, and
    // "A", after ten digits, the first code plus 10. Moving a name would silently give it another
    // key's code.
    for (const std::string_view name : kKeyNames)
        keys.set(name, code++);

    script::publishConstants("KeyFire", {{"Once", Key::Fire::Once}, {"Repeated", Key::Fire::Repeated}});
    script::publishConstants("KeyState", {{"Up", Key::State::Up}, {"Down", Key::State::Down}});
    script::publishConstants("KeyModifier", {{"None", Key::Modifier::None},
                                             {"Shift", Key::Modifier::Shift},
                                             {"Control", Key::Modifier::Control},
                                             {"Alt", Key::Modifier::Alt}});

    script::Class<Key::Event>("key event")
        .function("getKey", &Key::Event::key)
        .function("getFire", &Key::Event::fire)
        .function("getState", &Key::Event::state)
        .function("getModifier", [](const Key::Event& event) { return event.modifiers.getBits(); });
}

void registerPointer()
{
    script::publishConstants("Mouse", {{"LeftButton", Pointer::Button::Left},
                                       {"RightButton", Pointer::Button::Right},
                                       {"MiddleButton", Pointer::Button::Middle},
                                       {"ExtraButton1", Pointer::Button::Extra1},
                                       {"ExtraButton2", Pointer::Button::Extra2},
                                       {"Pointer", Pointer::Button::Pointer},
                                       {"Wheel", Pointer::Button::Wheel}});
    script::publishConstants("MouseState", {{"Down", Pointer::State::Down},
                                            {"Up", Pointer::State::Up},
                                            {"Moved", Pointer::State::Moved},
                                            {"WheelUp", Pointer::State::WheelUp},
                                            {"WheelDown", Pointer::State::WheelDown}});

    // getID answers with a value from "Mouse", where "Pointer" and "Wheel" count as buttons too,
    // and getState with one from "MouseState".
    script::Class<Pointer::Event>("mouse event")
        .function("getID", &Pointer::Event::button)
        .function("getState", &Pointer::Event::state)
        .function("getModifier", [](const Pointer::Event& event) { return event.modifiers.getBits(); })
        .function("getX", &Pointer::Event::x)
        .function("getY", &Pointer::Event::y);
}

} // namespace

void registerInputEventAPI()
{
    registerKeys();
    registerPointer();
}

} // namespace kro::input
