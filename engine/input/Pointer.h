#pragma once

#include "engine/input/Key.h"

// Scripts see the values of all these enumerations.
namespace kro::input::Pointer {

enum class Button : std::int32_t {
    None = 0,
    Left = 1,
    Right = 2,
    Middle = 3,
    Extra1 = 4,
    Extra2 = 5,
    /// The pointer itself, when it moves.
    Pointer = 6,
    Wheel = 7,
};

enum class State : std::int32_t { Down = 0, Up = 1, Moved = 2, WheelUp = 3, WheelDown = 4 };

/// Handles to the event that a listener is given end when that event has been offered to the listeners.
struct Event : tools::Trackable {
    Event() = default;

    Event(Button id, State newState, std::int32_t atX, std::int32_t atY, Key::Modifiers held = {})
        : button(id)
        , x(atX)
        , y(atY)
        , state(newState)
        , modifiers(held)
    {
    }

    Button button = Button::None;
    /// Window pixels, from the top left.
    std::int32_t x = 0;
    std::int32_t y = 0;
    /// The sum of all wheel steps so far.
    std::int32_t wheel = 0;
    State state = State::Down;
    Key::Modifiers modifiers;
    /// Milliseconds of the platform's clock.
    std::int32_t time = 0;
};

} // namespace kro::input::Pointer
