#include "engine/input/InputActionManager.h"

#include "engine/input/InputManager.h"

namespace kro::input {

InputActionManager::InputActionManager()
{
    InputManager::instance().addPointerListener(this, [](const Pointer::Event&) { return false; });
    InputManager::instance().addKeyListener(this, [](const Key::Event&) { return false; });
}

InputActionManager::~InputActionManager()
{
    InputManager::instance().removeListener(this);
}

} // namespace kro::input
