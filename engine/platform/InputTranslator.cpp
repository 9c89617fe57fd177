/*
 * Takes SFML events through translate(), which branches on their type, and pushes key and pointer
 * events stamped with modifiers and time. A key press or release is recorded as held or not, then
 * updates the modifiers, then is pushed; the order matters because each step reads what the one
 * before it stored. Pointer events carry the stored position, wheel total and modifiers, so they
 * depend on earlier events. When InputManager::find() returns null the event is dropped, but the
 * stored state has still moved on.
 */
#include "engine/platform/InputTranslator.h"

#include "engine/input/InputManager.h"
#include "engine/platform/IPlatform.h"

#include <algorithm>

namespace kro::platform {
namespace {

namespace Key = input::Key;
namespace Pointer = input::Pointer;
using Keyboard = sf::Keyboard;

/// Keys that follow each other in both numberings.
struct KeyRun {
    // The keys from first to last, both included, map to code plus their distance from first, so
    // both enums need the same order without gaps inside a run.
    Keyboard::Key first;
    Key::Code code;
    // A row with two entries is thus a run of one key.
    Keyboard::Key last = first;
};

constexpr KeyRun kKeyRuns[] = {
    {Keyboard::Num1, Key::Code::One, Keyboard::Num9},
    {Keyboard::Num0, Key::Code::Zero},
    {Keyboard::A, Key::Code::A, Keyboard::Z},
    {Keyboard::Backspace, Key::Code::Backspace},
    {Keyboard::Tab, Key::Code::Tab},
    {Keyboard::Enter, Key::Code::Return},
    {Keyboard::Space, Key::Code::Space},
    {Keyboard::Escape, Key::Code::Escape},
    {Keyboard::Pause, Key::Code::Pause},
    {Keyboard::End, Key::Code::End},
    {Keyboard::Home, Key::Code::Home},
    {Keyboard::PageUp, Key::Code::PageUp},
    {Keyboard::PageDown, Key::Code::PageDown},
    {Keyboard::Left, Key::Code::ArrowLeft},
    {Keyboard::Up, Key::Code::ArrowUp},
    {Keyboard::Right, Key::Code::ArrowRight},
    {Keyboard::Down, Key::Code::ArrowDown},
    {Keyboard::Insert, Key::Code::Insert},
    {Keyboard::Delete, Key::Code::Delete},
    {Keyboard::Numpad0, Key::Code::Numpad0, Keyboard::Numpad9},
    {Keyboard::Multiply, Key::Code::Multiply},
    {Keyboard::Add, Key::Code::Add},
    {Keyboard::Subtract, Key::Code::Subtract},
    {Keyboard::Divide, Key::Code::Divide},
    {Keyboard::F1, Key::Code::F1, Keyboard::F15},
    {Keyboard::LControl, Key::Code::Control},
    {Keyboard::RControl, Key::Code::Control},
    {Keyboard::LShift, Key::Code::Shift},
    {Keyboard::RShift, Key::Code::Shift},
    {Keyboard::LAlt, Key::Code::Alt},
    {Keyboard::RAlt, Key::Code::Alt},
};

struct ModifierKeys {
    Key::Modifier modifier;
    Keyboard::Key left;
    Keyboard::Key right;
    // Picks the flag of SFML's key event that belongs to the modifier, so that one loop can serve
    // Shift, Control and Alt.
    bool sf::Event::KeyEvent::*wasDown;
};

constexpr ModifierKeys kModifierKeys[] = {
    {Key::Modifier::Shift, Keyboard::LShift, Keyboard::RShift, &sf::Event::KeyEvent::shift},
    {Key::Modifier::Control, Keyboard::LControl, Keyboard::RControl, &sf::Event::KeyEvent::control},
    {Key::Modifier::Alt, Keyboard::LAlt, Keyboard::RAlt, &sf::Event::KeyEvent::alt},
};

Key::Code toKeyCode(int key)
{
    for (const KeyRun& run : kKeyRuns) {
        // Keyboard::Num3 lies two past Num1, so it becomes the code of One plus 2.
        if (key >= run.first && key <= run.last)
            return static_cast<Key::Code>(static_cast<int>(run.code) + key - run.first);
    }
    // A key without a row, such as Comma, is still pushed, with this code.
    return Key::Code::Undefined;
}

Pointer::Button toButton(sf::Mouse::Button button)
{
    switch (button) {
    case sf::Mouse::Left:
        return Pointer::Button::Left;
    case sf::Mouse::Right:
        return Pointer::Button::Right;
    case sf::Mouse::Middle:
        return Pointer::Button::Middle;
    case sf::Mouse::XButton1:
        return Pointer::Button::Extra1;
    case sf::Mouse::XButton2:
        return Pointer::Button::Extra2;
    default:
        return Pointer::Button::None;
    }
}

} // namespace

void InputTranslator::translate(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::TextEntered:
        pushKey(Key::Event(static_cast<char32_t>(event.text.unicode)));
        break;
    case sf::Event::KeyPressed:
        translateKey(event.key, Key::State::Down);
        break;
    case sf::Event::KeyReleased:
        translateKey(event.key, Key::State::Up);
        break;
    case sf::Event::MouseWheelMoved:
        // Added before the push, since the event carries the running total and not the step: steps
        // of 1 and then -3 give a total of -2 with WheelDown.
        m_wheelTotal += event.mouseWheel.delta;
        pushPointer(Pointer::Button::Wheel,
                    event.mouseWheel.delta > 0 ? Pointer::State::WheelUp : Pointer::State::WheelDown);
        break;
    case sf::Event::MouseButtonPressed:
        pushPointer(toButton(event.mouseButton.button), Pointer::State::Down);
        break;
    case sf::Event::MouseButtonReleased:
        pushPointer(toButton(event.mouseButton.button), Pointer::State::Up);
        break;
    case sf::Event::MouseMoved:
        // A position of -5 becomes 0. Button and wheel events reuse the stored value instead of
        // reading their own coordinates.
        m_position.x = std::clamp(event.mouseMove.x, 0, static_cast<int>(m_platform.getVideoMode().width));
        m_position.y = std::clamp(event.mouseMove.y, 0, static_cast<int>(m_platform.getVideoMode().height));
        pushPointer(Pointer::Button::Pointer, Pointer::State::Moved);
        break;
    default:
        break;
    }
}

