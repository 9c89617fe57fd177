#pragma once

#include "engine/input/Pointer.h"
#include "engine/tools/Vector.h"

#include <SFML/Window/Event.hpp>

#include <bitset>

namespace kro {
class IPlatform;
}

namespace kro::platform {

/// Turns the window library's input events into the engine's and queues them in the input manager, if there is one.
class InputTranslator {
public:
    explicit InputTranslator(const IPlatform& platform) : m_platform(platform) {}

    /// Ignores events that are no input.
    void translate(const sf::Event& event);
    /// For when the window will not hear of the real releases.
    void releaseHeldKeys();
    /// For when keys may have changed unheard.
    void readModifiersFromKeyboard();

private:
    void translateKey(const sf::Event::KeyEvent& key, input::Key::State state);
    void updateModifiers(const sf::Event::KeyEvent& key);
    void pushKey(input::Key::Event event) const;
    void pushPointer(input::Pointer::Button button, input::Pointer::State state) const;

    const IPlatform& m_platform;
    std::bitset<sf::Keyboard::KeyCount> m_heldKeys;
    input::Key::Modifiers m_modifiers;
    vec2i m_position{0, 0};
    std::int32_t m_wheelTotal = 0;
};

} // namespace kro::platform
