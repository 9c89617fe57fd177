#pragma once

#include "engine/tools/Flags.h"
#include "engine/tools/WeakRef.h"

#include <cstdint>

// Scripts see the values of all these enumerations.
namespace kro::input::Key {

// clang-format off
enum class Code : std::int32_t {
    Undefined = 0,
    One = 1, Two, Three, Four, Five, Six, Seven, Eight, Nine, Zero,
    A = 11, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Backspace = 37, Tab, Return, Space, Escape, Pause, Capital,
    End = 44, Home, PageUp, PageDown,
    ArrowLeft = 48, ArrowUp, ArrowRight, ArrowDown,
    Scroll = 52, Insert, Delete,
    Numpad0 = 55, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    NumpadEnter = 65, Multiply, Add, Subtract, Decimal, Divide,
    F1 = 71, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    F13 = 83, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
    Control = 95, Shift, Alt,
    TextInput = 98,
};
// clang-format on

enum class Fire : std::int32_t { Once = 0, Repeated = 1 };
enum class State : std::int32_t { Up = 0, Down = 1 };
enum class Modifier : std::int32_t { None = 0, Shift = 1, Control = 2, Alt = 4 };
using Modifiers = tools::Flags<Modifier>;

/// Handles to the event that a listener is given end when that event has been offered to the listeners.
struct Event : tools::Trackable {
    Event() = default;

    /// A key that goes down repeats until it goes up.
    Event(Code code, State newState, Modifiers held = {})
        : key(code)
        , modifiers(held)
        , fire(newState == State::Down ? Fire::Repeated : Fire::Once)
        , state(newState)
    {
    }

    explicit Event(char32_t typed, Modifiers held = {}) : key(Code::TextInput), character(typed), modifiers(held) {}

    Code key = Code::Undefined;
    /// The code point of a TextInput event.
    char32_t character = 0;
    Modifiers modifiers;
    Fire fire = Fire::Once;
    State state = State::Up;
    /// Milliseconds of the platform's clock.
    std::int32_t time = 0;
};

} // namespace kro::input::Key