void InputTranslator::translateKey(const sf::Event::KeyEvent& key, Key::State state)
{
    // SFML reports an unknown key as -1, which would index outside m_heldKeys.
    if (key.code < 0 || key.code >= Keyboard::KeyCount)
        return;
    m_heldKeys[key.code] = state == Key::State::Down;
    updateModifiers(key);
    pushKey({toKeyCode(key.code), state});
}

// By the time a slow frame polls, the keyboard has moved on; the event tells how it was just before the key changed.
void InputTranslator::updateModifiers(const sf::Event::KeyEvent& key)
{
    for (const auto& [modifier, left, right, wasDown] : kModifierKeys) {
        const bool isThisKey = key.code == left || key.code == right;
        // For a modifier key itself the event's flag is out of date, so both sides are looked up:
        // releasing LShift while RShift is held leaves Shift set. For another key the flag is
        // current, and it also corrects a modifier change that was never heard.
        m_modifiers.set(modifier, isThisKey ? m_heldKeys[left] || m_heldKeys[right] : key.*wasDown);
    }
}

// Leaves m_heldKeys alone, so a key that is merely found down here gets no release from
// releaseHeldKeys().
void InputTranslator::readModifiersFromKeyboard()
{
    for (const ModifierKeys& keys : kModifierKeys)
        m_modifiers.set(keys.modifier, Keyboard::isKeyPressed(keys.left) || Keyboard::isKeyPressed(keys.right));
}

void InputTranslator::releaseHeldKeys()
{
    // Cleared first because pushKey() copies it; the releases carry no modifiers.
    m_modifiers = {};
    for (int key = 0; key < Keyboard::KeyCount; ++key) {
        if (m_heldKeys[key])
            pushKey({toKeyCode(key), Key::State::Up});
    }
    // Emptied after the loop that reads it. A second call then pushes nothing.
    m_heldKeys.reset();
}

void InputTranslator::pushKey(Key::Event event) const
{
    // Already accounts for the key itself: pressing Shift carries Shift, releasing the last held
    // Shift key does not.
    event.modifiers = m_modifiers;
    event.time = m_platform.getMilliseconds();
    if (input::InputManager* input = input::InputManager::find())
        input->pushKeyEvent(event);
}

void InputTranslator::pushPointer(Pointer::Button button, Pointer::State state) const
{
    Pointer::Event event(button, state, m_position.x, m_position.y, m_modifiers);
    event.wheel = m_wheelTotal;
    event.time = m_platform.getMilliseconds();
    if (input::InputManager* input = input::InputManager::find())
        input->pushPointerEvent(event);
}

} // namespace kro::platform
